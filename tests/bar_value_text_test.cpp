// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says for each scroll bar: the words of the box beside it with their unit,
// in the user's numbers, from the first showing on and after every position the bar can take.
#include <gtest/gtest.h>

#include <string>

#include "canvas/numbers.h"
#include "shell/navigation.h"

namespace {

// Builds a simulation screen, moves its scroll bars and compares each bar's accessible value text
// with the text of a box plus a unit. Each Case names one bar and its box; the parameterised test
// walks that bar through its whole range, and the last test looks for Form3's value texts in its
// picture's description. The number locale is set outside any screen, so it is set before a screen
// is made and cleared afterwards.
struct Case {
    const char* screen;
    const char* bar;
    const char* box;
    // What follows the box's number: for most values, and for 1.
    const char* unit;
    // Differs from unit only for Form2's HScroll1: "1 grado" but "30 grados". Both carry their own
    // leading space, since heard() joins without one.
    const char* unitOfOne;
};

// Must stay in Case's namespace, where GoogleTest finds it by argument-dependent lookup when it
// prints a parameter.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.screen << " " << c.bar;
}

class BarValueText : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { canvas::setNumberLocale({",", "."}); }
    void TearDown() override { canvas::setNumberLocale({}); }

    // The box's words with the unit a listener needs.
    static std::string heard(const canvas::TextBox& box) {
        const Case& c = GetParam();
        // The match is on the exact text, so "0" takes the general unit.
        return box.Text() + (box.Text() == "1" ? c.unitOfOne : c.unit);
    }
};

TEST_P(BarValueText, IsTheBoxBesideWithItsUnitAtEveryPosition) {
    const Case& c = GetParam();
    auto screen = shell::makeProgramScreen(c.screen);
    auto& bar = screen->control<canvas::HScrollBar>(c.bar);
    const auto& box = screen->control<canvas::TextBox>(c.box);
    // The text is filled only once Load is raised.
    EXPECT_TRUE(bar.accessibleValueText().empty());
    screen->raiseLoad();
    EXPECT_EQ(bar.accessibleValueText(), heard(box)) << "as laid out";

    int notified = 0;
    bar.setObserver([&] { ++notified; });
    for (int value = bar.Min(); value <= bar.Max(); ++value) {
        bar.setValue(value);
        ASSERT_EQ(bar.accessibleValueText(), heard(box)) << "at " << value;
    }
    // The loop ends at Max, where a step up has no room; going back to Min first gives it some.
    bar.setValue(bar.Min());
    bar.userStepLarge(+1);
    EXPECT_EQ(bar.accessibleValueText(), heard(box)) << "after the student's step";
    EXPECT_GT(notified, 0) << "the binding hears of every new value text";
}

INSTANTIATE_TEST_SUITE_P(Bars, BarValueText,
                         ::testing::Values(Case{"Form2", "HScroll1", "Text1", " grados", " grado"},
                                           Case{"Form2", "HScroll2", "Text2", "", ""},
                                           Case{"Form3", "HScroll1", "Text1", " kg", " kg"},
                                           Case{"Form3", "HScroll2", "Text2", " kg", " kg"},
                                           Case{"Form3", "HScroll3", "Text3", "", ""},
                                           Case{"Form6", "HScroll1", "Text1", " kg", " kg"},
                                           Case{"Form6", "HScroll2", "Text2", " kg", " kg"}),
                         [](const auto& info) {
                             // GoogleTest needs unique names of letters, digits and underscores;
                             // HScroll1 alone would repeat across screens.
                             return std::string(info.param.screen) + "_" + info.param.bar;
                         });

// A plain TEST does not run the fixture's SetUp and TearDown, so it sets and clears the locale
// itself.
TEST(BarValueText, SaysTheSameNumbersAsThePictureDescription) {
    canvas::setNumberLocale({",", "."});
    auto screen = shell::makeProgramScreen("Form3");
    screen->raiseLoad();
    screen->control<canvas::HScrollBar>("HScroll3").setValue(30);
    const std::string& description = screen->findControl("Picture1")->accessibleDescription();
    for (const char* bar : {"HScroll1", "HScroll2", "HScroll3"}) {
        const std::string& words = screen->control<canvas::HScrollBar>(bar).accessibleValueText();
        EXPECT_NE(description.find(words), std::string::npos) << words << " in " << description;
    }
    // Reached even after a mismatch above, because EXPECT_NE does not leave the test.
    canvas::setNumberLocale({});
}

}  // namespace
