// SPDX-License-Identifier: GPL-3.0-or-later
// The program in a web page: the page starts it once its fonts are in (page.js), with the
// separators of the reader's language, and starts it afresh after it has ended.
#include <emscripten/emscripten.h>

#include <memory>

#include "canvas/numbers.h"
#include "canvas/web/web_host.h"
#include "shell/navigation.h"

namespace {

struct Program {
    canvas::web::WebScreenHost host;
    shell::Shell shell{host};
};

std::unique_ptr<Program> program;

void begin() {
    // The screens and their panels go before a new program's are made.
    program.reset();
    program = std::make_unique<Program>();
    shell::addProgramScreens(program->shell);
    program->shell.start("Form1");
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void movarel_start(const char* decimalSeparator, const char* groupSeparator) {
    canvas::setNumberLocale({decimalSeparator, groupSeparator});
    begin();
}

EMSCRIPTEN_KEEPALIVE void movarel_restart() {
    begin();
}
}
