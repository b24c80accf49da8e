// SPDX-License-Identifier: GPL-3.0-or-later
// The retained picture: a QImage at the device pixel ratio, drawn without antialiasing, so that
// drawing a figure again in the background colour removes exactly the pixels it set.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

#include "canvas/surface.h"

namespace canvas::qt {

class ImageSurface final : public Surface {
  public:
    // interiorDip: the drawable area in device-independent pixels.
    ImageSurface(QSize interiorDip, qreal devicePixelRatio, Rgb background);

    void line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) override;
    void fillRect(float x1, float y1, float x2, float y2, Rgb colour) override;
    void circle(float cx, float cy, float radius, Rgb colour, int penWidth) override;
    void arc(float cx, float cy, float radius, double startRad, double endRad, Rgb colour,
             int penWidth) override;
    void text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) override;

    const QImage& image() const { return image_; }
    // Called with the area each operation touched, in device-independent pixels.
    void setDirtyCallback(std::function<void(const QRect&)> callback) {
        dirty_ = std::move(callback);
    }

  private:
    void touched(const QRectF& dipArea, int penWidth);

    QImage image_;
    std::function<void(const QRect&)> dirty_;
};

}  // namespace canvas::qt
