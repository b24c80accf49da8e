// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's start: a bare Qt program that opens one empty window of the
// program's size, centred, and quits right after its first frame is painted.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

class Window final : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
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
    Window window;
    window.setWindowTitle(QStringLiteral("Movarel."));
    window.setFixedSize(725, 533);
    QRect frame = window.frameGeometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    window.move(frame.topLeft());
    window.show();
    return QApplication::exec();
}
