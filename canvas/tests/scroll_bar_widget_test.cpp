// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's scroll bar follows the core's rules (canvas/scroll_bar.h) under each style: the
// parts where the core puts them, drags, held arrows and tracks, the wheel and the focus mark,
// driven by mouse, wheel and timer events as Qt delivers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "canvas/qt/qt_host.h"
#include "canvas/qt/scroll_bar_widget.h"
#include "canvas/screen.h"

namespace {

// The inclined plane's angle bar, 81 x 25 pixels for 0..90, and a box after it for the focus.
class BarScreen final : public canvas::Screen {
  public:
    BarScreen() : Screen("Form9", "Prueba.") {
        HScroll1.place({2280, 360, 1215, 375});
        HScroll1.configure(0, 90, 1, 5, 0);
        HScroll1.onChange = [this] { changes.push_back(HScroll1.Value()); };
        Text1.place({3960, 360, 1215, 375});
        addControls(HScroll1, Text1);
    }
    canvas::HScrollBar HScroll1{"HScroll1"};
    canvas::TextBox Text1{"Text1"};
    std::vector<int> changes;
};

class DesktopBar : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        original = QApplication::style()->name();
        QApplication::setStyle(GetParam());
        canvas::qt::drawScrollBarsFromTheCore();
        host.prepare(screen);
        host.show(screen, nullptr);
        QApplication::setActiveWindow(host.window(screen));
        QApplication::processEvents();
        bar =
            dynamic_cast<canvas::qt::ScrollBarWidget*>(host.window(screen)->widgetFor("HScroll1"));
        ASSERT_NE(bar, nullptr);
        repeat = bar->findChild<QTimer*>();
        ASSERT_NE(repeat, nullptr);
    }
    void TearDown() override {
        host.forget(screen);
        QApplication::setStyle(original);
        canvas::qt::drawScrollBarsFromTheCore();
    }

    void send(QEvent::Type type, QPoint at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(bar->mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }
    void press(QPoint at) { send(QEvent::MouseButtonPress, at); }
    void moveTo(QPoint at) { send(QEvent::MouseMove, at); }
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at); }
    // The repeat timer times out, as the event loop would make it.
    void fireRepeat() {
        ASSERT_TRUE(repeat->isActive());
        QTimerEvent timeout(repeat->timerId());
        QCoreApplication::sendEvent(repeat, &timeout);
    }
    void wheel(QPoint pixels, QPoint eighths) {
        QWheelEvent event(QPointF(5, 5), QPointF(bar->mapToGlobal(QPoint(5, 5))), pixels, eighths,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &event);
    }
    QRect styleRect(QStyle::SubControl part) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    }
    QImage picture() {
        QImage image(bar->size(), QImage::Format_RGB32);
        bar->render(&image);
        return image;
    }

    QString original;
    BarScreen screen;
    canvas::qt::QtScreenHost host;
    canvas::qt::ScrollBarWidget* bar = nullptr;
    QTimer* repeat = nullptr;
};

TEST_P(DesktopBar, TheStyleDrawsEveryPartWhereTheCorePutsIt) {
    for (int value : {0, 11, 45, 90}) {
        SCOPED_TRACE(value);
        screen.HScroll1.setValue(value);
        const canvas::BarLayout core = canvas::layOutBar(81, 25, 0, 90, 5, value);
        EXPECT_EQ(styleRect(QStyle::SC_ScrollBarSubLine), QRect(0, 0, 14, 25));
        EXPECT_EQ(styleRect(QStyle::SC_ScrollBarAddLine), QRect(67, 0, 14, 25));
        EXPECT_EQ(styleRect(QStyle::SC_ScrollBarGroove), QRect(14, 0, 53, 25));
        EXPECT_EQ(styleRect(QStyle::SC_ScrollBarSlider), QRect(core.thumbLeft, 0, 26, 25));
        QStyleOptionSlider option;
        option.initFrom(bar);
        EXPECT_EQ(bar->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option,
                                                      QPoint(core.thumbLeft, 12), bar),
                  QStyle::SC_ScrollBarSlider);
    }
    // The thumb one pixel further right changes the columns of the core's thumb, over 14..40,
    // from its first to its last, to within the outline a style shares with the arrows: the
    // picture too follows the core, not the style's own geometry.
    screen.HScroll1.setValue(0);
    const QImage before = picture();
    screen.HScroll1.setValue(3);
    const QImage after = picture();
    int first = after.width(), last = -1;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y)) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    EXPECT_NEAR(first, 14, 1);
    EXPECT_NEAR(last, 40, 1);
}

TEST_P(DesktopBar, ADragOfEachPixelGivesTheCoresValueOnceOnRelease) {
    struct Case {
        int distance, value;
    };
    for (const Case& c : {Case{1, 3}, Case{2, 7}, Case{3, 10}, Case{4, 13}, Case{5, 17},
                          Case{6, 20}, Case{20, 67}, Case{-3, 0}}) {
        SCOPED_TRACE(c.distance);
        screen.HScroll1.setValue(c.distance < 0 ? 6 : 0);
        screen.changes.clear();
        const QPoint grip(bar->partRect(QStyle::SC_ScrollBarSlider).center());
        press(grip);
        moveTo(grip + QPoint(c.distance, 9));
        // The thumb follows the pointer; the value waits for the release.
        EXPECT_EQ(bar->partRect(QStyle::SC_ScrollBarSlider).left(),
                  canvas::draggedThumbLeft(
                      canvas::layOutBar(81, 25, 0, 90, 5, c.distance < 0 ? 6 : 0), c.distance));
        EXPECT_TRUE(screen.changes.empty());
        release(grip + QPoint(c.distance, 9));
        EXPECT_EQ(screen.HScroll1.Value(), c.value);
        EXPECT_EQ(screen.changes, (std::vector<int>{c.value}));
        EXPECT_EQ(bar->value(), c.value);
    }
}

TEST_P(DesktopBar, AHeldArrowRepeatsOnlyWhileThePointerIsOverIt) {
    const QPoint arrow(74, 12);
    press(arrow);
    EXPECT_EQ(screen.changes, (std::vector<int>{1}));
    EXPECT_EQ(repeat->interval(), canvas::kBarFirstRepeatMs);
    fireRepeat();
    EXPECT_EQ(repeat->interval(), canvas::kBarRepeatMs);
    EXPECT_EQ(screen.changes, (std::vector<int>{1, 2}));
    // Away from the arrow the repeats step nothing; back over it they go on.
    moveTo(QPoint(74, 40));
    fireRepeat();
    moveTo(QPoint(50, 12));
    fireRepeat();
    EXPECT_EQ(screen.changes, (std::vector<int>{1, 2}));
    moveTo(QPoint(70, 3));
    fireRepeat();
    fireRepeat();
    EXPECT_EQ(screen.changes, (std::vector<int>{1, 2, 3, 4}));
    release(QPoint(70, 3));
    EXPECT_FALSE(repeat->isActive());
}

TEST_P(DesktopBar, AHeldTrackPagesUntilTheThumbReachesThePointer) {
    press(QPoint(60, 12));
    for (int i = 0; i < 30; ++i) fireRepeat();
    EXPECT_EQ(screen.changes,
              (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70}));
    EXPECT_TRUE(bar->partRect(QStyle::SC_ScrollBarSlider).contains(60, 12));
    // Moved on past the thumb, the pointer draws it on again.
    moveTo(QPoint(64, 12));
    fireRepeat();
    EXPECT_EQ(screen.HScroll1.Value(), 75);
    release(QPoint(64, 12));
    EXPECT_FALSE(repeat->isActive());
}

TEST_P(DesktopBar, DisablingTheBarEndsAHeldPress) {
    press(QPoint(3, 12));
    EXPECT_TRUE(repeat->isActive());
    screen.HScroll1.setEnabled(false);
    EXPECT_FALSE(repeat->isActive());
}

TEST_P(DesktopBar, EveryNotchIsOneStepAndFinerTurnsAddUp) {
    wheel({}, QPoint(0, -120));
    EXPECT_EQ(screen.changes, (std::vector<int>{1}));
    // A touchpad's finer turns, in eighths of a degree, and in pixels where Qt gives only those.
    for (int i = 0; i < 3; ++i) wheel({}, QPoint(0, -40));
    EXPECT_EQ(screen.changes, (std::vector<int>{1, 2}));
    for (int i = 0; i < 4; ++i) wheel(QPoint(0, -25), {});
    EXPECT_EQ(screen.changes, (std::vector<int>{1, 2, 3}));
    // A notch where Qt gives only pixels is one step, whatever its size.
    wheel(QPoint(0, -86), {});
    wheel(QPoint(0, -150), {});
    EXPECT_EQ(screen.changes, (std::vector<int>{1, 2, 3, 4, 5}));
    wheel({}, QPoint(0, 240));
    EXPECT_EQ(screen.changes, (std::vector<int>{1, 2, 3, 4, 5, 4, 3}));
}

TEST_P(DesktopBar, AFocusedBarShowsARingOfTheHighlightInsideItsEdge) {
    const QImage unfocused = picture();
    host.window(screen)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    const QImage focused = picture();
    const QRect inside = bar->rect().adjusted(2, 2, -2, -2);
    const QRgb highlight = bar->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int ring = 0, changed = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const bool differs = focused.pixel(x, y) != unfocused.pixel(x, y);
            if (inside.contains(x, y)) {
                EXPECT_FALSE(differs) << x << "," << y;
                continue;
            }
            ++ring;
            if (differs) ++changed;
            EXPECT_EQ(focused.pixel(x, y), highlight) << x << "," << y;
        }
    }
    // Where the bar already had the highlight's colour the ring changes nothing.
    EXPECT_GT(changed, ring * 9 / 10);
    bar->clearFocus();
    EXPECT_EQ(picture(), unfocused);
}

INSTANTIATE_TEST_SUITE_P(Styles, DesktopBar, ::testing::Values("Fusion", "Windows"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
