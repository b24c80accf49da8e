// SPDX-License-Identifier: GPL-3.0-or-later
// The program's look on Qt: fonts, the emblem, the icon and the number locale.
#pragma once

#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QRectF>

#include "canvas/numbers.h"
#include "canvas/types.h"

class QApplication;

namespace canvas::qt {

// Registers the faces the program carries with Qt's font database, once; every control's text
// is drawn in them (the pictures' text is the pixel buffer's own, canvas/pixels/glyphs.h).
// Returns their family, which no installed font has.
const QString& bundledFamily();

// A font of the layout in the bundled faces, sized in device-independent pixels (a point is 4/3
// of a pixel), at `sizePx` when given. The pen advances by the glyphs' own widths, unhinted and
// unkerned, as the captions' fit assumes (canvas/caption.h), and no other font fills in.
QFont fontFor(const FontSpec& spec);
QFont fontFor(const FontSpec& spec, int sizePx);

// The separators of a Qt locale; the C locale gives a point and a comma.
NumberLocale numberLocaleOf(const QLocale& locale);

// Paints the institution's emblem, an inclined plane with a block, a pulley and a weight.
void paintEmblem(QPainter& painter, const QRectF& box);
// The program's icon in the usual sizes.
QIcon programIcon();

// The bundled faces, default font, icon, number locale, the style's drawing of the scroll bars
// where the core lays them out (drawScrollBarsFromTheCore) and the accessible interfaces for the
// whole program, and Qt's own texts (its dialogs' buttons and labels) in Spanish; before any
// widget.
void installProgramLook(QApplication& app);

inline QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

}  // namespace canvas::qt
