// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/screen_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QWheelEvent>

#include "canvas/caption.h"
#include "canvas/constants.h"
#include "canvas/device_pixels.h"
#include "canvas/qt/accessibility.h"
#include "canvas/qt/look.h"
#include "canvas/qt/picture_widget.h"

namespace canvas::qt {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Gives the focus, once the current event has been handled, to the next enabled control after
// `from` in reading order. A handler may enable that control only after disabling `from`, as a
// tick disables "Iniciar Movimiento" before it enables "Detener Movimiento".
void passFocusOn(QWidget* from) {
    QWidget* window = from->window();
    from->clearFocus();
    QTimer::singleShot(0, from, [from, window] {
        if (window->focusWidget() && window->focusWidget() != window) return;
        for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
            if (w->window() == window && w != window && w->isEnabled() && w->isVisible() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    });
}

// The keyboard and the wheel step the bar as its arrows and track do: Right and Left by the
// small change, Page Down and Page Up by the large change, Home and End to the ends, one wheel
// notch by the small change. Each goes through the model, so each raises Change.
class ScrollBarWidget final : public QScrollBar {
  public:
    ScrollBarWidget(HScrollBar& model, std::function<bool()> accepting, QWidget* parent)
        : QScrollBar(Qt::Horizontal, parent), model_(model), accepting_(std::move(accepting)) {
        // Dragging the thumb raises one Change, on release.
        setTracking(false);
        setContextMenuPolicy(Qt::NoContextMenu);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QScrollBar::valueChanged, this, [this](int value) {
            if (accepting_()) model_.userSetValue(value);
            settle();
        });
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!accepting_()) return;
        switch (event->key()) {
            case Qt::Key_Right:
                model_.userStepSmall(+1);
                break;
            case Qt::Key_Left:
                model_.userStepSmall(-1);
                break;
            case Qt::Key_PageDown:
                model_.userStepLarge(+1);
                break;
            case Qt::Key_PageUp:
                model_.userStepLarge(-1);
                break;
            case Qt::Key_Home:
                model_.userSetValue(model_.Min());
                break;
            case Qt::Key_End:
                model_.userSetValue(model_.Max());
                break;
            default:
                event->ignore();
                return;
        }
        event->accept();
        settle();
    }

    void wheelEvent(QWheelEvent* event) override {
        event->accept();
        if (!accepting_()) return;
        const QPoint delta = event->angleDelta();
        wheelEighths_ += delta.y() != 0 ? delta.y() : delta.x();
        // 120 eighths of a degree are one notch; turning the wheel down moves the thumb right.
        while (wheelEighths_ >= 120) {
            wheelEighths_ -= 120;
            model_.userStepSmall(-1);
        }
        while (wheelEighths_ <= -120) {
            wheelEighths_ += 120;
            model_.userStepSmall(+1);
        }
        settle();
    }

  private:
    // The model may keep another value than the widget shows (disabled, or changed again by its
    // handler); the widget follows the model.
    void settle() {
        if (value() != model_.Value()) {
            const QSignalBlocker block(this);
            setValue(model_.Value());
        }
    }

    HScrollBar& model_;
    std::function<bool()> accepting_;
    int wheelEighths_ = 0;
};

// A label that shows its caption as the core lays it out (canvas/caption.h).
class CaptionLabel final : public QLabel {
  public:
    CaptionLabel(const Label& model, QWidget* parent) : QLabel(parent), model_(model) {
        setTextFormat(Qt::PlainText);
    }

    // Lays the caption out anew in the widget's place when it has changed; the text stays the
    // model's for screen readers.
    void showCaption() {
        if (layout_.sizePx != 0 && text() == qs(model_.Caption())) return;
        layout_ = fitCaption(model_);
        setFont(fontFor(model_.font(), layout_.sizePx));
        setText(qs(model_.Caption()));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintCaption(painter, layout_, model_.font(), palette().color(foregroundRole()));
    }

  private:
    const Label& model_;
    CaptionLayout layout_;
};

// A push button that shows its caption as the core lays it out inside the button's frame.
class CaptionButton final : public QPushButton {
  public:
    CaptionButton(const CommandButton& model, QWidget* parent)
        : QPushButton(parent), model_(model) {}

    // The caption shows '&' literally and never gives an access key.
    void showCaption() {
        const QString caption = qs(model_.Caption()).replace('&', "&&");
        if (layout_.sizePx != 0 && text() == caption) return;
        layout_ = fitCaption(model_);
        setFont(fontFor(model_.font(), layout_.sizePx));
        setText(caption);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        paintCaption(painter, layout_, model_.font(),
                     palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                     QPalette::ButtonText));
    }

  private:
    const CommandButton& model_;
    CaptionLayout layout_;
};

class ImageWidget final : public QWidget {
  public:
    explicit ImageWidget(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintEmblem(painter, QRectF(rect()));
    }
};

}  // namespace

void paintCaption(QPainter& painter, const CaptionLayout& layout, const FontSpec& font,
                  const QColor& colour) {
    painter.setFont(fontFor(font, layout.sizePx));
    painter.setPen(colour);
    for (const CaptionLine& line : layout.lines) {
        painter.drawText(QPointF(line.left, line.baseline), qs(line.text));
    }
}

int ScreenWindow::toPixels(int twips) {
    return dipOfTwips(twips);
}

ScreenWindow::ScreenWindow(Screen& screen, std::function<bool()> accepting)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      screen_(screen),
      accepting_(std::move(accepting)) {
    setObjectName(qs(screen.name()));
    setWindowTitle(qs(screen.caption()));
    setFixedSize(toPixels(Screen::clientWidthTwips()), toPixels(Screen::clientHeightTwips()));
    for (Control* control : screen.controls()) bind(*control);
}

ScreenWindow::~ScreenWindow() {
    for (Control* control : screen_.controls()) control->setObserver({});
    for (Control* control : screen_.controls()) {
        if (control->kind() == ControlKind::PictureBox) {
            static_cast<PictureBox*>(control)->setSurface(nullptr);
        }
    }
}

QWidget* ScreenWindow::widgetFor(const std::string& controlName) const {
    return findChild<QWidget*>(qs(controlName), Qt::FindDirectChildrenOnly);
}

void ScreenWindow::stopTimers() {
    for (QTimer* timer : timers_) timer->stop();
}

void ScreenWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (accepting_()) screen_.raiseUnload();
}

void ScreenWindow::bind(Control& control) {
    const TwipsRect& g = control.geometry();
    const QRect place(toPixels(g.left), toPixels(g.top), toPixels(g.width), toPixels(g.height));
    QWidget* widget = nullptr;
    std::function<void()> sync;
    auto accepting = accepting_;

    switch (control.kind()) {
        case ControlKind::CommandButton: {
            auto& model = static_cast<CommandButton&>(control);
            auto* button = new CaptionButton(model, this);
            button->setAutoDefault(false);
            button->setDefault(false);
            button->setFocusPolicy(Qt::StrongFocus);
            connect(button, &QPushButton::clicked, this, [&model, accepting] {
                if (accepting()) model.click();
            });
            sync = [&model, button] {
                button->showCaption();
                if (!model.Enabled() && button->isEnabled() && button->hasFocus()) {
                    passFocusOn(button);
                }
                button->setEnabled(model.Enabled());
                button->setAccessibleName(qs(model.Caption()));
            };
            widget = button;
            break;
        }
        case ControlKind::HScrollBar: {
            auto& model = static_cast<HScrollBar&>(control);
            auto* bar = new ScrollBarWidget(model, accepting, this);
            sync = [&model, bar] {
                const QSignalBlocker block(bar);
                bar->setRange(model.Min(), model.Max());
                bar->setSingleStep(model.SmallChange());
                bar->setPageStep(model.LargeChange());
                bar->setValue(model.Value());
                bar->setEnabled(model.Enabled());
            };
            widget = bar;
            break;
        }
        case ControlKind::TextBox: {
            auto& model = static_cast<TextBox&>(control);
            auto* edit = new QLineEdit(qs(model.Text()), this);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            edit->setMaxLength(TextBox::kMaxLength);
            connect(edit, &QLineEdit::textEdited, this,
                    [&model](const QString& text) { model.userEdited(text.toStdString()); });
            sync = [&model, edit] {
                const QString text = qs(model.Text());
                if (edit->text() != text) {
                    edit->setText(text);
                    edit->setCursorPosition(0);
                }
                edit->setEnabled(model.Enabled());
            };
            widget = edit;
            break;
        }
        case ControlKind::Label: {
            auto& model = static_cast<Label&>(control);
            auto* label = new CaptionLabel(model, this);
            if (model.ForeColor) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, toQColor(*model.ForeColor));
                label->setPalette(palette);
            }
            sync = [label] { label->showCaption(); };
            widget = label;
            break;
        }
        case ControlKind::Image: {
            widget = new ImageWidget(this);
            break;
        }
        case ControlKind::Timer: {
            auto& model = static_cast<Timer&>(control);
            auto* timer = new QTimer(this);
            timer->setObjectName(qs(model.name()));
            // Ticks keep their 100 ms spacing; Qt never queues a second one behind a late one.
            timer->setTimerType(Qt::PreciseTimer);
            connect(timer, &QTimer::timeout, this, [&model, accepting] {
                if (accepting()) model.fire();
            });
            model.setObserver([&model, timer] {
                if (!model.ticking()) {
                    timer->stop();
                } else if (!timer->isActive() || timer->interval() != model.Interval()) {
                    timer->start(model.Interval());
                }
            });
            timers_.push_back(timer);
            return;
        }
        case ControlKind::PictureBox: {
            auto& model = static_cast<PictureBox&>(control);
            auto* picture =
                new PictureWidget(place.size(), model.BackColor, devicePixelRatioF(), this);
            model.setSurface(&picture->surface());
            widget = picture;
            break;
        }
    }
    widget->setObjectName(qs(control.name()));
    widget->setGeometry(place);
    // Labels and buttons take the size their caption is fitted at.
    if (control.kind() != ControlKind::Label && control.kind() != ControlKind::CommandButton) {
        widget->setFont(fontFor(control.font()));
    }
    widget->setEnabled(control.Enabled());
    if (!control.accessibleName().empty()) widget->setAccessibleName(qs(control.accessibleName()));
    auto describe = [&control, widget] { setAccessibleTexts(*widget, control); };
    describe();
    if (sync) sync();
    control.setObserver([sync, describe] {
        if (sync) sync();
        describe();
    });
}

}  // namespace canvas::qt
