// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/picture_testing.h"

#include "canvas/qt/screen_window.h"
#include "canvas/units.h"
#include "tests/support/inspection.h"

namespace testing_support {

// Gives a picture box a widget to draw into without a window, and counts pixels in the images that
// come out. The constructor turns the box's twips geometry into a pixel size and builds the widget
// with the box's background and the device pixel ratio. The counting functions first bring an
// image to 32-bit RGB, so its storage format does not affect the result.
ShownPicture::ShownPicture(const canvas::PictureBox& picture, double devicePixelRatio) {
    const canvas::TwipsRect& g = picture.geometry();
    const QSize outer(canvas::qt::ScreenWindow::toPixels(g.width),
                      canvas::qt::ScreenWindow::toPixels(g.height));
    widget_ = std::make_unique<canvas::qt::PictureWidget>(outer, picture.BackColor,
                                                          devicePixelRatio, nullptr);
}

std::unique_ptr<ShownPicture> PictureSurface<ShownPicture>::attach(canvas::PictureBox& picture,
                                                                   double devicePixelRatio) {
    auto surface = std::make_unique<ShownPicture>(picture, devicePixelRatio);
    // The box gets a bare pointer while the caller owns the surface, so the surface must live as
    // long as the box may draw into it.
    picture.setSurface(surface.get());
    return surface;
}

namespace {

// The image with its pixels as 0xffRRGGBB words, whatever its format.
QImage asRgb32(const QImage& image) {
    // The row loops read each scan line as QRgb words, which would misread a format of another
    // pixel width.
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

long differingPixels(const QImage& shownA, const QImage& shownB) {
    // The loops below need equal sizes. Otherwise all of the first image counts as different: 200
    // by 100 against 250 by 125 gives 20,000.
    if (shownA.size() != shownB.size()) return static_cast<long>(shownA.width()) * shownA.height();
    const QImage a = asRgb32(shownA);
    const QImage b = asRgb32(shownB);
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) count += (ra[x] & 0xffffff) != (rb[x] & 0xffffff);
    }
    return count;
}

long pixelsOf(const QImage& shown, canvas::Rgb colour) {
    const QImage image = asRgb32(shown);
    // qRgb sets the alpha byte to 0xff, so it is masked off here as in the rows.
    const QRgb want = qRgb(colour.r, colour.g, colour.b) & 0xffffff;
    long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) count += (row[x] & 0xffffff) == want;
    }
    return count;
}

long pixelsOfWithin(const QImage& image, double x1, double y1, double x2, double y2,
                    canvas::Rgb colour) {
    const double k = image.devicePixelRatio() / canvas::kTwipsPerPixel;
    // A QRect made from two points includes both corners: device columns 10 to 20 are 11 columns.
    const QRect box(QPoint(static_cast<int>(x1 * k), static_cast<int>(y1 * k)),
                    QPoint(static_cast<int>(x2 * k), static_cast<int>(y2 * k)));
    return pixelsOf(image.copy(box), colour);
}

long pixelsNotOf(const QImage& image, canvas::Rgb colour) {
    return static_cast<long>(image.width()) * image.height() - pixelsOf(image, colour);
}

std::string saveForInspection(const QImage& image, const std::string& name) {
    const std::string path = inspectionPath(name + ".png");
    image.save(QString::fromStdString(path));
    return path;
}

}  // namespace testing_support
