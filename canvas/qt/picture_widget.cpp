// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/picture_widget.h"

#include <QPaintEvent>
#include <QPainter>

namespace canvas::qt {

PictureWidget::PictureWidget(QSize outerDip, Rgb background, qreal devicePixelRatio,
                             QWidget* parent)
    : QWidget(parent),
      surface_(std::make_unique<ImageSurface>(
          QSize(outerDip.width() - 2 * kBorderDip, outerDip.height() - 2 * kBorderDip),
          devicePixelRatio, background)) {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(outerDip);
    surface_->setDirtyCallback(
        [this](const QRect& area) { update(area.translated(kBorderDip, kBorderDip)); });
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A sunken single border: dark on the top and left, light on the bottom and right. Filled
    // rectangles in device-independent pixels cover every device pixel of the border at any
    // pixel ratio; the widget paints opaquely, so a pixel left out would show stale content.
    const QRectF outer(rect());
    const QColor shades[2][2] = {{QColor(128, 128, 128), QColor(255, 255, 255)},
                                 {QColor(64, 64, 64), QColor(212, 208, 200)}};
    for (int ring = 0; ring < kBorderDip; ++ring) {
        const QRectF r = outer.adjusted(ring, ring, -ring, -ring);
        const QColor& dark = shades[ring][0];
        const QColor& light = shades[ring][1];
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), 1), dark);
        painter.fillRect(QRectF(r.left(), r.top() + 1, 1, r.height() - 1), dark);
        painter.fillRect(QRectF(r.left() + 1, r.bottom() - 1, r.width() - 1, 1), light);
        painter.fillRect(QRectF(r.right() - 1, r.top() + 1, 1, r.height() - 2), light);
    }

    const QImage& image = surface_->image();
    const qreal ratio = image.devicePixelRatio();
    const QRect interior(kBorderDip, kBorderDip, width() - 2 * kBorderDip,
                         height() - 2 * kBorderDip);
    for (const QRect& area : event->region()) {
        const QRect target = area.intersected(interior);
        if (target.isEmpty()) continue;
        const QRectF source(QPointF(target.x() - kBorderDip, target.y() - kBorderDip) * ratio,
                            QSizeF(target.size()) * ratio);
        painter.drawImage(QRectF(target), image, source);
    }
}

}  // namespace canvas::qt
