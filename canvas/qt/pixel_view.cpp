// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/pixel_view.h"

#include <QPainter>
#include <utility>

namespace canvas::qt {

// Wraps a pixel surface's bytes in a QImage without copying them, and paints whichever surface the
// callback returns at each paint.
QImage imageOf(const pixels::PixelSurface& surface) {
    QImage image(surface.rgba(), surface.width(), surface.height(), surface.width() * 4,
                 QImage::Format_RGBA8888);
    // Makes drawing at a point use device-independent size: 300 pixels at ratio 1.5 span 200
    // units.
    image.setDevicePixelRatio(surface.devicePixelRatio());
    return image;
}

PixelView::PixelView(DipSize size, std::function<const pixels::PixelSurface&()> pixels,
                     QWidget* parent)
    : QWidget(parent), pixels_(std::move(pixels)) {
    setFixedSize(size.width, size.height);
    // Qt does not erase the background first, so the image must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PixelView::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(QPointF(0, 0), imageOf(pixels_()));
}

}  // namespace canvas::qt
