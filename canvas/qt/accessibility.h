// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop's screen readers are told beyond a control's name and the kind of its widget.
#pragma once

#include "canvas/controls.h"

class QWidget;

namespace canvas::qt {

// The widget's accessible description from its control, and a screen reader told of its change.
// Qt hands AT-SPI nothing but a bar's number (no value text, no object attributes), and Orca says
// a scroll bar's value as a percentage; it reads a control's description when the control takes
// the focus. So a bar's description is its value text, in the screen's words ("50 kg"), which is
// also the text of the bar's value for the screen readers that read one. The picture is also
// named by its description, as the page labels its canvas by it; every other control's
// description is its own.
void setAccessibleTexts(QWidget& widget, const Control& control);

// What Qt's interfaces lack, installed once for every widget made afterwards (installProgramLook
// does it before the first): a screen's window has the window role, its picture the graphic role,
// and a bar's value text is the words of its description.
void installAccessibleInterfaces();

}  // namespace canvas::qt
