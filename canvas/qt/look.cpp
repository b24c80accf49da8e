// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/look.h"

#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QPainterPath>
#include <QPixmap>
#include <QTranslator>
#include <cmath>

#include "canvas/contract.h"
#include "canvas/device_pixels.h"
#include "canvas/qt/accessibility.h"
#include "canvas/qt/bundled_faces.h"
#include "canvas/qt/scroll_bar_widget.h"

namespace canvas::qt {

namespace {

// A font of the bundled faces at a size in device-independent pixels.
QFont faceAt(int sizePx) {
    // The first font asked for registers the bundled faces, through bundledFamily().
    QFont font(bundledFamily());
    // A size in pixels does not change with the screen's logical resolution, as one in points
    // would.
    font.setPixelSize(sizePx);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Without merging, a character the bundled faces lack is not borrowed from another installed
    // font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::NoSubpixelAntialias));
    return font;
}

void translateQtsOwnTexts(QApplication& app) {
    // Qt's translations of its own dialogs and menus (Debian's qt6-translations-l10n), in
    // Spanish whatever the user's locale: the screens are Spanish, and a save dialog with "Save"
    // and "Look in:" beside them reads as a fault. Without the file, Qt's English stays.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

// The faces are registered once, on the first call, and the name is kept from then on. Qt's font
// database needs the application object, so that call must come after it is made.
const QString& bundledFamily() {
    static const QString family = [] {
        QString registered;
        for (std::size_t i = 0; i < kFaceFileCount; ++i) {
            // The bytes live as long as the program: Qt may keep them without a copy.
            const QByteArray bytes =
                QByteArray::fromRawData(reinterpret_cast<const char*>(kFaceFiles[i].bytes),
                                        static_cast<qsizetype>(kFaceFiles[i].size));
            const int id = QFontDatabase::addApplicationFontFromData(bytes);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            // Each file must give exactly one family, the same for all, since fonts are asked for
            // by that single name and fontFor picks bold and italic by style. The size is tested
            // before front(), which an empty list does not allow.
            MOVAREL_EXPECT(id >= 0 && families.size() == 1 &&
                               (registered.isEmpty() || families.front() == registered),
                           "a bundled face does not register as the one family");
            if (registered.isEmpty() && !families.isEmpty()) registered = families.front();
        }
        return registered;
    }();
    return family;
}

QFont fontFor(const FontSpec& spec) {
    return fontFor(spec, textPixelSize(spec.sizePt));
}

QFont fontFor(const FontSpec& spec, int sizePx) {
    QFont font = faceAt(sizePx);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

NumberLocale numberLocaleOf(const QLocale& locale) {
    NumberLocale out;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // A separator the locale leaves empty keeps NumberLocale's own default.
    if (!decimal.isEmpty()) out.decimalSeparator = decimal.toStdString();
    if (!group.isEmpty()) out.groupSeparator = group.toStdString();
    return out;
}

// Everything is drawn on a grid of 100 by 100 with y downwards, stretched to the box: in a box 32
// wide, x = 50 falls 16 from its left edge. The outer save and restore give the painter back as it
// came.
void paintEmblem(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 100.0, box.height() / 100.0);

    // Shield.
    QPainterPath shield;
    shield.moveTo(10, 6);
    shield.lineTo(90, 6);
    shield.lineTo(90, 52);
    // The two curves mirror each other about x = 50 and meet in the shield's lower point.
    shield.cubicTo(90, 76, 70, 88, 50, 96);
    shield.cubicTo(30, 88, 10, 76, 10, 52);
    shield.closeSubpath();
    painter.setPen(QPen(QColor(20, 40, 110), 3));
    painter.setBrush(QColor(235, 242, 255));
    painter.drawPath(shield);

    // Inclined plane.
    QPainterPath plane;
    plane.moveTo(18, 72);
    plane.lineTo(72, 72);
    plane.lineTo(72, 36);
    plane.closeSubpath();
    painter.setPen(QPen(QColor(30, 30, 30), 2));
    painter.setBrush(QColor(180, 140, 90));
    painter.drawPath(plane);

    // Block resting on the slope.
    painter.save();
    // (45, 54) is the middle of the slope from (18, 72) to (72, 36). The slope rises 36 over 54,
    // about 33.7 degrees, and the angle is negative because Qt turns clockwise for positive ones.
    // The block's base lies 1 unit above the slope, clear of the outline's outer half.
    painter.translate(45, 54);
    painter.rotate(-std::atan2(36.0, 54.0) * 180.0 / 3.141592653589793);
    painter.setBrush(QColor(40, 90, 200));
    painter.drawRect(QRectF(-8, -14, 16, 13));
    painter.restore();

    // Pulley at the top of the slope, with the string and a hanging weight.
    painter.setBrush(QColor(200, 200, 210));
    painter.drawEllipse(QPointF(75, 32), 5, 5);
    painter.setPen(QPen(QColor(30, 30, 30), 1.2));
    painter.drawLine(QPointF(52, 45), QPointF(72, 29));
    // The string hangs from the pulley's right edge, 75 + 5 = 80, and ends at 50, where the
    // weight, centred on the same x, begins.
    painter.drawLine(QPointF(80, 32), QPointF(80, 50));
    painter.setPen(QPen(QColor(30, 30, 30), 2));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawRect(QRectF(76, 50, 8, 10));

    // Arrow of the acceleration.
    painter.setPen(QPen(QColor(200, 40, 40), 2.5));
    painter.drawLine(QPointF(30, 44), QPointF(20, 51));
    painter.drawLine(QPointF(20, 51), QPointF(26, 51));
    painter.drawLine(QPointF(20, 51), QPointF(22, 45.5));
    painter.restore();
}

QIcon programIcon() {
    QIcon icon;
    // The window manager takes every size into the window's properties at start; the larger
    // sizes come from the installed icon theme.
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        // A new pixmap's contents are undefined, and the emblem leaves the corners outside the
        // shield unpainted.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintEmblem(painter, QRectF(0, 0, size, size));
        // The painter must let go of the pixmap before the icon takes it and the loop destroys it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void installProgramLook(QApplication& app) {
    // 9.75 points, the size most controls are laid out with.
    QApplication::setFont(faceAt(textPixelSize(9.75)));
    app.setWindowIcon(programIcon());
    setNumberLocale(numberLocaleOf(QLocale::system()));
    drawScrollBarsFromTheCore();
    installAccessibleInterfaces();
    translateQtsOwnTexts(app);
}

}  // namespace canvas::qt
