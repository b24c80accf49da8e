// SPDX-License-Identifier: GPL-3.0-or-later
// The binding's side of a text box's edit: the page hands over what was typed, and the box takes
// it only while it is no longer than the box holds, counted in UTF-16 code units as the page and
// the desktop count them. The page's own calls are answered by a stand-in that does nothing.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <string>

#include "canvas/screen.h"
#include "canvas/web/web_host.h"

namespace {

class BoxScreen final : public canvas::Screen {
  public:
    BoxScreen() : Screen("Form9", "Prueba.") {
        Text1.place({360, 360, 1215, 375});
        addControls(Text1);
    }
    canvas::TextBox Text1{"Text1"};
};

std::string times(int count, const std::string& text) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

TEST(WebHostEdit, ABoxTakesAnEditUpToItsLengthInUtf16Units) {
    // Every call to the page returns at once.
    EM_ASM({
        Module.page = new Proxy({}, {get : function() { return function() { return 1; };
}
});
});
canvas::web::WebScreenHost host;
BoxScreen screen;
host.prepare(screen);
const int box = 0;  // the screen's only control
ASSERT_EQ(canvas::TextBox::kMaxLength, 32767);
struct Case {
    const char* name;
    std::string text;
    bool taken;
};
const std::string smile = "\xF0\x9F\x98\x80";  // one code point, two UTF-16 units
const Case cases[] = {
    {"32767 letters", times(32767, "x"), true},
    {"32768 letters", times(32768, "x"), false},
    {"32767 accented letters, two bytes each", times(32767, "\xC3\xA9"), true},
    {"32768 accented letters", times(32768, "\xC3\xA9"), false},
    {"32767 euro signs, three bytes each", times(32767, "\xE2\x82\xAC"), true},
    {"16383 faces and a letter: 32767 units", times(16383, smile) + "x", true},
    {"16384 faces: 32768 units", times(16384, smile), false},
    {"nothing", "", true},
};
for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen.Text1.setText("antes");
    host.edit(box, c.text);
    EXPECT_EQ(screen.Text1.Text(), c.taken ? c.text : "antes");
}
}

}  // namespace
