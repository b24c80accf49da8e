// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>
#include <string>

#include "canvas/caption.h"
#include "canvas/faces.h"
#include "canvas/qt/look.h"
#include "canvas/qt/qt_host.h"
#include "canvas/qt/screen_window.h"
#include "canvas/qt/scroll_bar_widget.h"
#include "canvas/screen.h"
#include "shell/navigation.h"

namespace {

// A small screen laid out like a simulation: a bar and its box, then three buttons.
class SampleScreen final : public canvas::Screen {
  public:
    // Positions and sizes are in twips, 15 to a pixel, so the bar's box of 1215 x 375 comes to 81
    // x 25 pixels.
    SampleScreen() : Screen("Form9", "Prueba.") {
        Label1.place({360, 360, 1575, 495});
        Label1.setCaption("Ángulo de Inclinación");
        HScroll1.place({2280, 360, 1215, 375});
        // The range is 0 to 90, the small step 1, the large step 5 and the start value 10; the
        // values the tests expect are counted from that 10. onChange is still unset here, so the
        // start value leaves no entry in changes.
        HScroll1.configure(0, 90, 1, 5, 10);
        HScroll1.setAccessibleName("Ángulo de Inclinación");
        // The value is read back from the model while the Change is being raised, so the list
        // records the order of the changes as well as their number.
        HScroll1.onChange = [this] { changes.push_back(HScroll1.Value()); };
        Text1.place({3960, 360, 1215, 375});
        Text1.setAccessibleName("Ángulo de Inclinación");
        Command1.place({600, 4440, 2655, 615});
        Command1.setCaption("Iniciar Movimiento");
        Command3.place({600, 5400, 2655, 615});
        Command3.setCaption("Detener Movimiento");
        Command3.setEnabled(false);
        Command2.place({600, 6360, 2655, 615});
        Command2.setCaption("Regresar");
        // Like the first tick of a run: disable the start first, enable the stop after.
        Command1.onClick = [this] {
            // Until the next line has run, Command2 is the one button still enabled. A focus moved
            // on at this moment could land there, and the focus test below expects it on Command3.
            Command1.setEnabled(false);
            Command3.setEnabled(true);
        };
        // The controls are added in the order they stand on the screen: Command3 at 5400 comes
        // before Command2 at 6360, although its name sorts after it.
        addControls(Label1, HScroll1, Text1, Command1, Command3, Command2, Timer1);
    }
    canvas::Label Label1{"Label1"};
    canvas::HScrollBar HScroll1{"HScroll1"};
    canvas::TextBox Text1{"Text1"};
    canvas::CommandButton Command1{"Command1"};
    canvas::CommandButton Command3{"Command3"};
    canvas::CommandButton Command2{"Command2"};
    canvas::Timer Timer1{"Timer1"};
    std::vector<int> changes;
};

// Googletest builds a new fixture object for each test, so every test starts from a fresh screen
// with the bar at 10 and no recorded changes.
class Binding : public ::testing::Test {
  protected:
    void SetUp() override {
        host.prepare(screen);
        host.show(screen, nullptr);
        window = host.window(screen);
        // Qt gives keyboard focus to widgets of the active window, and QApplication::focusWidget()
        // is null without one, so the key and focus tests depend on this. Processing events
        // afterwards delivers what showing and activating have queued.
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        bar = qobject_cast<QScrollBar*>(window->widgetFor("HScroll1"));
        // A fatal failure in SetUp skips the test body, so the tests can use bar without checking
        // it again.
        ASSERT_NE(bar, nullptr);
    }
    // The host lets go of the screen while both still exist; window and bar must not be used after
    // this.
    void TearDown() override { host.forget(screen); }

    // Members are destroyed in reverse order, so declaring the screen before the host keeps it
    // alive for as long as the host may refer to it.
    SampleScreen screen;
    canvas::qt::QtScreenHost host;
    // Borrowed pointers, set in SetUp and not deleted by the fixture.
    canvas::qt::ScreenWindow* window = nullptr;
    QScrollBar* bar = nullptr;
};

// From 10 the keys give 11, 16, 15, 10 and 90, the second End gives nothing, and Home gives 0. The
// wheel then adds 1 and 0, which makes eight entries for nine inputs.
TEST_F(Binding, ScrollBarKeysAndWheelStepLikeTheMouseAndRaiseChange) {
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_PageDown);
    QTest::keyClick(bar, Qt::Key_Left);
    QTest::keyClick(bar, Qt::Key_PageUp);
    QTest::keyClick(bar, Qt::Key_End);
    QTest::keyClick(bar, Qt::Key_End);  // already at Max: no Change
    QTest::keyClick(bar, Qt::Key_Home);
    // Qt reports 120 units of angle for one notch of a usual wheel, negative when turned towards
    // the user. One notch must count as one small step, from 0 to 1. The pixel delta is left
    // empty, so the angle is the sole measure.
    QWheelEvent down(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &down);
    // Two notches up from 1 would pass the minimum. The value stops at 0, and the whole movement
    // adds one entry to the list.
    QWheelEvent up(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &up);
    EXPECT_EQ(screen.changes, (std::vector<int>{11, 16, 15, 10, 90, 0, 1, 0}));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(Binding, DraggingTheThumbRaisesOneChangeOnRelease) {
    // Pressing and releasing the slider by these calls stands for the mouse, so the test needs no
    // pixel position of the thumb. The four positions on the way stay unreported, and the release
    // reports just the last, 41.
    bar->setSliderDown(true);
    for (int position : {12, 20, 35, 41}) bar->setSliderPosition(position);
    EXPECT_TRUE(screen.changes.empty());
    bar->setSliderDown(false);
    EXPECT_EQ(screen.changes, (std::vector<int>{41}));
}

TEST_F(Binding, ArrowClickRaisesChangeAndADisabledBarDoesNothing) {
    // triggerAction asks for the step itself, without a mouse position: 10 goes to 11 by the small
    // step and to 16 by the large one.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(screen.changes, (std::vector<int>{11, 16}));
    screen.HScroll1.setEnabled(false);
    EXPECT_FALSE(bar->isEnabled());
    screen.HScroll1.setValue(30);  // the program may still set it
    EXPECT_EQ(bar->value(), 30);
}

// A style like those of some desktops: the thumb jumps to the point clicked on the track, with
// the left button and with the middle one.
class JumpingStyle final : public QProxyStyle {
  public:
    // QProxyStyle takes ownership of the style it is given, and answers from it whatever is not
    // overridden here.
    JumpingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // These two hints ask whether a click on the track moves the thumb to the clicked point.
        // Answering 1 to both sets up the behaviour that the bar has to override; other hints keep
        // Fusion's answers.
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition ||
            hint == SH_ScrollBar_MiddleClickAbsolutePosition) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

TEST(ScrollBarTrack, AClickStepsByTheLargeChangeUnderEveryStyle) {
    // The style belongs to the whole application, so its name is kept to put it back after the
    // loop, for the tests that run later.
    const QString original = QApplication::style()->name();
    for (const char* styleName : {"Fusion", "Windows", "jumping"}) {
        SCOPED_TRACE(styleName);
        // The desktop's style is in place before the program starts.
        if (std::string(styleName) == "jumping") {
            // QApplication takes ownership of the style object, so nothing here deletes it.
            QApplication::setStyle(new JumpingStyle);
        } else {
            QApplication::setStyle(styleName);
        }
        // This is called anew after every setStyle, including the restoring one at the end,
        // because a new style replaces whatever was installed over the old one.
        canvas::qt::drawScrollBarsFromTheCore();
        // A new screen for each style starts again at 10 with an empty list, so the same expected
        // values hold in every round.
        SampleScreen screen;
        canvas::qt::QtScreenHost host;
        host.prepare(screen);
        host.show(screen, nullptr);
        QApplication::processEvents();
        auto* bar = qobject_cast<QScrollBar*>(host.window(screen)->widgetFor("HScroll1"));
        ASSERT_NE(bar, nullptr);
        // The value is 10 of 0..90: three quarters of the way along is track right of the thumb.
        const QPoint rightOfThumb(bar->width() * 3 / 4, bar->height() / 2);
        // The left click goes one large step from 10 to 15 instead of jumping towards the clicked
        // point. The middle click at the same spot adds nothing, so the list holds one entry.
        QTest::mouseClick(bar, Qt::LeftButton, {}, rightOfThumb);
        QTest::mouseClick(bar, Qt::MiddleButton, {}, rightOfThumb);
        EXPECT_EQ(screen.changes, (std::vector<int>{15}));
        // The program's own change is recorded too, hence the 80 in the second list. It also moves
        // the thumb to the right, which leaves track under the point a quarter of the way along;
        // the left click there gives 80 - 5 = 75.
        screen.HScroll1.setValue(80);
        const QPoint leftOfThumb(bar->width() / 4, bar->height() / 2);
        QTest::mouseClick(bar, Qt::LeftButton, {}, leftOfThumb);
        QTest::mouseClick(bar, Qt::MiddleButton, {}, leftOfThumb);
        EXPECT_EQ(screen.changes, (std::vector<int>{15, 80, 75}));
        EXPECT_EQ(bar->value(), 75);
        host.forget(screen);
    }
    QApplication::setStyle(original);
    canvas::qt::drawScrollBarsFromTheCore();
}

// The checks follow the model's setters directly, with no events processed in between, so a change
// must reach the widget within the call that makes it.
TEST_F(Binding, ProgramChangesShowOnTheWidgets) {
    screen.Text1.setText("4,90");
    auto* edit = qobject_cast<QLineEdit*>(window->widgetFor("Text1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "4,90");
    screen.Command1.setEnabled(false);
    EXPECT_FALSE(window->widgetFor("Command1")->isEnabled());
    // The bar and the text box have no caption and show the name the screen set for them. Command2
    // was given none, and its caption serves instead.
    EXPECT_EQ(bar->accessibleName(), "Ángulo de Inclinación");
    EXPECT_EQ(edit->accessibleName(), "Ángulo de Inclinación");
    EXPECT_EQ(window->widgetFor("Command2")->accessibleName(), "Regresar");
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(Binding, NoTextBoxTakesTheFocusWhenTheScreenOpens) {
    // qobject_cast gives null for a null pointer as well as for another type of widget, so having
    // no focus at all also passes.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    host.hide(screen);
    // Qt remembers a focus set in a hidden window and would hand it over at the next show. Opening
    // the screen again must therefore clear it from the text box.
    window->widgetFor("Text1")->setFocus();
    host.show(screen, nullptr);
    QApplication::processEvents();
    // The window is asked here, not the application: it names its focus widget even while it is
    // not active.
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->focusWidget()), nullptr);
}

TEST_F(Binding, TabGoesThroughTheControlsInReadingOrder) {
    // Starting from the window itself makes the first Tab land on the first control of the order.
    window->setFocus();
    std::vector<QString> order;
    // Four controls can take the focus, so the fifth Tab shows the wrap from Command2 back to
    // HScroll1. Each key goes to the widget that has the focus at that moment, as typing would.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget()->objectName());
    }
    // Command3 is disabled and skipped.
    EXPECT_EQ(order,
              (std::vector<QString>{"HScroll1", "Text1", "Command1", "Command2", "HScroll1"}));
    // Going backwards from HScroll1 wraps the other way, to Command2, and skips Command3 nowhere
    // on the path.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Command2");
}

TEST_F(Binding, SpaceOnAFocusedStartPassesTheFocusToStopNotToReturn) {
    auto* start = qobject_cast<QPushButton*>(window->widgetFor("Command1"));
    start->setFocus();
    // A push button clicks on the release of Space, and keyClick sends both press and release. The
    // click handler disables the button that holds the focus, so the focus has to go somewhere
    // else.
    QTest::keyClick(start, Qt::Key_Space);
    // Work queued during the click has to run before the focus is looked at.
    QApplication::processEvents();
    EXPECT_FALSE(start->isEnabled());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Command3");
}

TEST_F(Binding, TimerRunsOnlyWhileEnabledWithAnInterval) {
    // The window holds a QTimer as a child, under the control's name.
    auto* timer = window->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    // Setting an interval is enough to start it, since the control is enabled from the beginning;
    // it was idle above because its interval was still 0.
    screen.Timer1.setInterval(100);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    // Qt's default coarse timers may be off by about 5 percent, or 5 ms in 100.
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    screen.Timer1.setEnabled(false);
    EXPECT_FALSE(timer->isActive());
    // The interval survives disabling, so enabling alone starts the timer again.
    screen.Timer1.setEnabled(true);
    EXPECT_TRUE(timer->isActive());
    // Quitting stops the Qt timer although the control is still enabled and has its interval.
    host.quit();
    EXPECT_FALSE(timer->isActive());
}

// In a dialog Qt lets Enter press the default button while the focus is elsewhere, and autoDefault
// lets a button take on that part when focused. Both must be off.
TEST_F(Binding, NoButtonIsADefaultButton) {
    for (const char* name : {"Command1", "Command2", "Command3"}) {
        auto* b = qobject_cast<QPushButton*>(window->widgetFor(name));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isDefault());
        EXPECT_FALSE(b->autoDefault());
    }
}

// Labels in 12 pt bold italic in a box of 975 x 255 twips (65 x 17 pixels), lower than a line of
// the substitute face, and a long caption in 9.75 pt bold that must wrap in its low box.
class CaptionScreen final : public canvas::Screen {
  public:
    CaptionScreen() : Screen("Form9", "Prueba.") {
        const canvas::FontSpec mass{.sizePt = 12, .bold = true, .italic = true};
        const canvas::FontSpec body{.sizePt = 9.75, .bold = true};
        Label1.place({360, 360, 975, 255});
        Label1.setCaption("Masa 1");
        Label1.setFont(mass);
        Label2.place({360, 1080, 975, 255});
        Label2.setCaption("Masa g");
        Label2.setFont(mass);
        Label3.place({360, 3360, 1575, 255});
        Label3.setCaption("Distancia Recorrida");
        Label3.setFont(body);
        addControls(Label1, Label2, Label3);
    }
    canvas::Label Label1{"Label1"};
    canvas::Label Label2{"Label2"};
    canvas::Label Label3{"Label3"};
};

// Whether a pixel of a caption drawn on a transparent image counts as ink: the outline covers at
// least half of it.
bool inked(QRgb pixel) {
    // Alpha measures coverage here because the image starts transparent and the caption is painted
    // in opaque black. On any other background this test would mean nothing.
    return qAlpha(pixel) >= 128;
}

// A caption laid out as `layout` and drawn as the widgets draw it, on a transparent image with
// `margin` pixels of room all round the control's box.
QImage drawnCaption(const canvas::CaptionLayout& layout, const canvas::FontSpec& font, QSize box,
                    int margin) {
    // The margin is added on both sides, and the painter is moved by it, so the layout's (0, 0)
    // falls on the box's corner. Ink that leaves the box, even at negative coordinates, still
    // lands on the image and can be counted.
    QImage image(box + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(margin, margin);
    canvas::qt::paintCaption(painter, layout, font, Qt::black);
    return image;
}

// The rows of ink a caption laid out as `layout` puts below its box.
int inkRowsBelow(const canvas::CaptionLayout& layout, const canvas::FontSpec& font, QSize box) {
    // With the box's height as margin, a box 17 high occupies rows 17 to 33 of 51, and the scan
    // starts at 34. Ink further down than one more box height is off the image and not counted.
    const QImage image = drawnCaption(layout, font, box, box.height());
    int rows = 0;
    for (int y = 2 * box.height(); y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (inked(image.pixel(x, y))) {
                ++rows;
                // A row counts once, however many of its pixels are inked.
                break;
            }
        }
    }
    return rows;
}

TEST(CaptionFit, ACaptionShrinksOnlyWhenItsInkWouldBeCut) {
    struct Case {
        const char* label;
        bool shrinks;
    };
    CaptionScreen screen;
    canvas::qt::QtScreenHost host;
    // Preparing the screen is enough to create its widgets; the window is not shown in this test.
    host.prepare(screen);
    for (const Case& c : {Case{"Label1", false}, Case{"Label2", true}, Case{"Label3", true}}) {
        SCOPED_TRACE(c.label);
        auto* label = qobject_cast<QLabel*>(host.window(screen)->widgetFor(c.label));
        ASSERT_NE(label, nullptr);
        const canvas::Label& model = screen.control<canvas::Label>(c.label);
        const int designedPx = canvas::textPixelSize(model.font().sizePt);
        const QSize box = label->size();
        // This layout is forced to the designed size, whether it fits or not, to show what would
        // be cut. The next one lets fitCaption choose the size.
        const canvas::CaptionLayout designed =
            canvas::layOutCaption(model.Caption(), model.font(), designedPx,
                                  {box.width(), box.height()}, canvas::CaptionPlacement::Label);
        const canvas::CaptionLayout chosen = canvas::fitCaption(model);
        // Ink past the box at the designed size, and none at the size chosen.
        EXPECT_EQ(inkRowsBelow(designed, model.font(), box) > 0, c.shrinks);
        EXPECT_EQ(inkRowsBelow(chosen, model.font(), box), 0);
        // The widget must have taken the size that the core chose, not merely one that fits.
        EXPECT_EQ(label->font().pixelSize(), chosen.sizePx);
        EXPECT_EQ(chosen.sizePx < designedPx, c.shrinks);
    }
    host.forget(screen);
}

// Every label and button of every screen, with its model.
template <typename Visit>
void forEveryCaption(Visit visit) {
    // Each screen is destroyed before the next is made, so a visitor must not keep references to
    // it or to its controls. An ASSERT inside a visitor leaves that one visit, and the loop goes
    // on.
    for (const char* name : {"Form1", "Form7", "Form2", "Form3", "Form6"}) {
        std::unique_ptr<canvas::Screen> screen = shell::makeProgramScreen(name);
        for (canvas::Control* control : screen->controls()) {
            const canvas::ShownCaption shown = canvas::shownCaption(*control);
            if (!shown.text) continue;
            SCOPED_TRACE(std::string(name) + " " + control->name());
            visit(*screen, *control, shown);
        }
    }
}

// The pixels of `image` inked outside `room`, a rectangle `margin` pixels in.
int inkedOutside(const QImage& image, const canvas::CaptionBox& room, int margin,
                 bool (*counts)(QRgb)) {
    // QRect takes a width and a height, so the room's right and bottom edges are exclusive: a room
    // from 8 to 121 with a margin of 40 covers columns 48 to 160.
    const QRect inside(margin + static_cast<int>(room.left), margin + static_cast<int>(room.top),
                       static_cast<int>(room.right - room.left),
                       static_cast<int>(room.bottom - room.top));
    int pixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inside.contains(x, y) && counts(image.pixel(x, y))) ++pixels;
        }
    }
    return pixels;
}

TEST(CaptionFit, EveryCaptionsInkStaysInsideItsRoomAndNoneShrinksThatFits) {
    constexpr int kMargin = 40;
    forEveryCaption([](canvas::Screen&, canvas::Control& control,
                       const canvas::ShownCaption& shown) {
        const canvas::CaptionLayout layout = canvas::fitCaption(control);
        const QSize box(shown.box.width, shown.box.height);
        const QImage fitted = drawnCaption(layout, control.font(), box, kMargin);
        // The chosen size may leave faint edge pixels outside, since those under half coverage do
        // not count. The larger sizes below are held to a stricter measure, where any trace of ink
        // counts.
        EXPECT_EQ(inkedOutside(fitted, layout.room, kMargin, inked), 0);
        // At every larger size some ink falls outside.
        for (int size = canvas::textPixelSize(control.font().sizePt); size > layout.sizePx;
             --size) {
            // Sizes are tried from the designed one down to one above the chosen: designed 16 and
            // chosen 15 means a single check at 16. A caption that kept its size skips the loop.
            const canvas::CaptionLayout larger = canvas::layOutCaption(
                *shown.text, control.font(), size, shown.box, shown.placement);
            const QImage drawn = drawnCaption(larger, control.font(), box, kMargin);
            EXPECT_GT(
                inkedOutside(drawn, larger.room, kMargin, [](QRgb p) { return qAlpha(p) > 0; }), 0)
                << size;
        }
    });
}

// The box of the pixels where two pictures of a widget differ.
QRect differing(const QImage& a, const QImage& b) {
    // The rectangle starts null and grows by each differing pixel; it stays null when the pictures
    // are equal. Both images must have the same size, as the loops follow the first.
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The window's picture of a control's box and `reach` pixels round it, as the window shows it:
// the window draws its labels' ink itself.
QImage pictureAround(QWidget& window, const QWidget& widget, int reach) {
    const QRect area = widget.geometry().adjusted(-reach, -reach, reach, reach);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    window.render(&image, QPoint(), QRegion(area));
    return image;
}

// The casts are unchecked, and anything that is not a Label is taken for a CommandButton, so
// callers must pass one of these two.
void setCaption(canvas::Control& control, std::string caption) {
    if (control.kind() == canvas::ControlKind::Label) {
        static_cast<canvas::Label&>(control).setCaption(std::move(caption));
    } else {
        static_cast<canvas::CommandButton&>(control).setCaption(std::move(caption));
    }
}

TEST(CaptionFit, TheWindowShowsEveryCaptionsInkWholeWhereTheCoreLaysItOut) {
    // Pixels round the box where ink is looked for.
    constexpr int kReach = 8;
    // The least coverage, out of 255, that a pixel of the outlines must show: less may round to
    // the background's own colour.
    constexpr int kSeenAlpha = 4;
    canvas::qt::QtScreenHost host;
    forEveryCaption([&host](canvas::Screen& screen, canvas::Control& control,
                            const canvas::ShownCaption& shown) {
        host.prepare(screen);
        canvas::qt::ScreenWindow& window = *host.window(screen);
        QWidget* widget = window.widgetFor(control.name());
        ASSERT_NE(widget, nullptr);
        const canvas::CaptionLayout layout = canvas::fitCaption(control);
        const std::string caption = *shown.text;
        EXPECT_EQ(widget->font().pixelSize(), layout.sizePx);
        EXPECT_EQ(widget->font().family(), canvas::qt::bundledFamily());
        EXPECT_EQ(widget->size(), QSize(shown.box.width, shown.box.height));
        const QImage with = pictureAround(window, *widget, kReach);
        setCaption(control, "");
        const QImage without = pictureAround(window, *widget, kReach);
        setCaption(control, caption);
        // What the caption adds to the window's picture lies where the core puts its ink, to
        // within the pixel that antialiasing touches.
        const QRect ink = differing(with, without).translated(-kReach, -kReach);
        const canvas::CaptionBox& core = layout.ink;
        EXPECT_NEAR(ink.left(), std::floor(core.left), 1);
        EXPECT_NEAR(ink.right() + 1, std::ceil(core.right), 1);
        EXPECT_NEAR(ink.top(), std::floor(core.top), 1);
        EXPECT_NEAR(ink.bottom() + 1, std::ceil(core.bottom), 1);
        // And all of it shows: every pixel that the caption's outlines cover, drawn where
        // nothing clips them, the box's edges included.
        const QImage unclipped =
            drawnCaption(layout, control.font(), QSize(shown.box.width, shown.box.height), kReach);
        int lost = 0;
        for (int y = 0; y < unclipped.height(); ++y) {
            for (int x = 0; x < unclipped.width(); ++x) {
                if (qAlpha(unclipped.pixel(x, y)) >= kSeenAlpha &&
                    with.pixel(x, y) == without.pixel(x, y)) {
                    ++lost;
                }
            }
        }
        EXPECT_EQ(lost, 0) << "pixels of ink not shown";
        host.forget(screen);
    });
}

TEST(BundledFaces, QtDrawsWithTheBundledFilesAtTheirOwnAdvances) {
    struct Case {
        canvas::FontSpec font;
        const char* style;
    };
    for (const Case& c : {Case{{}, "Book"}, Case{{.bold = true}, "Bold"},
                          Case{{.bold = true, .italic = true}, "Bold Oblique"}}) {
        SCOPED_TRACE(c.style);
        const canvas::FaceMetrics* face = canvas::bundledFaceFor(c.font);
        ASSERT_NE(face, nullptr);
        for (int sizePx : {9, 13, 35}) {
            const QFont font = canvas::qt::fontFor(c.font, sizePx);
            const QFontInfo info(font);
            EXPECT_EQ(info.family(), canvas::qt::bundledFamily());
            EXPECT_EQ(info.styleName(), c.style);
            EXPECT_EQ(info.pixelSize(), sizePx);
            // Qt keeps each advance to a 64th of a pixel.
            const QFontMetricsF metrics(font);
            // Code points without a glyph in the face, such as control characters, are skipped
            // below.
            for (char32_t cp = 0; cp < 256; ++cp) {
                const canvas::GlyphMetrics* glyph = canvas::glyphOf(*face, cp);
                if (!glyph) continue;
                // Advances are in the font's own units: 1024 of 2048 units at 13 pixels make 6.5
                // pixels. The cast comes first so that the division keeps its fraction.
                const double expected =
                    static_cast<double>(glyph->advance) * sizePx / face->unitsPerEm;
                EXPECT_NEAR(metrics.horizontalAdvance(QChar(static_cast<char16_t>(cp))), expected,
                            1.0 / 64)
                    << sizePx << " U+" << std::hex << static_cast<unsigned>(cp);
            }
        }
    }
}

}  // namespace

namespace {

// The locale is passed in, so the result does not depend on the settings of the machine running
// the test. German and C swap the two separators, which would expose a mix-up between them.
TEST(NumberLocaleOfQt, TakesTheSeparatorsOfTheUsersLocale) {
    const canvas::NumberLocale german = canvas::qt::numberLocaleOf(QLocale(QLocale::German));
    EXPECT_EQ(german.decimalSeparator, ",");
    EXPECT_EQ(german.groupSeparator, ".");
    const canvas::NumberLocale c = canvas::qt::numberLocaleOf(QLocale::c());
    EXPECT_EQ(c.decimalSeparator, ".");
    EXPECT_EQ(c.groupSeparator, ",");
    const canvas::NumberLocale spanish =
        canvas::qt::numberLocaleOf(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(spanish.decimalSeparator, ",");
}

// The program's look installs Qt's own translations: a save dialog beside the Spanish screens
// says "Guardar" and "Cancelar", and its own labels are Spanish too.
TEST(QtsOwnTexts, AreSpanishWhateverTheLocale) {
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Guardar"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << labels.join(" | ").toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Ver en:"))) << labels.join(" | ").toStdString();
}

}  // namespace
