// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on the real screens in their windows: Tab order, the focus when a screen opens,
// where the focus goes when a tick takes "Iniciar Movimiento" away from it, and Tab into a box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "canvas/qt/qt_host.h"
#include "shell/navigation.h"

namespace {

// One path from the opening screen to a simulation screen: SetUp clicks Command2 and then
// menuButton on the screen that follows. The screen name labels the test instance, and bars is
// read only by the test that starts a run.
struct Route {
    const char* screen;
    const char* menuButton;
    // A set-up that moves: bar name and value.
    std::vector<std::pair<const char*, int>> bars;
};

// GoogleTest finds this operator when it prints a parameter, so a failure shows the screen's name
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Route& r) {
    return out << r.screen;
}

class Keyboard : public ::testing::TestWithParam<Route> {
  protected:
    void SetUp() override {
        program.emplace(host);
        shell::addProgramScreens(*program);
        program->start("Form1");
        program->visible()->control<canvas::CommandButton>("Command2").click();
        program->visible()->control<canvas::CommandButton>(GetParam().menuButton).click();
        // Taken only after the last click, because each click can change which screen visible()
        // returns.
        screen = program->visible();
        window = host.window(*screen);
        // QApplication::focusWidget() reports a widget only in the active window, so the
        // activation has to be processed before a test body reads the focus.
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }

    // Declared before program, which is built on it, so the host is destroyed after the shell.
    canvas::qt::QtScreenHost host;
    std::optional<shell::Shell> program;
    canvas::Screen* screen = nullptr;
    canvas::qt::ScreenWindow* window = nullptr;
};

TEST_P(Keyboard, NoTextBoxHasTheFocusWhenTheScreenOpens) {
    // The cast gives null both when nothing has the focus and when the focus is on something other
    // than a line edit; either one passes.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST_P(Keyboard, TabGoesThroughBarsBoxesAndButtonsInReadingOrder) {
    std::vector<QString> expected;
    // The order of controls() is the expected Tab order. Disabled controls are left out because Qt
    // skips them when tabbing.
    for (canvas::Control* c : screen->controls()) {
        const bool focusable = c->kind() == canvas::ControlKind::HScrollBar ||
                               c->kind() == canvas::ControlKind::TextBox ||
                               c->kind() == canvas::ControlKind::CommandButton;
        if (focusable && c->Enabled()) expected.push_back(QString::fromStdString(c->name()));
    }
    // Starting from the window itself makes the first Tab land on the first control, not the
    // second.
    window->setFocus();
    std::vector<QString> forward;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.push_back(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(forward, expected);
    std::vector<QString> backward;
    // The focus is already on the last control, so this takes one step fewer: after A, B, C
    // forward, the way back gives B, A. That is why reversed skips its first element.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backward.push_back(QApplication::focusWidget()->objectName());
    }
    std::vector<QString> reversed(expected.rbegin() + 1, expected.rend());
    EXPECT_EQ(backward, reversed);
}

TEST_P(Keyboard, SpaceStartsAndTheFirstTickPassesTheFocusToDetener) {
    for (const auto& [name, value] : GetParam().bars) {
        screen->control<canvas::HScrollBar>(name).setValue(value);
    }
    auto* start = qobject_cast<QPushButton*>(window->widgetFor("Command1"));
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Space);
    auto& timer = screen->control<canvas::Timer>("Timer1");
    ASSERT_TRUE(timer.ticking());
    // Runs one tick by hand, so the test does not wait for real time.
    timer.fire();
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Command3");
    timer.setEnabled(false);
}

TEST_P(Keyboard, ArrowKeysOnAFocusedBarChangeTheSetUp) {
    auto* bar = window->widgetFor("HScroll1");
    bar->setFocus();
    auto& model = screen->control<canvas::HScrollBar>("HScroll1");
    const int before = model.Value();
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(model.Value(), before + model.SmallChange());
    auto& box = screen->control<canvas::TextBox>("Text1");
    // Form2 shows the bar's value as it is, while the other screens show one less: a bar at 31
    // reads "30" there.
    EXPECT_EQ(box.Text(),
              std::to_string(screen->name() == "Form2" ? model.Value() : model.Value() - 1));
}

TEST_P(Keyboard, TabIntoABoxSelectsItsWholeText) {
    auto* box = qobject_cast<QLineEdit*>(window->widgetFor("Text1"));
    ASSERT_NE(box, nullptr);
    window->setFocus();
    // The limit of 20 turns a box that Tab cannot reach into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 20 && QApplication::focusWidget() != box; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), box);
    // With an empty box the comparison below would hold without anything being selected.
    ASSERT_FALSE(box->text().isEmpty());
    EXPECT_EQ(box->selectedText(), box->text());
    // Back into it with Shift+Tab, after the caret has cleared the selection.
    box->end(false);
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), box->text());
}

// Form3 has no bars because it is started from the set-up it opens with. The last argument names
// each instance after its screen.
INSTANTIATE_TEST_SUITE_P(Screens, Keyboard,
                         ::testing::Values(Route{"Form2", "Command1", {{"HScroll1", 30}}},
                                           Route{"Form3", "Command2", {}},
                                           Route{"Form6", "Command3", {{"HScroll1", 61}}}),
                         [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
