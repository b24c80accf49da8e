// SPDX-License-Identifier: GPL-3.0-or-later
// The picture box on screen: a single sunken border around the retained image. Drawing touches
// only the image; the widget repaints only the areas drawn since the last paint.
#pragma once

#include <QWidget>
#include <memory>

#include "canvas/layout.h"
#include "canvas/qt/image_surface.h"

namespace canvas::qt {

class PictureWidget final : public QWidget {
  public:
    static constexpr int kBorderDip = kPictureBorderDip;

    PictureWidget(QSize outerDip, Rgb background, qreal devicePixelRatio, QWidget* parent);

    ImageSurface& surface() { return *surface_; }
    const QImage& image() const { return surface_->image(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::unique_ptr<ImageSurface> surface_;
};

}  // namespace canvas::qt
