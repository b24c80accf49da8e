// SPDX-License-Identifier: GPL-3.0-or-later
// The real windows as a screen reader reads them, through Qt's accessibility interfaces: every
// control's role and name, each bar's value in its screen's words, the picture's description; and
// a run set up, started, followed and stopped from the title screen on with the keyboard alone.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "canvas/numbers.h"
#include "canvas/qt/qt_host.h"
#include "shell/menu_screen.h"
#include "shell/navigation.h"

namespace {

std::string text(QAccessibleInterface* iface, QAccessible::Text which) {
    return iface->text(which).toStdString();
}

QAccessible::Role roleOf(canvas::ControlKind kind) {
    switch (kind) {
        case canvas::ControlKind::CommandButton:
            return QAccessible::PushButton;
        case canvas::ControlKind::HScrollBar:
            return QAccessible::ScrollBar;
        case canvas::ControlKind::TextBox:
            return QAccessible::EditableText;
        case canvas::ControlKind::Label:
            return QAccessible::StaticText;
        case canvas::ControlKind::PictureBox:
            return QAccessible::Graphic;
        case canvas::ControlKind::Image:
        case canvas::ControlKind::Timer:
            break;
    }
    return QAccessible::NoRole;
}

// The program from its title screen, in a locale whose decimal separator is a comma.
class OnTheDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas::setNumberLocale({",", "."});
        program.emplace(host);
        shell::addProgramScreens(*program);
        program->start("Form1");
        activate();
    }
    void TearDown() override { canvas::setNumberLocale({}); }

    canvas::Screen& screen() { return *program->visible(); }
    canvas::qt::ScreenWindow& window() { return *host.window(screen()); }
    // What the window manager does for a window that opens.
    void activate() {
        QApplication::setActiveWindow(&window());
        QApplication::processEvents();
    }
    QAccessibleInterface* accessibleOf(const char* control) {
        return QAccessible::queryAccessibleInterface(window().widgetFor(control));
    }

    canvas::qt::QtScreenHost host;
    std::optional<shell::Shell> program;
};

class AccessibilityTree : public OnTheDesktop, public ::testing::WithParamInterface<const char*> {};

TEST_P(AccessibilityTree, EveryControlHasItsRoleAndNameEveryBarItsValueInWords) {
    const std::string target = GetParam();
    if (target != "Form1") screen().control<canvas::CommandButton>("Command2").click();
    if (target != "Form1" && target != "Form7") {
        screen().control<canvas::CommandButton>(shell::menuButtonFor(target)).click();
    }
    ASSERT_EQ(screen().name(), target);

    QAccessibleInterface* win = QAccessible::queryAccessibleInterface(&window());
    EXPECT_EQ(win->role(), QAccessible::Window);
    EXPECT_EQ(text(win, QAccessible::Name), screen().caption());

    for (canvas::Control* control : screen().controls()) {
        if (control->kind() == canvas::ControlKind::Timer) continue;
        SCOPED_TRACE(control->name());
        QAccessibleInterface* iface = accessibleOf(control->name().c_str());
        ASSERT_NE(iface, nullptr);
        if (control->kind() == canvas::ControlKind::Image) {
            // The emblem is decoration, hidden from screen readers on the page too.
            EXPECT_FALSE(iface->state().focusable);
            continue;
        }
        EXPECT_EQ(iface->role(), roleOf(control->kind()));
        EXPECT_FALSE(text(iface, QAccessible::Name).empty());
        switch (control->kind()) {
            case canvas::ControlKind::HScrollBar:
                // The label beside the bar names it; its value in words is its text and its
                EXPECT_EQ(text(iface, QAccessible::Name), control->accessibleName());
                // description; the number stays the bar's position, within its range.
                EXPECT_FALSE(text(iface, QAccessible::Description).empty());
                EXPECT_EQ(text(iface, QAccessible::Description),
                          static_cast<canvas::HScrollBar*>(control)->accessibleValueText());
                EXPECT_EQ(text(iface, QAccessible::Value), text(iface, QAccessible::Description));
                ASSERT_NE(iface->valueInterface(), nullptr);
                EXPECT_EQ(iface->valueInterface()->currentValue().toInt(),
                          static_cast<canvas::HScrollBar*>(control)->Value());
                EXPECT_EQ(iface->valueInterface()->maximumValue().toInt(),
                          static_cast<canvas::HScrollBar*>(control)->Max());
                break;
            case canvas::ControlKind::TextBox:
                // Results too: named after their label, and editable like every box.
                EXPECT_EQ(text(iface, QAccessible::Name), control->accessibleName());
                EXPECT_EQ(text(iface, QAccessible::Value),
                          static_cast<canvas::TextBox*>(control)->Text());
                EXPECT_TRUE(iface->state().editable);
                EXPECT_FALSE(iface->state().readOnly);
                break;
            case canvas::ControlKind::PictureBox:
                EXPECT_FALSE(control->accessibleDescription().empty());
                EXPECT_EQ(text(iface, QAccessible::Description), control->accessibleDescription());
                EXPECT_EQ(text(iface, QAccessible::Name), control->accessibleDescription());
                break;
            default:
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AccessibilityTree,
                         ::testing::Values("Form1", "Form7", "Form2", "Form3", "Form6"),
                         [](const auto& info) { return std::string(info.param); });

// One key on a bar and the value a screen reader then says.
struct BarKey {
    const char* bar;  // its accessible name
    Qt::Key key;
    const char* heard;
};

struct Route {
    const char* screen;
    const char* menuButton;  // its accessible name
    std::vector<BarKey> setUp;
    const char* timeBox;    // its accessible name
    const char* timeHeard;  // after 20 ticks
};

std::ostream& operator<<(std::ostream& out, const Route& r) {
    return out << r.screen;
}

class KeyboardAlone : public OnTheDesktop, public ::testing::WithParamInterface<Route> {
  protected:
    static QWidget* focused() { return QApplication::focusWidget(); }
    static QAccessibleInterface* focusedAccessible() {
        return focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
    }
    void press(Qt::Key key) {
        QWidget* to = focused() ? focused() : &window();
        QTest::keyClick(to, key);
        QApplication::processEvents();
    }
    // Tabs on until the control of that role and name has the focus, as a student does who listens
    // to each control in turn; fails after a round of the whole window.
    void tabTo(QAccessible::Role role, const std::string& name) {
        for (std::size_t i = 0; i <= 2 * screen().controls().size(); ++i) {
            QAccessibleInterface* now = focusedAccessible();
            if (now && now->role() == role && text(now, QAccessible::Name) == name) return;
            press(Qt::Key_Tab);
        }
        FAIL() << "Tab never reaches " << name;
    }
    void pressButton(const std::string& name) {
        tabTo(QAccessible::PushButton, name);
        press(Qt::Key_Space);
    }
    std::string pictureDescription() {
        return text(accessibleOf("Picture1"), QAccessible::Description);
    }
};

TEST_P(KeyboardAlone, SetsUpStartsFollowsAndStopsARunHearingEachValue) {
    const Route& route = GetParam();
    pressButton("Continuar");
    activate();
    pressButton(route.menuButton);
    activate();
    ASSERT_EQ(screen().name(), route.screen);

    for (const BarKey& step : route.setUp) {
        SCOPED_TRACE(step.heard);
        tabTo(QAccessible::ScrollBar, step.bar);
        press(step.key);
        EXPECT_EQ(text(focusedAccessible(), QAccessible::Description), step.heard);
        EXPECT_EQ(text(focusedAccessible(), QAccessible::Value), step.heard);
    }
    const std::string atRest = pictureDescription();

    pressButton("Iniciar Movimiento");
    auto& timer = screen().control<canvas::Timer>("Timer1");
    ASSERT_TRUE(timer.ticking()) << atRest;
    EXPECT_NE(pictureDescription(), atRest);
    // The program's own ticks; the first one that moves takes the focus to "Detener Movimiento".
    for (int i = 0; i < 20; ++i) timer.fire();
    QApplication::processEvents();

    tabTo(QAccessible::EditableText, route.timeBox);
    EXPECT_EQ(text(focusedAccessible(), QAccessible::Value), route.timeHeard);
    pressButton("Detener Movimiento");
    EXPECT_FALSE(timer.ticking());
    EXPECT_NE(pictureDescription().find("detuv"), std::string::npos) << pictureDescription();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, KeyboardAlone,
    ::testing::Values(Route{"Form2",
                            "Plano Inclinado",
                            {{"Ángulo de Inclinación", Qt::Key_Right, "1 grado"},
                             {"Ángulo de Inclinación", Qt::Key_End, "90 grados"},
                             {"Ángulo de Inclinación", Qt::Key_PageUp, "85 grados"},
                             {"Coeficiente de Fricción", Qt::Key_PageDown, "0,05"},
                             {"Coeficiente de Fricción", Qt::Key_Right, "0,06"}},
                            "Tiempo de Deslizamiento",
                            "0,20"},
                      Route{"Form3",
                            "Plano Horizontal",
                            {{"Masa del Bloque 1", Qt::Key_Left, "49 kg"},
                             {"Coeficiente de fricción", Qt::Key_Right, "0,01"},
                             {"Masa del Bloque 2", Qt::Key_PageDown, "55 kg"}},
                            "Tiempo de Simulación",
                            "0,200"},
                      Route{"Form6",
                            "Máquina de Atwood",
                            {{"Masa 1", Qt::Key_Home, "0 kg"},
                             {"Masa 1", Qt::Key_Right, "1 kg"},
                             {"Masa 2", Qt::Key_PageUp, "45 kg"}},
                            "Tiempo de Simulación",
                            "0,200"}),
    [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
