// SPDX-License-Identifier: GPL-3.0-or-later
// The picture box on screen: a single sunken border around the core's pixel buffer
// (canvas/pixels/picture_buffer.h), the same pixels the web page shows. Drawing touches only the
// buffer; once the event that drew is done, the rectangles it touched are copied into the
// retained image and only their areas are repainted. A window moved to a screen of another
// device pixel ratio has its picture drawn afresh at that ratio from the buffer's record.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <memory>

#include "canvas/device_pixels.h"
#include "canvas/pixels/picture_buffer.h"

namespace canvas::qt {

class PictureWidget final : public QWidget {
  public:
    static constexpr int kBorderDip = kPictureBorderDip;

    PictureWidget(QSize outerDip, Rgb background, qreal devicePixelRatio, QWidget* parent);

    // What the picture box draws on.
    pixels::PictureBuffer& surface() { return *buffer_; }
    // The pixels shown, at the buffer's ratio, with every call drawn so far: what "Copiar
    // imagen" and "Guardar imagen…" hand over.
    const QImage& image() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Copies the rectangles drawn since the last copy into the image; returns their areas in
    // the widget's device-independent pixels.
    QRegion copyDrawn() const;
    void showDrawn();
    // A new image of the buffer's size and ratio, all of it to be copied.
    void remakeImage();
    // Draws the picture afresh at its window's ratio when that is another one.
    void followRatio();

    std::unique_ptr<pixels::PictureBuffer> buffer_;
    mutable QImage image_;
    bool showPosted_ = false;
};

}  // namespace canvas::qt
