// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's description for screen readers: Spanish, about the set-up and where the figure
// is, written at a change, a start, a stop and the end of a run, and never at a tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "canvas/numbers.h"
#include "shell/navigation.h"
#include "tests/support/driving.h"

namespace {

struct Case {
    const char* screen;
    // Bar values that make a run, in the order of the screen's controls.
    std::vector<int> bars;
    // Words the description holds at rest after the change, and once the run has ended.
    const char* atRest;
    const char* started;
    const char* ended;
    // The boxes holding the final time and distance.
    const char* timeBox;
    const char* distanceBox;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.screen;
}

class PictureDescription : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        canvas::setNumberLocale({",", "."});
        screen = shell::makeProgramScreen(GetParam().screen);
        screen->raiseLoad();
    }
    void TearDown() override { canvas::setNumberLocale({}); }

    template <typename T>
    T& control(const char* name) {
        return screen->control<T>(name);
    }
    std::string description() { return screen->findControl("Picture1")->accessibleDescription(); }
    std::string text(const char* box) { return control<canvas::TextBox>(box).Text(); }
    void setBars() {
        int i = 0;
        for (canvas::Control* c : screen->controls()) {
            if (c->kind() != canvas::ControlKind::HScrollBar) continue;
            static_cast<canvas::HScrollBar*>(c)->setValue(GetParam().bars.at(i++));
        }
    }

    std::unique_ptr<canvas::Screen> screen;
};

TEST_P(PictureDescription, FollowsChangesStartsStopsAndEndsButNotTicks) {
    const Case& c = GetParam();
    EXPECT_FALSE(description().empty());
    setBars();
    const std::string atRest = description();
    EXPECT_NE(atRest.find(c.atRest), std::string::npos) << atRest;

    auto& timer = control<canvas::Timer>("Timer1");
    control<canvas::CommandButton>("Command1").click();
    const std::string started = description();
    EXPECT_NE(started.find(c.started), std::string::npos) << started;
    for (int i = 0; i < 5; ++i) timer.fire();
    EXPECT_EQ(description(), started) << "a tick must not rewrite the description";

    control<canvas::CommandButton>("Command3").click();
    const std::string stopped = description();
    EXPECT_NE(stopped.find(text(c.distanceBox) + " m"), std::string::npos) << stopped;
    EXPECT_NE(stopped.find(text(c.timeBox) + " s"), std::string::npos) << stopped;

    control<canvas::CommandButton>("Command1").click();
    testing_support::runToEnd(timer);
    const std::string ended = description();
    EXPECT_NE(ended.find(c.ended), std::string::npos) << ended;
    EXPECT_NE(ended.find(text(c.distanceBox) + " m"), std::string::npos) << ended;
    EXPECT_NE(ended.find(text(c.timeBox) + " s"), std::string::npos) << ended;
}

// The boxes are the student's to type into; the description tells what the screen computed.
TEST_P(PictureDescription, NeverRepeatsWhatTheStudentTypedIntoABox) {
    const Case& c = GetParam();
    setBars();
    auto& timer = control<canvas::Timer>("Timer1");
    std::string time;
    std::string distance;
    // After every tick, what the screen wrote is noted and typed over; the tick that ends the run
    // writes no box.
    const auto tickAndType = [&] {
        timer.fire();
        if (!timer.ticking()) return;
        time = text(c.timeBox);
        distance = text(c.distanceBox);
        for (canvas::Control* box : screen->controls()) {
            if (box->kind() == canvas::ControlKind::TextBox) {
                static_cast<canvas::TextBox*>(box)->userEdited("hola");
            }
        }
    };
    control<canvas::CommandButton>("Command1").click();
    for (int i = 0; i < 7; ++i) tickAndType();
    control<canvas::CommandButton>("Command3").click();
    const std::string stopped = description();
    EXPECT_EQ(stopped.find("hola"), std::string::npos) << stopped;
    EXPECT_NE(stopped.find(distance + " m"), std::string::npos) << stopped;
    EXPECT_NE(stopped.find(time + " s"), std::string::npos) << stopped;

    control<canvas::CommandButton>("Command1").click();
    while (timer.ticking()) tickAndType();
    const std::string ended = description();
    EXPECT_EQ(ended.find("hola"), std::string::npos) << ended;
    EXPECT_NE(ended.find(distance + " m"), std::string::npos) << ended;
    EXPECT_NE(ended.find(time + " s"), std::string::npos) << ended;
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureDescription,
                         ::testing::Values(Case{"Form2",
                                                {30, 250},
                                                "a 30 grados, con coeficiente de fricción 0,25",
                                                "baja",
                                                "llegó al pie del plano",
                                                "Text4",
                                                "Text5"},
                                           Case{"Form3",
                                                {21, 10, 61},
                                                "Bloque 1 de 20 kg",
                                                "baja y arrastra",
                                                "llegó abajo",
                                                "Text4",
                                                "Text6"},
                                           Case{"Form6",
                                                {61, 41},
                                                "bloque 1 de 60 kg a la izquierda",
                                                "El bloque 1 baja",
                                                "El bloque 1 llegó abajo",
                                                "Text3",
                                                "Text6"}),
                         [](const auto& info) { return std::string(info.param.screen); });

// A run stopped or ended before its first tick has moved nothing: the picture is described at
// rest, as after the change before it, never as stopped or arrived after 0 m. Only the inclined
// plane's stop button works before the first tick; on every screen the bars can be moved then
// to a set-up that cannot run, and the first tick ends the run (or, on the Atwood machine, only
// stops the timer).
TEST(PictureDescriptionBeforeTheFirstTick, IsThePictureAtRest) {
    canvas::setNumberLocale({});
    const auto describe = [](canvas::Screen& screen) {
        return screen.findControl("Picture1")->accessibleDescription();
    };
    {
        auto screen = shell::makeProgramScreen("Form2");
        screen->raiseLoad();
        testing_support::bringBarsTo(*screen, {30, 0});
        const std::string atRest = describe(*screen);
        screen->control<canvas::CommandButton>("Command1").click();
        screen->control<canvas::CommandButton>("Command3").click();
        EXPECT_EQ(describe(*screen), atRest);
        EXPECT_EQ(describe(*screen).find("se detuvo"), std::string::npos) << describe(*screen);
    }
    {
        // After a run that moved the block, the block stays drawn where that run left it until
        // the next run's first tick: the description says so, not that it rests at the top.
        auto screen = shell::makeProgramScreen("Form2");
        screen->raiseLoad();
        testing_support::bringBarsTo(*screen, {30, 0});
        screen->control<canvas::CommandButton>("Command1").click();
        for (int tick = 0; tick < 25; ++tick) screen->control<canvas::Timer>("Timer1").fire();
        screen->control<canvas::CommandButton>("Command3").click();
        const std::string left = screen->control<canvas::TextBox>("Text5").Text();
        ASSERT_NE(describe(*screen).find("se detuvo a " + left + " m"), std::string::npos)
            << describe(*screen);
        screen->control<canvas::CommandButton>("Command1").click();
        screen->control<canvas::CommandButton>("Command3").click();
        EXPECT_NE(describe(*screen).find("sigue donde quedó, a " + left + " m"), std::string::npos)
            << describe(*screen);
    }
    struct Early {
        const char* screen;
        std::vector<int> moving;
        std::vector<int> stuck;
    };
    for (const Early& e :
         {Early{"Form2", {30, 0}, {10, 200}}, Early{"Form3", {51, 0, 51}, {51, 100, 51}},
          Early{"Form6", {61, 41}, {51, 51}}}) {
        SCOPED_TRACE(e.screen);
        auto screen = shell::makeProgramScreen(e.screen);
        screen->raiseLoad();
        testing_support::bringBarsTo(*screen, e.moving);
        screen->control<canvas::CommandButton>("Command1").click();
        testing_support::bringBarsTo(*screen, e.stuck);
        const std::string atRest = describe(*screen);
        auto& timer = screen->control<canvas::Timer>("Timer1");
        timer.fire();
        ASSERT_FALSE(timer.ticking());
        EXPECT_EQ(describe(*screen), atRest);
        EXPECT_EQ(describe(*screen).find("0.00"), std::string::npos) << describe(*screen);
    }
    canvas::setNumberLocale({});
}

TEST(PictureDescriptionAtRest, SaysWhyNothingMoves) {
    struct Still {
        const char* screen;
        std::vector<int> bars;
        const char* words;
    };
    for (const Still& s :
         {Still{"Form2", {10, 200}, "La fricción es mayor"}, Still{"Form2", {0, 0}, "horizontal"},
          Still{"Form3", {51, 100, 51}, "La fricción sostiene"},
          Still{"Form3", {1, 0, 1}, "Sin masas"}, Still{"Form6", {21, 21}, "equilibrio"},
          Still{"Form6", {1, 1}, "Sin masas"}}) {
        auto screen = shell::makeProgramScreen(s.screen);
        screen->raiseLoad();
        testing_support::bringBarsTo(*screen, s.bars);
        const std::string d = screen->findControl("Picture1")->accessibleDescription();
        EXPECT_NE(d.find(s.words), std::string::npos) << s.screen << ": " << d;
    }
}

}  // namespace
