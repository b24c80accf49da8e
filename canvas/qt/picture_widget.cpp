// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/picture_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "canvas/qt/window_words.h"

namespace canvas::qt {

PictureWidget::PictureWidget(QSize outerDip, Rgb background, qreal devicePixelRatio,
                             QWidget* parent)
    : QWidget(parent),
      buffer_(std::make_unique<pixels::PictureBuffer>(
          DipSize{outerDip.width() - 2 * kBorderDip, outerDip.height() - 2 * kBorderDip},
          devicePixelRatio, background)) {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(outerDip);
    remakeImage();
    // The first call of an event posts the copy, which then takes every call of the event at
    // once, as the page's does after each event.
    buffer_->setWaitingCallback([this] {
        if (showPosted_) return;
        showPosted_ = true;
        QMetaObject::invokeMethod(
            this, [this] { showDrawn(); }, Qt::QueuedConnection);
    });
}

void PictureWidget::remakeImage() {
    // The window's own format (0xffRRGGBB words), so that a repaint copies the image's rows into
    // the window as they are; an image in the pixel buffer's byte order would be converted pixel
    // by pixel at every paint, by a pool of threads.
    image_ = QImage(buffer_->width(), buffer_->height(), QImage::Format_RGB32);
    image_.setDevicePixelRatio(buffer_->devicePixelRatio());
    buffer_->markAll();
}

const QImage& PictureWidget::image() const {
    copyDrawn();
    return image_;
}

QRegion PictureWidget::copyDrawn() const {
    QRegion areas;
    const double ratio = buffer_->devicePixelRatio();
    const pixels::PixelSurface& pixels = buffer_->pixels();
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width()) * 4;
    buffer_->takeDirtyAreas([&](const pixels::PixelRect& r) {
        for (int row = r.top; row < r.top + r.height; ++row) {
            toWindowWords(pixels.rgba() + row * rowBytes + r.left * 4,
                          reinterpret_cast<QRgb*>(image_.scanLine(row)) + r.left, r.width);
        }
        // The device-independent pixels that show any of these device pixels.
        const int left = static_cast<int>(std::floor(r.left / ratio));
        const int top = static_cast<int>(std::floor(r.top / ratio));
        const int right = static_cast<int>(std::ceil((r.left + r.width) / ratio));
        const int bottom = static_cast<int>(std::ceil((r.top + r.height) / ratio));
        areas += QRect(left + kBorderDip, top + kBorderDip, right - left, bottom - top);
    });
    return areas;
}

void PictureWidget::showDrawn() {
    showPosted_ = false;
    const QRegion areas = copyDrawn();
    if (!areas.isEmpty()) update(areas);
}

void PictureWidget::followRatio() {
    if (!buffer_->redrawAt(devicePixelRatioF())) return;
    remakeImage();
    update();
}

// The window's ratio is known once it is shown, and changes when it moves to another screen.
// Only then: a widget painted into an image of its own (QWidget::render) keeps its ratio.
bool PictureWidget::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) {
        followRatio();
    }
    return QWidget::event(event);
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    // Drawn since the last copy but outside this paint: painted next.
    const QRegion missed = copyDrawn() - event->region();
    if (!missed.isEmpty()) update(missed);

    QPainter painter(this);
    const QRect interior(kBorderDip, kBorderDip, width() - 2 * kBorderDip,
                         height() - 2 * kBorderDip);
    // A sunken single border: dark on the top and left, light on the bottom and right. Filled
    // rectangles in device-independent pixels cover every device pixel of the border at any
    // pixel ratio; the widget paints opaquely, so a pixel left out would show stale content.
    // A tick's repaint lies inside it.
    const QRectF outer(rect());
    const QColor shades[2][2] = {{QColor(128, 128, 128), QColor(255, 255, 255)},
                                 {QColor(64, 64, 64), QColor(212, 208, 200)}};
    for (int ring = 0; ring < kBorderDip && !interior.contains(event->rect()); ++ring) {
        const QRectF r = outer.adjusted(ring, ring, -ring, -ring);
        const QColor& dark = shades[ring][0];
        const QColor& light = shades[ring][1];
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), 1), dark);
        painter.fillRect(QRectF(r.left(), r.top() + 1, 1, r.height() - 1), dark);
        painter.fillRect(QRectF(r.left() + 1, r.bottom() - 1, r.width() - 1, 1), light);
        painter.fillRect(QRectF(r.right() - 1, r.top() + 1, 1, r.height() - 2), light);
    }

    const qreal ratio = image_.devicePixelRatio();
    for (const QRect& area : event->region()) {
        const QRect target = area.intersected(interior);
        if (target.isEmpty()) continue;
        const QRectF source(QPointF(target.x() - kBorderDip, target.y() - kBorderDip) * ratio,
                            QSizeF(target.size()) * ratio);
        painter.drawImage(QRectF(target), image_, source);
    }
}

}  // namespace canvas::qt
