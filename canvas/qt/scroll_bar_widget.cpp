// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/scroll_bar_widget.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QApplication>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

namespace canvas::qt {

namespace {

// The width of the focus mark, device-independent pixels: the web page's outline.
constexpr int kFocusRingPx = 2;

QStyle::SubControl subControlOf(BarPart part) {
    switch (part) {
        case BarPart::LeftArrow:
            return QStyle::SC_ScrollBarSubLine;
        case BarPart::LeftTrack:
            return QStyle::SC_ScrollBarSubPage;
        case BarPart::Thumb:
            return QStyle::SC_ScrollBarSlider;
        case BarPart::RightTrack:
            return QStyle::SC_ScrollBarAddPage;
        case BarPart::RightArrow:
            return QStyle::SC_ScrollBarAddLine;
        case BarPart::None:
            break;
    }
    return QStyle::SC_None;
}

// The application's style, asking our bars where their parts are instead of working it out.
class CoreBarStyle final : public QProxyStyle {
  public:
    // Takes over `base`, as the application's style it replaces.
    explicit CoreBarStyle(QStyle* base) : QProxyStyle(base) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (const ScrollBarWidget* bar = ours(control, widget)) {
            return bar->partRect(part).translated(option->rect.topLeft());
        }
        return QProxyStyle::subControlRect(control, option, part, widget);
    }

    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& point, const QWidget* widget) const override {
        if (const ScrollBarWidget* bar = ours(control, widget)) {
            return bar->partAt(point - option->rect.topLeft());
        }
        return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    }

  private:
    static const ScrollBarWidget* ours(ComplexControl control, const QWidget* widget) {
        return control == CC_ScrollBar ? dynamic_cast<const ScrollBarWidget*>(widget) : nullptr;
    }
};

}  // namespace

ScrollBarWidget::ScrollBarWidget(HScrollBar& model, std::function<bool()> accepting,
                                 QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent),
      model_(model),
      accepting_(std::move(accepting)),
      repeat_(new QTimer(this)) {
    // A drag raises one Change, on release.
    setTracking(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QScrollBar::valueChanged, this, [this](int value) {
        if (accepting_()) model_.userSetValue(value);
        settle();
    });
    connect(repeat_, &QTimer::timeout, this, &ScrollBarWidget::repeatPress);
}

void ScrollBarWidget::showModel() {
    {
        const QSignalBlocker block(this);
        setRange(model_.Min(), model_.Max());
        setSingleStep(model_.SmallChange());
        setPageStep(model_.LargeChange());
        setValue(model_.Value());
    }
    setEnabled(model_.Enabled());
    update();
}

BarLayout ScrollBarWidget::barLayout() const {
    BarLayout bar = layOutBar(width(), height(), minimum(), maximum(), pageStep(), value());
    if (press_.dragging()) bar.thumbLeft = press_.dragThumbLeft();
    return bar;
}

QRect ScrollBarWidget::partRect(QStyle::SubControl part) const {
    const BarLayout bar = barLayout();
    const int thumbRight = bar.thumbLeft + bar.thumb;
    switch (part) {
        case QStyle::SC_ScrollBarSubLine:
            return {0, 0, bar.arrow, bar.height};
        case QStyle::SC_ScrollBarAddLine:
            return {bar.width - bar.arrow, 0, bar.arrow, bar.height};
        case QStyle::SC_ScrollBarSubPage:
            return {bar.arrow, 0, bar.thumbLeft - bar.arrow, bar.height};
        case QStyle::SC_ScrollBarAddPage:
            return {thumbRight, 0, bar.width - bar.arrow - thumbRight, bar.height};
        case QStyle::SC_ScrollBarSlider:
            return {bar.thumbLeft, 0, bar.thumb, bar.height};
        case QStyle::SC_ScrollBarGroove:
            return {bar.arrow, 0, bar.track, bar.height};
        default:
            return {};
    }
}

QStyle::SubControl ScrollBarWidget::partAt(const QPoint& point) const {
    return subControlOf(barPartAt(barLayout(), point.x(), point.y()));
}

bool ScrollBarWidget::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            hover_ = static_cast<QHoverEvent*>(event)->position().toPoint();
            update();
            break;
        case QEvent::HoverLeave:
            hover_.reset();
            update();
            break;
        default:
            break;
    }
    return QScrollBar::event(event);
}

void ScrollBarWidget::mousePressEvent(QMouseEvent* event) {
    // Only the primary button acts on a bar, as on the web page.
    if (event->button() != Qt::LeftButton || !accepting_() || press_.held() != BarPart::None) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint at = event->position().toPoint();
    takeStep(model_, press_.press(barLayout(), at.x(), at.y()));
    if (press_.repeats()) repeat_->start(kBarFirstRepeatMs);
    settle();
    update();
}

void ScrollBarWidget::mouseMoveEvent(QMouseEvent* event) {
    if (press_.held() == BarPart::None) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint at = event->position().toPoint();
    press_.moveTo(at.x(), at.y());
    update();
}

void ScrollBarWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || press_.held() == BarPart::None) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint at = event->position().toPoint();
    press_.moveTo(at.x(), at.y());
    repeat_->stop();
    if (const std::optional<int> dropped = press_.release(); dropped && accepting_()) {
        model_.userSetValue(*dropped);
    }
    settle();
    update();
}

void ScrollBarWidget::repeatPress() {
    // After the first repeat the rest follow at the shorter interval.
    if (repeat_->interval() != kBarRepeatMs) repeat_->start(kBarRepeatMs);
    if (!accepting_()) return;
    takeStep(model_, press_.repeat(barLayout()));
    settle();
}

void ScrollBarWidget::endPress() {
    repeat_->stop();
    press_.cancel();
    update();
}

// The keyboard steps the bar as its arrows and track do (canvas/scroll_bar.h), each through the
// model, so each raises Change.
void ScrollBarWidget::keyPressEvent(QKeyEvent* event) {
    if (!accepting_()) return;
    static const std::pair<int, BarKey> keys[] = {
        {Qt::Key_Right, BarKey::Right},       {Qt::Key_Left, BarKey::Left},
        {Qt::Key_PageDown, BarKey::PageDown}, {Qt::Key_PageUp, BarKey::PageUp},
        {Qt::Key_Home, BarKey::Home},         {Qt::Key_End, BarKey::End}};
    const auto* found = std::find_if(std::begin(keys), std::end(keys),
                                     [event](const auto& k) { return k.first == event->key(); });
    if (found == std::end(keys)) {
        event->ignore();
        return;
    }
    event->accept();
    takeKey(model_, found->second);
    settle();
}

// One notch is one small step; turning the wheel down moves the thumb right. Qt always gives the
// turn in eighths of a degree, finer on touchpads; an event with pixels alone counts those.
void ScrollBarWidget::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!accepting_()) return;
    const QPoint angle = event->angleDelta();
    const QPoint pixels = event->pixelDelta();
    int notches = 0;
    if (!angle.isNull()) {
        notches = wheel_.turn(-(angle.y() != 0 ? angle.y() : angle.x()), WheelUnit::Eighths);
    } else {
        notches = wheel_.turn(-(pixels.y() != 0 ? pixels.y() : pixels.x()), WheelUnit::Pixels);
    }
    for (; notches > 0; --notches) model_.userStepSmall(+1);
    for (; notches < 0; ++notches) model_.userStepSmall(-1);
    settle();
}

void ScrollBarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const BarLayout bar = barLayout();
    if (press_.held() != BarPart::None) {
        // The part held looks pressed while the pointer is over it, and the dragged thumb always.
        option.activeSubControls = subControlOf(press_.held());
        if (press_.dragging() || press_.overHeldPart(bar)) option.state |= QStyle::State_Sunken;
    } else if (hover_) {
        option.activeSubControls = subControlOf(barPartAt(bar, hover_->x(), hover_->y()));
    }
    // One focus mark under every style, drawn below; some styles would mark the thumb as well.
    const bool marked = option.state & QStyle::State_HasFocus;
    option.state &= ~QStyle::State_HasFocus;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    // Focused from the keyboard, as the style marks a button and the web page a bar: a ring of
    // the highlight colour, kFocusRingPx wide, just inside the bar's edge.
    if (marked && (option.state & QStyle::State_KeyboardFocusChange)) {
        const QRect outer = rect();
        const QRect inner =
            outer.adjusted(kFocusRingPx, kFocusRingPx, -kFocusRingPx, -kFocusRingPx);
        painter.setClipRegion(QRegion(outer).subtracted(inner));
        painter.fillRect(outer, palette().color(QPalette::Active, QPalette::Highlight));
    }
}

void ScrollBarWidget::changeEvent(QEvent* event) {
    // A disabled widget hears no release: a press it was holding ends here.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) endPress();
    QScrollBar::changeEvent(event);
}

void ScrollBarWidget::hideEvent(QHideEvent* event) {
    endPress();
    QScrollBar::hideEvent(event);
}

// The model may keep another value than the widget shows (disabled, or changed again by its
// handler); the widget follows the model.
void ScrollBarWidget::settle() {
    if (value() != model_.Value()) {
        const QSignalBlocker block(this);
        setValue(model_.Value());
    }
    update();
}

void drawScrollBarsFromTheCore() {
    QStyle* current = QApplication::style();
    if (dynamic_cast<CoreBarStyle*>(current)) return;
    // The wrapper adopts the current style, so that setting it keeps that one alive.
    QApplication::setStyle(new CoreBarStyle(current));
}

}  // namespace canvas::qt
