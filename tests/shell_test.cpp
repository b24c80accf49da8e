// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "canvas/qt/qt_host.h"
#include "shell/menu_screen.h"
#include "shell/navigation.h"
#include "shell/title_screen.h"
#include "tests/support/headless_host.h"

namespace {

// A host that records every showing and hiding, and fails the test when a screen is shown while
// another is still visible: a switch hides the old screen before the new one appears.
class OneAtATimeHost final : public testing_support::HeadlessHost {
  public:
    // Records the call and checks it against the `visible` list before handing it to HeadlessHost,
    // so the check sees the state left by the previous call. ADD_FAILURE does not stop the test,
    // so the order is still recorded in full.
    void show(canvas::Screen& screen, canvas::Screen* owner) override {
        for (const canvas::Screen* other : visible) {
            // Showing the screen that is already visible is no failure; any different one still in
            // the list is.
            if (other != &screen) {
                ADD_FAILURE() << screen.name() << " shown while " << other->name()
                              << " is still visible";
            }
        }
        order.push_back("show " + screen.name());
        HeadlessHost::show(screen, owner);
    }
    void hide(canvas::Screen& screen) override {
        order.push_back("hide " + screen.name());
        HeadlessHost::hide(screen);
    }
    std::vector<std::string> order;
};

// Counts over the whole application, not over one host, so a visible window left behind by
// anything else would count too. Hidden windows are in Qt's list as well but add 0.
int visibleTopLevels() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) count += w->isVisible();
    return count;
}

TEST(Shell, AtStartOnlyTheTitleExistsAndNoSimulationIsCreated) {
    testing_support::HeadlessHost host;
    shell::Shell program(host);
    shell::addProgramScreens(program);
    program.start("Form1");
    ASSERT_NE(program.visible(), nullptr);
    EXPECT_EQ(program.visible()->name(), "Form1");
    EXPECT_EQ(host.visible.size(), 1u);
    // A screen that has not been needed yet has no instance; the name is streamed so that a
    // failure tells which one was made too early.
    for (const char* name : {"Form7", "Form2", "Form3", "Form6"}) {
        EXPECT_EQ(program.instance(name), nullptr) << name;
    }
}

TEST(Shell, NavigationGraph) {
    OneAtATimeHost host;
    shell::Shell program(host);
    shell::addProgramScreens(program);
    program.start("Form1");
    // Asks the program again on each call, because every click may replace the visible screen.
    auto visibleName = [&] { return program.visible()->name(); };
    // Control names repeat from screen to screen, so each lookup must go through the screen
    // visible at that moment: Command2 leads from Form1 to Form7, from Form7 to Form3, and from a
    // simulation back to Form7.
    program.visible()->control<canvas::CommandButton>("Command2").click();  // Continuar
    EXPECT_EQ(visibleName(), "Form7");
    program.visible()->control<canvas::CommandButton>("Command4").click();  // Regresar
    EXPECT_EQ(visibleName(), "Form1");
    program.visible()->control<canvas::CommandButton>("Command2").click();
    const std::pair<const char*, const char*> simulations[] = {
        {"Command1", "Form2"}, {"Command2", "Form3"}, {"Command3", "Form6"}};
    // Each pass starts and ends on the menu, Form7. The return click at its end is what lets the
    // next pass find its menu button.
    for (const auto& [menuButton, screen] : simulations) {
        program.visible()->control<canvas::CommandButton>(menuButton).click();
        EXPECT_EQ(visibleName(), screen);
        // `screen` is a plain character pointer; wrapping it in std::string compares the text
        // instead of the addresses.
        EXPECT_EQ(program.visible()->caption(), std::string(screen) == "Form2" ? "Plano Inclinado."
                                                : std::string(screen) == "Form3"
                                                    ? "Plano Horizontal."
                                                    : "Máquina de Atwood.");
        program.visible()->control<canvas::CommandButton>("Command2").click();  // Regresar
        EXPECT_EQ(visibleName(), "Form7");
        EXPECT_EQ(host.visible.size(), 1u);
    }
    EXPECT_FALSE(host.quitRequested);
}

TEST(Shell, EverySwitchHidesTheOldScreenBeforeShowingTheNew) {
    OneAtATimeHost host;
    shell::Shell program(host);
    shell::addProgramScreens(program);
    program.start("Form1");
    // Each pair is the button to press on the screen reached so far and the screen it must lead
    // to, so the order of the pairs matters.
    const std::pair<const char*, const char*> clicks[] = {
        {"Command2", "Form7"}, {"Command1", "Form2"}, {"Command2", "Form7"},
        {"Command2", "Form3"}, {"Command2", "Form7"}, {"Command3", "Form6"},
        {"Command2", "Form7"}, {"Command4", "Form1"}, {"Command2", "Form7"}};
    // The first showing has no hiding before it. The nine clicks then add a hide and a show each,
    // which makes 19 entries.
    std::vector<std::string> expected{"show Form1"};
    std::string from = "Form1";
    for (const auto& [button, target] : clicks) {
        program.visible()->control<canvas::CommandButton>(button).click();
        // Stops at the first wrong screen, since the later buttons would be looked up on a screen
        // they were not meant for.
        ASSERT_EQ(program.visible()->name(), target);
        expected.push_back("hide " + from);
        expected.push_back("show " + std::string(target));
        from = target;
    }
    // Comparing the whole sequence also catches a surplus hide or show, which a check of the final
    // screen would miss.
    EXPECT_EQ(host.order, expected);
}

TEST(Shell, SalirAndClosingAnyWindowEndTheProgramWithoutHiddenUnloads) {
    struct Route {
        std::vector<std::pair<const char*, const char*>> clicks;  // (control, expected screen)
        // True raises the unload of the screen reached; false presses its Command1, which ends the
        // program only on the title. On the menu the same name opens Form2.
        bool closeWindow;
    };
    const Route routes[] = {
        {{}, false},  // Salir on the title
        {{}, true},   // closing the title
        {{{"Command2", "Form7"}}, true},
        {{{"Command2", "Form7"}, {"Command1", "Form2"}}, true},
        {{{"Command2", "Form7"}, {"Command2", "Form3"}}, true},
        {{{"Command2", "Form7"}, {"Command3", "Form6"}}, true},
        {{{"Command2", "Form7"}, {"Command1", "Form2"}, {"Command2", "Form7"}}, true},
    };
    for (const Route& route : routes) {
        // Each route needs a host and program of its own, because an ended program makes no
        // further switch.
        testing_support::HeadlessHost host;
        shell::Shell program(host);
        shell::addProgramScreens(program);
        program.start("Form1");
        for (const auto& [control, expected] : route.clicks) {
            program.visible()->control<canvas::CommandButton>(control).click();
            ASSERT_EQ(program.visible()->name(), expected);
        }
        if (route.closeWindow) {
            program.visible()->raiseUnload();
        } else {
            program.visible()->control<canvas::CommandButton>("Command1").click();
        }
        EXPECT_TRUE(host.quitRequested);
        EXPECT_TRUE(program.ended());
        // After the end, no switch happens any more.
        canvas::Screen* last = program.visible();
        // Calls the shell directly, without a button, so it is the shell itself that must ignore
        // the request. The last screen stays the visible one after the end.
        program.switchTo(*last, "Form7");
        EXPECT_EQ(program.visible(), last);
    }
}

TEST(Shell, TenThousandSwitchesKeepOneVisibleWindowAndNoGrowth) {
    // Real Qt windows are needed here, as the test counts the application's widgets.
    canvas::qt::QtScreenHost host;
    shell::Shell program(host);
    shell::addProgramScreens(program);
    program.start("Form1");
    program.visible()->control<canvas::CommandButton>("Command2").click();
    // Every screen once, so that all windows exist.
    for (const char* b : {"Command1", "Command2", "Command3"}) {
        program.visible()->control<canvas::CommandButton>(b).click();
        program.visible()->control<canvas::CommandButton>("Command2").click();
    }
    // The baseline is taken once the title, the menu and the three simulations have been shown,
    // which gives the five windows. Any later increase is therefore growth and not a first
    // creation.
    const std::size_t windows = host.windowCount();
    const int topLevels = QApplication::topLevelWidgets().size();
    EXPECT_EQ(windows, 5u);
    const char* cycle[] = {"Command1", "Command2", "Command3", "Command4"};
    // Each pass leaves the menu and comes back, two switches. With i % 4 the destinations take
    // turns: 0 Form2, 1 Form3, 2 Form6, 3 the title.
    for (int i = 0; i < 10000; ++i) {
        canvas::Screen& menu = *program.visible();
        ASSERT_EQ(menu.name(), "Form7");
        menu.control<canvas::CommandButton>(cycle[i % 4]).click();
        ASSERT_EQ(visibleTopLevels(), 1) << "switch " << i;
        // Back to the menu: "Regresar" on a simulation, "Continuar" on the title.
        program.visible()->control<canvas::CommandButton>("Command2").click();
        ASSERT_EQ(visibleTopLevels(), 1);
        // No event loop runs during the test, so queued events are handled here, ten times in all,
        // at i = 0, 1000 and so on up to 9000.
        if (i % 1000 == 0) QApplication::processEvents();
    }
    EXPECT_EQ(host.windowCount(), windows);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels);
}

TEST(Shell, SecondShowingRunsNoSecondLoad) {
    testing_support::HeadlessHost host;
    shell::Shell program(host);
    shell::addProgramScreens(program);
    program.start("Form1");
    program.visible()->control<canvas::CommandButton>("Command2").click();
    program.visible()->control<canvas::CommandButton>("Command1").click();
    canvas::Screen* first = program.visible();
    first->control<canvas::CommandButton>("Command2").click();
    program.visible()->control<canvas::CommandButton>("Command1").click();
    // Compares addresses, not names: a second Form2 would carry the same name and still be a
    // different screen.
    EXPECT_EQ(program.visible(), first);
    // The host prepared each screen once: one creation, one Load.
    EXPECT_EQ(std::count(host.prepared.begin(), host.prepared.end(), first), 1);
}

TEST(QtWindows, ClosingTheVisibleWindowLeavesTheEventLoopWithCodeZero) {
    for (const char* route : {"", "1", "12", "13", "14"}) {
        canvas::qt::QtScreenHost host;
        shell::Shell program(host);
        shell::addProgramScreens(program);
        program.start("Form1");
        // Walks the characters up to the terminating null, so the empty route clicks nothing and
        // closes the title, while "12" goes by the menu to Form2.
        for (const char* c = route; *c; ++c) {
            // 1: Continuar to the menu; 2, 3, 4: a simulation from the menu.
            const char* control = *c == '1'   ? "Command2"
                                  : *c == '2' ? "Command1"
                                  : *c == '3' ? "Command2"
                                              : "Command3";
            program.visible()->control<canvas::CommandButton>(control).click();
        }
        canvas::Screen* before = program.visible();
        canvas::qt::ScreenWindow* visible = host.window(*before);
        ASSERT_NE(visible, nullptr);
        // The close has to happen inside the event loop, because a quit requested before exec()
        // has no effect. The zero timer fires once the loop runs, and naming the window as context
        // drops the call if the window is gone.
        QTimer::singleShot(0, visible, [visible] { visible->close(); });
        // Blocks until the close ends the loop; if closing did not quit, the test would hang here
        // instead of failing.
        EXPECT_EQ(QApplication::exec(), 0) << "route " << route;
        EXPECT_TRUE(host.ended());
        // A click that arrives after the end reaches no screen: "Continuar" or "Regresar" would
        // switch.
        auto* stray = qobject_cast<QPushButton*>(visible->widgetFor("Command2"));
        ASSERT_NE(stray, nullptr);
        stray->click();
        // Command2 would switch on every screen these routes end on, so an unchanged screen shows
        // that the click was ignored.
        EXPECT_EQ(program.visible(), before) << "route " << route;
    }
}

TEST(QtWindows, NamesLayoutAndFrame) {
    canvas::qt::QtScreenHost host;
    shell::Shell program(host);
    shell::addProgramScreens(program);
    program.start("Form1");
    canvas::qt::ScreenWindow* title = host.window(*program.visible());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->objectName(), "Form1");
    EXPECT_EQ(title->windowTitle(), "Movarel.");
    EXPECT_EQ(title->size(), QSize(725, 533));
    EXPECT_FALSE(title->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(title->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(title->windowFlags() & Qt::WindowCloseButtonHint);
    auto* salir = qobject_cast<QPushButton*>(title->widgetFor("Command1"));
    ASSERT_NE(salir, nullptr);
    EXPECT_EQ(salir->text(), "Salir");
    EXPECT_EQ(salir->geometry(), QRect(40, 456, 193, 57));
    // Default and auto-default are separate properties, and either can let Enter press a button in
    // a dialog, so both are checked.
    EXPECT_FALSE(salir->isDefault());
    EXPECT_FALSE(salir->autoDefault());
    auto* heading = qobject_cast<QLabel*>(title->widgetFor("Label2"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "\"Movarel\"");
    EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(heading->font().bold());
    EXPECT_TRUE(heading->font().italic());
    // At 96 dots per inch a point is 96/72 pixels: 26.25 × 96 / 72 = 35. pixelSize() gives -1 for
    // a font set in points, so this also requires a size set in pixels.
    EXPECT_EQ(heading->font().pixelSize(), 35);  // 26.25 pt
}

TEST(QtWindows, CaptionsKeepTheirSizeUnlessTheirInkWouldBeCut) {
    // Pixel sizes: 12 pt is 16 pixels, 9.75 pt 13. The two masses have no descender and fit their
    // low boxes; the long labels of the planes would be cut.
    struct Case {
        const char* screen;
        const char* label;
        int designedPixels;
        bool shrinks;
    };
    const Case cases[] = {{"Form6", "Label1", 16, false}, {"Form6", "Label2", 16, false},
                          {"Form6", "Label3", 13, false}, {"Form2", "Label5", 13, true},
                          {"Form3", "Label1", 13, true},  {"Form3", "Label5", 13, true}};
    canvas::qt::QtScreenHost host;
    for (const Case& c : cases) {
        // The screen is made and prepared without a Shell, so its window can be measured without
        // starting the program or navigating to it.
        auto screen = shell::makeProgramScreen(c.screen);
        host.prepare(*screen);
        const int pixels = host.window(*screen)->widgetFor(c.label)->font().pixelSize();
        if (c.shrinks) {
            // Only "smaller than designed" is required; the exact size after shrinking is left
            // open.
            EXPECT_LT(pixels, c.designedPixels) << c.screen << " " << c.label;
        } else {
            EXPECT_EQ(pixels, c.designedPixels) << c.screen << " " << c.label;
        }
        // The host must let go of the screen before the pass ends and the local `screen` goes out
        // of scope. Form6 and Form3 come up several times, as a new screen each time.
        host.forget(*screen);
    }
}

}  // namespace
