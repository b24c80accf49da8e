// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the client area of every screen at its opening state, as the desktop's windows draw it,
// at device pixel ratios 1, 1.25, 1.5 and 2, and keeps only the ink of its texts: a grey image,
// for each pixel the largest change of a colour channel between the window drawn as it is and
// drawn with every text, caption and box text in a transparent colour. What is not text (the
// controls' frames, the bars, the emblem, the picture, a focus ring) is the same in both and
// drops out.
// The web page's browser test takes the same two screenshots of each screen, in a browser set to
// Spanish (numbers with a decimal comma, as here), and compares its ink with these, control by
// control.
//
//   screen_ink FOLDER          writes FOLDER/<screen>-<ratio>x.png (1x, 1.25x, 1.5x, 2x)
//   screen_ink --check FOLDER  exit 1 if any image there differs from what this build draws
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "canvas/numbers.h"
#include "canvas/qt/look.h"
#include "canvas/qt/screen_window.h"
#include "shell/navigation.h"
#include "tools/opened_program.h"

namespace {

// The ratios of the common screens: whole, and the fractional ones a desktop scales by. The
// image's own ratio scales Qt's painting as a screen's does: the ink drawn so is within one level
// of grey of the same drawing with QT_SCALE_FACTOR=1.25 set (a screen scaled by the desktop), at
// every ratio here.
const double kRatios[] = {1, 1.25, 1.5, 2};

// The window's client area at `ratio` device pixels per device-independent pixel, as many whole
// device pixels as the window's size times the ratio rounds to.
QImage drawn(QWidget& window, double ratio) {
    QImage image(window.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(window.palette().color(QPalette::Window));
    window.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

// Every text of the window's controls in a transparent colour, in every state a control may be
// in (a disabled button's caption too).
void hideTexts(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>()) {
        QPalette palette = child->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            palette.setColor(QPalette::All, role, Qt::transparent);
        }
        child->setPalette(palette);
    }
}

// For each pixel, the largest change of a channel between the two images.
QImage inkBetween(const QImage& with, const QImage& without) {
    QImage ink(with.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        uchar* out = ink.scanLine(y);
        for (int x = 0; x < with.width(); ++x) {
            out[x] = static_cast<uchar>(std::max({std::abs(qRed(a[x]) - qRed(b[x])),
                                                  std::abs(qGreen(a[x]) - qGreen(b[x])),
                                                  std::abs(qBlue(a[x]) - qBlue(b[x]))}));
        }
    }
    return ink;
}

QImage inkOf(const std::string& screenName, double ratio) {
    tools::OpenedProgram program(screenName);
    canvas::qt::ScreenWindow window(*program.shell.visible(), [] { return false; });
    window.ensurePolished();
    const QImage with = drawn(window, ratio);
    hideTexts(window);
    return inkBetween(with, drawn(window, ratio));
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fputs("usage: screen_ink [--check] FOLDER\n", stderr);
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    canvas::qt::installProgramLook(app);
    // The separators of Spanish, the language the browser test opens the page in.
    canvas::setNumberLocale({",", "."});
    const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
    int stale = 0;
    for (const std::string& name : shell::programScreenNames()) {
        for (double ratio : kRatios) {
            const QImage ink = inkOf(name, ratio);
            const QString path = folder.filePath(QString::fromStdString(name) +
                                                 QStringLiteral("-%1x.png").arg(ratio, 0, 'g'));
            if (!check) {
                if (!ink.save(path)) {
                    std::fprintf(stderr, "screen_ink: cannot write %s\n", qPrintable(path));
                    return 1;
                }
                continue;
            }
            const QImage kept(path);
            if (kept.convertToFormat(QImage::Format_Grayscale8) != ink) {
                std::fprintf(stderr, "screen_ink: %s differs from what this build draws\n",
                             qPrintable(path));
                ++stale;
            }
        }
    }
    if (stale) {
        std::fprintf(stderr, "write them again with:\n  QT_QPA_PLATFORM=offscreen %s %s\n",
                     argv[0], argv[argc - 1]);
        return 1;
    }
    return 0;
}
