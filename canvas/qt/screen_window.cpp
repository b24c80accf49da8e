// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/screen_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

#include "canvas/caption.h"
#include "canvas/device_pixels.h"
#include "canvas/qt/accessibility.h"
#include "canvas/qt/look.h"
#include "canvas/qt/picture_widget.h"
#include "canvas/qt/scroll_bar_widget.h"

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

// A label that shows its caption as the core lays it out (canvas/caption.h). The window draws
// the caption's ink, under its controls, as the page does: ink may reach past the label's box (an
// accent over a capital, up to half a pixel above it), where a widget cannot draw.
class CaptionLabel final : public QLabel {
  public:
    CaptionLabel(const Label& model, QWidget* parent) : QLabel(parent), model_(model) {
        setTextFormat(Qt::PlainText);
    }

    // Lays the caption out anew in the widget's place when it has changed; the text stays the
    // model's for screen readers.
    void showCaption() {
        if (layout_.sizePx != 0 && text() == qs(model_.Caption())) return;
        const QRect before = inkRect();
        layout_ = fitCaption(model_);
        setFont(fontFor(model_.font(), layout_.sizePx));
        setText(qs(model_.Caption()));
        parentWidget()->update(before | inkRect());
    }

    // Draws the ink, the painter's origin at the window's corner.
    void paintInk(QPainter& painter) const {
        painter.save();
        painter.translate(pos());
        paintCaption(painter, layout_, model_.font(), palette().color(foregroundRole()));
        painter.restore();
    }

    // Where the ink may be, in the window: the box, and round the ink's bounds the pixel that
    // antialiasing touches.
    QRect inkRect() const {
        QRect area = rect();
        const CaptionBox& ink = layout_.ink;
        if (ink.left <= ink.right) {
            area |= QRectF(QPointF(ink.left, ink.top), QPointF(ink.right, ink.bottom))
                        .toAlignedRect()
                        .adjusted(-1, -1, 1, 1);
        }
        return area.translated(pos());
    }

  protected:
    void paintEvent(QPaintEvent*) override {}

    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        const QEvent::Type type = event->type();
        if (type == QEvent::PaletteChange || type == QEvent::EnabledChange ||
            type == QEvent::ActivationChange) {
            parentWidget()->update(inkRect());
        }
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

// What a piece of the binding makes of a control: the widget at the control's place (none for a
// timer) and how it shows the model's properties each time they change.
struct Piece {
    QWidget* widget = nullptr;
    std::function<void()> show;
};

// What the pieces take from their window.
struct Binding {
    ScreenWindow& window;
    std::function<bool()> accepting;
    std::vector<QTimer*>& timers;
};

QRect placeOf(const Control& control) {
    const TwipsRect& g = control.geometry();
    return {dipOfTwips(g.left), dipOfTwips(g.top), dipOfTwips(g.width), dipOfTwips(g.height)};
}

// One piece for each kind of control.

Piece pieceFor(CommandButton& model, const Binding& binding) {
    auto* button = new CaptionButton(model, &binding.window);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, button,
                     [&model, accepting = binding.accepting] {
                         if (accepting()) model.click();
                     });
    return {button, [&model, button] {
                button->showCaption();
                if (!model.Enabled() && button->isEnabled() && button->hasFocus()) {
                    passFocusOn(button);
                }
                button->setEnabled(model.Enabled());
                button->setAccessibleName(qs(model.Caption()));
            }};
}

Piece pieceFor(HScrollBar& model, const Binding& binding) {
    auto* bar = new ScrollBarWidget(model, binding.accepting, &binding.window);
    return {bar, [bar] { bar->showModel(); }};
}

Piece pieceFor(TextBox& model, const Binding& binding) {
    auto* edit = new QLineEdit(qs(model.Text()), &binding.window);
    // A box's text is in its layout's font and size.
    edit->setFont(fontFor(model.font()));
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setMaxLength(TextBox::kMaxLength);
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [&model](const QString& text) { model.userEdited(text.toStdString()); });
    return {edit, [&model, edit] {
                const QString text = qs(model.Text());
                if (edit->text() != text) {
                    edit->setText(text);
                    edit->setCursorPosition(0);
                }
                edit->setEnabled(model.Enabled());
            }};
}

// A label, like a button, takes the size its caption is fitted at (showCaption).
Piece pieceFor(Label& model, const Binding& binding) {
    auto* label = new CaptionLabel(model, &binding.window);
    if (model.ForeColor) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, toQColor(*model.ForeColor));
        label->setPalette(palette);
    }
    return {label, [label] { label->showCaption(); }};
}

Piece pieceFor(Image&, const Binding& binding) {
    return {new ImageWidget(&binding.window), {}};
}

Piece pieceFor(Timer& model, const Binding& binding) {
    auto* timer = new QTimer(&binding.window);
    timer->setObjectName(qs(model.name()));
    // Ticks keep their 100 ms spacing; Qt never queues a second one behind a late one.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [&model, accepting = binding.accepting] {
        if (accepting()) model.fire();
    });
    binding.timers.push_back(timer);
    return {nullptr, [&model, timer] {
                if (!model.ticking()) {
                    timer->stop();
                } else if (!timer->isActive() || timer->interval() != model.Interval()) {
                    timer->start(model.Interval());
                }
            }};
}

Piece pieceFor(PictureBox& model, const Binding& binding) {
    QWidget& window = binding.window;
    auto* picture = new PictureWidget(placeOf(model).size(), model.BackColor,
                                      window.devicePixelRatioF(), &window);
    model.setSurface(&picture->surface());
    return {picture, {}};
}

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

// The window asks for a title bar with a close box only, at a fixed size: on X11, Motif hints with
// neither a minimise nor a maximise box or function, and equal smallest and largest sizes.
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

void ScreenWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const CaptionLabel* label : findChildren<CaptionLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->isHidden() && event->region().intersects(label->inkRect())) {
            label->paintInk(painter);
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
    const Binding binding{*this, accepting_, timers_};
    const Piece piece =
        visitControl(control, [&binding](auto& model) { return pieceFor(model, binding); });
    std::function<void()> describe;
    if (QWidget* widget = piece.widget) {
        widget->setObjectName(qs(control.name()));
        widget->setGeometry(placeOf(control));
        widget->setEnabled(control.Enabled());
        if (!control.accessibleName().empty()) {
            widget->setAccessibleName(qs(control.accessibleName()));
        }
        describe = [&control, widget] { setAccessibleTexts(*widget, control); };
    }
    auto observe = [show = piece.show, describe] {
        if (show) show();
        if (describe) describe();
    };
    observe();
    control.setObserver(observe);
}

}  // namespace canvas::qt
