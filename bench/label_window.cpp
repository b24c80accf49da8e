// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's start: a Qt program that opens one window of the program's
// size, centred, showing one label in the desktop's default font, and quits right after the
// label's first paint. Painting text loads the system's font machinery, as any program's first
// window does.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

class Label final : public QLabel {
  public:
    Label(const QString& text, QWidget* parent) : QLabel(text, parent) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] { QApplication::exit(0); });
        }
    }

  private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Movarel."));
    window.setFixedSize(725, 533);
    Label label(QStringLiteral("Movarel"), &window);
    label.setGeometry(136, 264, 473, 89);
    QRect frame = window.frameGeometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    window.move(frame.topLeft());
    window.show();
    return QApplication::exec();
}
