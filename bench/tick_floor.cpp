// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the desktop's tick: a Qt program with a window of the inclined plane's size
// holding plain Qt widgets for the same controls, at their places (read from the screen's own
// model), that every 100 ms copies a tick's region of the picture (262 x 198 device-independent
// pixels, from an image of its own) into the picture's image, repaints that region and writes the
// time's and the distance's boxes, for as many ticks as the program's run. It prints the whole
// process's CPU time per tick, as `movarel_probe tick-cpu` does for the program.
#include <sys/resource.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "canvas/device_pixels.h"
#include "inclined/inclined_screen.h"

namespace {

// The program's run: 64 moving ticks and the one that ends it.
constexpr int kTicks = 65;
// A tick's share of the picture, device-independent pixels.
constexpr int kRegionWidth = 262;
constexpr int kRegionHeight = 198;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QRect placeOf(const canvas::Control& control) {
    const canvas::TwipsRect& g = control.geometry();
    return {canvas::dipOfTwips(g.left), canvas::dipOfTwips(g.top), canvas::dipOfTwips(g.width),
            canvas::dipOfTwips(g.height)};
}

// The picture: an image in device pixels, of which a paint draws the part asked for.
class Picture final : public QWidget {
  public:
    Picture(QSize size, qreal ratio, QWidget* parent) : QWidget(parent) {
        setFixedSize(size);
        image_ = QImage(size * ratio, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        image_.fill(QColor(239, 239, 239));
        for (int i = 0; i < 2; ++i) {
            sources_[i] = QImage(QSize(kRegionWidth, kRegionHeight) * ratio, QImage::Format_RGB32);
            sources_[i].fill(i ? QColor(40, 90, 200) : QColor(239, 239, 239));
        }
        ratio_ = ratio;
    }

    // Copies the region's rows into the image at a place that moves with the tick, and asks for
    // its repaint.
    void copyRegion(int tick) {
        const QImage& source = sources_[tick % 2];
        const int x = static_cast<int>(tick % std::max(1, width() - kRegionWidth) * ratio_);
        const int y = static_cast<int>(tick % std::max(1, height() - kRegionHeight) * ratio_);
        const int rowBytes = source.width() * 4;
        for (int row = 0; row < source.height() && y + row < image_.height(); ++row) {
            std::memcpy(image_.scanLine(y + row) + x * 4, source.constScanLine(row),
                        std::min(rowBytes, (image_.width() - x) * 4));
        }
        update(QRect(QPoint(static_cast<int>(x / ratio_), static_cast<int>(y / ratio_)),
                     QSize(kRegionWidth, kRegionHeight)));
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect r = event->rect();
        painter.drawImage(
            r, image_,
            QRectF(r.x() * ratio_, r.y() * ratio_, r.width() * ratio_, r.height() * ratio_));
    }

  private:
    QImage image_;
    QImage sources_[2];
    qreal ratio_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const inclined::InclinedScreen model;
    QWidget window;
    window.setWindowTitle(qs(model.caption()));
    window.setFixedSize(canvas::dipOfTwips(canvas::kClientWidthTwips),
                        canvas::dipOfTwips(canvas::kClientHeightTwips));
    const qreal ratio = window.devicePixelRatioF();
    std::vector<QLineEdit*> boxes;
    Picture* picture = nullptr;
    for (const canvas::Control* control : model.controls()) {
        QWidget* widget = nullptr;
        switch (control->kind()) {
            case canvas::ControlKind::Label:
                widget =
                    new QLabel(qs(static_cast<const canvas::Label*>(control)->Caption()), &window);
                static_cast<QLabel*>(widget)->setWordWrap(true);
                break;
            case canvas::ControlKind::TextBox:
                boxes.push_back(new QLineEdit(
                    qs(static_cast<const canvas::TextBox*>(control)->Text()), &window));
                // As in the program, no box has the focus unasked: a blinking cursor is a timer.
                boxes.back()->setFocusPolicy(Qt::ClickFocus);
                widget = boxes.back();
                break;
            case canvas::ControlKind::CommandButton:
                widget = new QPushButton(
                    qs(static_cast<const canvas::CommandButton*>(control)->Caption()), &window);
                break;
            case canvas::ControlKind::HScrollBar: {
                const auto* model = static_cast<const canvas::HScrollBar*>(control);
                auto* bar = new QScrollBar(Qt::Horizontal, &window);
                bar->setRange(model->Min(), model->Max());
                bar->setValue(model->Value());
                widget = bar;
                break;
            }
            case canvas::ControlKind::PictureBox: {
                const canvas::DipSize inside = canvas::pictureInteriorDip(control->geometry());
                picture = new Picture(QSize(inside.width, inside.height), ratio, &window);
                picture->move(placeOf(*control).topLeft() +
                              QPoint(canvas::kPictureBorderDip, canvas::kPictureBorderDip));
                break;
            }
            case canvas::ControlKind::Image:
            case canvas::ControlKind::Timer:
                break;
        }
        if (widget) widget->setGeometry(placeOf(*control));
    }
    // The screen's time and distance boxes are its fourth and fifth.
    if (!picture || boxes.size() != 5) {
        std::fputs("tick_floor: the inclined plane has no picture or not five boxes\n", stderr);
        return 1;
    }
    QLineEdit* time = boxes[3];
    QLineEdit* distance = boxes[4];
    QRect frame = window.frameGeometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    window.move(frame.topLeft());
    window.show();

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(100);
    int tick = 0;
    double firstCpu = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++tick;
        if (tick == 1) firstCpu = cpuSeconds();
        if (tick == kTicks) {
            std::printf("tick-cpu: floor %.1f us a tick over %d ticks, window at ratio %.2f\n",
                        (cpuSeconds() - firstCpu) / (kTicks - 1) * 1e6, kTicks - 1, ratio);
            QApplication::exit(0);
            return;
        }
        picture->copyRegion(tick);
        time->setText(QString::number(tick / 10.0, 'f', 1));
        distance->setText(QString::number(2.45 * tick * tick / 100.0, 'f', 4));
    });
    // As the program's run: the window has settled before the first tick.
    QTimer::singleShot(300, &timer, qOverload<>(&QTimer::start));
    return QApplication::exec();
}
