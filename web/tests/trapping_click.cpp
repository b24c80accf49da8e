// SPDX-License-Identifier: GPL-3.0-or-later
// The program for the browser test of a module that traps. Linked with
// --wrap=_ZN6canvas13CommandButton5clickEv, every click the page hands to a button ends here, in
// a trap, as a fault in the program would.
#include "canvas/controls.h"

extern "C" void __wrap__ZN6canvas13CommandButton5clickEv(canvas::CommandButton*) {
    __builtin_trap();
}
