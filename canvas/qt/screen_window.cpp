#include "canvas/qt/screen_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

#include "canvas/constants.h"
#include "canvas/qt/look.h"
#include "canvas/qt/picture_widget.h"

namespace canvas::qt {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A push button caption shows '&' literally and never gets an access key.
QString buttonText(const std::string& caption) { return qs(caption).replace('&', "&&"); }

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

int ScreenWindow::toPixels(int twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

ScreenWindow::ScreenWindow(Screen& screen, std::function<bool()> accepting)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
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

PictureWidget* ScreenWindow::picture(const std::string& controlName) const {
    return dynamic_cast<PictureWidget*>(widgetFor(controlName));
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
    auto accepting = accepting_;

    switch (control.kind()) {
        case ControlKind::CommandButton: {
            auto& model = static_cast<CommandButton&>(control);
            auto* button = new QPushButton(buttonText(model.Caption()), this);
            button->setAutoDefault(false);
            button->setDefault(false);
            connect(button, &QPushButton::clicked, this, [&model, accepting] {
                if (accepting()) model.click();
            });
            model.setObserver([&model, button] {
                button->setText(buttonText(model.Caption()));
                button->setEnabled(model.Enabled());
            });
            button->setAccessibleName(qs(model.Caption()));
            widget = button;
            break;
        }
        case ControlKind::HScrollBar: {
            auto& model = static_cast<HScrollBar&>(control);
            auto* bar = new QScrollBar(Qt::Horizontal, this);
            // Dragging the thumb raises one Change, on release.
            bar->setTracking(false);
            bar->setContextMenuPolicy(Qt::NoContextMenu);
            auto sync = [&model, bar] {
                const QSignalBlocker block(bar);
                bar->setRange(model.Min(), model.Max());
                bar->setSingleStep(model.SmallChange());
                bar->setPageStep(model.LargeChange());
                bar->setValue(model.Value());
                bar->setEnabled(model.Enabled());
            };
            sync();
            connect(bar, &QScrollBar::valueChanged, this, [&model, accepting, bar](int value) {
                if (accepting()) model.userSetValue(value);
                // The model may keep another value (disabled, or changed by its handler).
                if (bar->value() != model.Value()) {
                    const QSignalBlocker block(bar);
                    bar->setValue(model.Value());
                }
            });
            model.setObserver(sync);
            widget = bar;
            break;
        }
        case ControlKind::TextBox: {
            auto& model = static_cast<TextBox&>(control);
            auto* edit = new QLineEdit(qs(model.Text()), this);
            connect(edit, &QLineEdit::textEdited, this,
                    [&model](const QString& text) { model.userEdited(text.toStdString()); });
            model.setObserver([&model, edit] {
                const QString text = qs(model.Text());
                if (edit->text() != text) edit->setText(text);
                edit->setEnabled(model.Enabled());
            });
            widget = edit;
            break;
        }
        case ControlKind::Label: {
            auto& model = static_cast<Label&>(control);
            auto* label = new QLabel(qs(model.Caption()), this);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setWordWrap(true);
            label->setTextFormat(Qt::PlainText);
            if (model.ForeColor) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, toQColor(*model.ForeColor));
                label->setPalette(palette);
            }
            model.setObserver([&model, label] { label->setText(qs(model.Caption())); });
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
            auto* picture = new PictureWidget(place.size(), model.BackColor, devicePixelRatioF(), this);
            model.setSurface(&picture->surface());
            widget = picture;
            break;
        }
    }
    widget->setObjectName(qs(control.name()));
    widget->setGeometry(place);
    widget->setFont(fontFor(control.font()));
    widget->setEnabled(control.Enabled());
    if (!control.accessibleName().empty()) widget->setAccessibleName(qs(control.accessibleName()));
}

}  // namespace canvas::qt
