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
    const QRect outer = rect();
    // A sunken single border: dark on the top and left, light on the bottom and right.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(outer.topLeft() + QPoint(1, 1), outer.topRight() + QPoint(-1, 1));
    painter.drawLine(outer.topLeft() + QPoint(1, 1), outer.bottomLeft() + QPoint(1, -1));
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
    painter.setPen(QColor(212, 208, 200));
    painter.drawLine(outer.bottomLeft() + QPoint(1, -1), outer.bottomRight() + QPoint(-1, -1));
    painter.drawLine(outer.topRight() + QPoint(-1, 1), outer.bottomRight() + QPoint(-1, -1));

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
