// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop's screen readers are told beyond a control's name and the kind of its widget.
#pragma once

#include "canvas/controls.h"

class QWidget;

namespace canvas::qt {

// The widget's accessible description from its control. Qt hands AT-SPI nothing but a bar's
// number (no value text, no object attributes), and Orca says a scroll bar's value as a
// percentage; it reads a control's description when the control takes the focus and again when
// the focused control's description changes. So a bar's description is its value text, said in
// the screen's words ("50 kg"). The picture is also named by its description, as the page labels
// its canvas by it; every other control's description is its own.
void setAccessibleTexts(QWidget& widget, const Control& control);

// The roles Qt's plain widgets lack, installed once for every widget made afterwards: a screen's
// window is a window, its picture a graphic. Before any widget (installProgramLook).
void installAccessibleRoles();

}  // namespace canvas::qt
