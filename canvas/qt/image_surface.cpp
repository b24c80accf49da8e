// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/image_surface.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/constants.h"
#include "canvas/qt/look.h"

namespace canvas::qt {

namespace {

// Widens to double before dividing, so no further float rounding enters; at 15 twips a pixel, 1500
// twips give 100.
double toDip(float twips) {
    return static_cast<double>(twips) / kTwipsPerPixel;
}

// The width is in device-independent pixels, scaled by the painter with the image's ratio: a pen
// of 2 at ratio 1.5 is 3 device pixels wide. The square cap carries a line half the pen's width
// past each end.
QPen penOf(Rgb colour, int penWidth) {
    QPen pen(toQColor(colour));
    pen.setWidthF(penWidth);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Each drawing call makes its own painter, so these settings must be made again every time. An
// antialiased edge would blend with what lies under it, and drawing over it in the background
// colour would leave a trace.
void preparePainter(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setBrush(Qt::NoBrush);
}

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

}  // namespace

// Rounds up, so a fractional last column or row still gets a whole pixel: 397 at ratio 1.25 is
// 496.25, which makes 497. fillRect writes QRgb values straight into the rows and so depends on
// this 32-bit format.
ImageSurface::ImageSurface(QSize interiorDip, qreal devicePixelRatio, Rgb background)
    : image_(static_cast<int>(std::ceil(interiorDip.width() * devicePixelRatio)),
             static_cast<int>(std::ceil(interiorDip.height() * devicePixelRatio)),
             QImage::Format_RGB32) {
    image_.setDevicePixelRatio(devicePixelRatio);
    image_.fill(toQColor(background));
}

// The area may come with negative width or height, as from a line drawn right to left, hence
// normalized(). The padding takes in the pen's outer half, the caps and rounding. A line from
// (100, 50) to (20, 50) with a pen of 2 is padded by 4 and reports x from 16 to 104 and y from 46
// to 54.
void ImageSurface::touched(const QRectF& dipArea, int penWidth) {
    if (!dirty_) return;
    const double pad = penWidth + 2;
    const QRectF padded = dipArea.normalized().adjusted(-pad, -pad, pad, pad);
    dirty_(padded.toAlignedRect());
}

void ImageSurface::line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) {
    const QPointF a(toDip(x1), toDip(y1));
    const QPointF b(toDip(x2), toDip(y2));
    {
        // The painter ends with this block, so the drawing is finished before the callback runs
        // and may look at the image.
        QPainter painter(&image_);
        preparePainter(painter);
        painter.setPen(penOf(colour, penWidth));
        painter.drawLine(a, b);
    }
    touched(QRectF(a, b), penWidth);
}

void ImageSurface::fillRect(float x1, float y1, float x2, float y2, Rgb colour) {
    // Device pixels from the rounded left and top edges up to, not including, the rounded right
    // and bottom edges.
    const double ratio = image_.devicePixelRatio();
    // Rounding edges rather than sizes lets rectangles that share an edge meet without gap or
    // overlap. From 240 to 360 twips at ratio 1.25 the edges are 20 and 30, so columns 20 to 29
    // are filled.
    auto device = [ratio](float twips) {
        return static_cast<long>(std::lround(toDip(twips) * ratio));
    };
    // Clamping keeps the row writes below inside the image. A rectangle wholly outside ends up
    // with two equal edges and fills nothing.
    const long left = std::clamp(device(std::min(x1, x2)), 0L, static_cast<long>(image_.width()));
    const long right = std::clamp(device(std::max(x1, x2)), 0L, static_cast<long>(image_.width()));
    const long top = std::clamp(device(std::min(y1, y2)), 0L, static_cast<long>(image_.height()));
    const long bottom =
        std::clamp(device(std::max(y1, y2)), 0L, static_cast<long>(image_.height()));
    const QRgb value = qRgb(colour.r, colour.g, colour.b);
    for (long y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
        std::fill(row + left, row + right, value);
    }
    touched(QRectF(QPointF(toDip(x1), toDip(y1)), QPointF(toDip(x2), toDip(y2))), 1);
}

void ImageSurface::circle(float cx, float cy, float radius, Rgb colour, int penWidth) {
    const QPointF centre(toDip(cx), toDip(cy));
    const double r = toDip(radius);
    {
        QPainter painter(&image_);
        preparePainter(painter);
        painter.setPen(penOf(colour, penWidth));
        painter.drawEllipse(centre, r, r);
    }
    touched(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), penWidth);
}

void ImageSurface::arc(float cx, float cy, float radius, double startRad, double endRad, Rgb colour,
                       int penWidth) {
    const QPointF centre(toDip(cx), toDip(cy));
    const double r = toDip(radius);
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // Counter-clockwise on the screen, through 0 when the start exceeds the end; Qt's angles
    // count the same way.
    const double spanRad =
        endRad >= startRad ? endRad - startRad : endRad + 2 * std::numbers::pi - startRad;
    const double startDeg = startRad * kDegreesPerRadian;
    const double spanDeg = spanRad * kDegreesPerRadian;
    QPainterPath path;
    // Starts the path on the arc itself; otherwise arcTo would join it to the path's origin with a
    // straight line.
    path.arcMoveTo(box, startDeg);
    path.arcTo(box, startDeg, spanDeg);
    {
        QPainter painter(&image_);
        preparePainter(painter);
        painter.strokePath(path, penOf(colour, penWidth));
    }
    // Reports the whole circle's box, however short the arc.
    touched(box, penWidth);
}

void ImageSurface::text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) {
    const QFont font = pictureFont(sizePt);
    const QString string = QString::fromStdString(utf8);
    const QPointF topLeft(toDip(x), toDip(y));
    QRectF bounds;
    {
        QPainter painter(&image_);
        preparePainter(painter);
        painter.setFont(font);
        painter.setPen(toQColor(colour));
        const QFontMetricsF metrics(font, &image_);
        // The given y is the top of the text, while drawText wants the baseline, so the ascent is
        // added.
        painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), string);
        bounds = QRectF(topLeft, QSizeF(metrics.horizontalAdvance(string), metrics.height()));
    }
    touched(bounds, 1);
}

}  // namespace canvas::qt
