// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program as main does, walks through every screen in a state worth showing, and
// saves a picture of each window with the frame and title bar the window manager gives it (the
// window alone where nothing frames it), and last the inclined plane after a run with its
// picture's menu open and the run's graph beside it: screenshot_tour <output folder>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "canvas/qt/graph_window.h"
#include "canvas/qt/picture_menu.h"
#include "canvas/qt/picture_widget.h"
#include "canvas/qt/qt_host.h"
#include "shell/navigation.h"
#include "shell/program.h"

namespace {

void tick(canvas::Screen& screen, int ticks) {
    auto& timer = screen.control<canvas::Timer>("Timer1");
    for (int i = 0; i < ticks && timer.ticking(); ++i) timer.fire();
}

// The window as the screen shows it, frame included.
QPixmap pictureOf(QWidget& window) {
    const QRect frame = window.frameGeometry();
    if (frame == window.geometry()) return window.grab();
    return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

// The desktop around a screen's window and the graph beside it, frames and open menu included.
QPixmap pictureWithGraph(QWidget& window) {
    QRect area = window.frameGeometry();
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other->isVisible() && other != &window) area = area.united(other->frameGeometry());
    }
    return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

struct Shot {
    const char* file;
    std::function<void(shell::Shell&, canvas::qt::QtScreenHost&)> prepare;
    QPixmap (*picture)(QWidget& window) = pictureOf;
    // How long the windows take to show and paint before they are grabbed.
    int settleMs = 300;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: screenshot_tour <output folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int qtArgc = 1;
    return shell::runProgram(
        qtArgc, argv, [folder](canvas::qt::QtScreenHost& host, shell::Shell& program) {
            static const std::vector<Shot> shots = {
                {"title.png", [](shell::Shell&, canvas::qt::QtScreenHost&) {}},
                {"menu.png",
                 [](shell::Shell& p, canvas::qt::QtScreenHost&) {
                     p.visible()->control<canvas::CommandButton>("Command2").click();
                 }},
                {"inclined.png",
                 [](shell::Shell& p, canvas::qt::QtScreenHost&) {
                     p.visible()->control<canvas::CommandButton>("Command1").click();
                     canvas::Screen& s = *p.visible();
                     s.control<canvas::HScrollBar>("HScroll1").setValue(35);
                     s.control<canvas::HScrollBar>("HScroll2").setValue(250);
                     s.control<canvas::CommandButton>("Command1").click();
                     tick(s, 42);
                     s.control<canvas::CommandButton>("Command3").click();
                 }},
                {"horizontal.png",
                 [](shell::Shell& p, canvas::qt::QtScreenHost&) {
                     p.visible()
                         ->control<canvas::CommandButton>("Command2")
                         .click();  // Regresar to the menu
                     p.visible()->control<canvas::CommandButton>("Command2").click();
                     canvas::Screen& s = *p.visible();
                     s.control<canvas::HScrollBar>("HScroll1").setValue(31);
                     s.control<canvas::HScrollBar>("HScroll3").setValue(20);
                     s.control<canvas::CommandButton>("Command1").click();
                     tick(s, 10000);
                 }},
                {"atwood.png",
                 [](shell::Shell& p, canvas::qt::QtScreenHost&) {
                     p.visible()->control<canvas::CommandButton>("Command2").click();
                     p.visible()->control<canvas::CommandButton>("Command3").click();
                     canvas::Screen& s = *p.visible();
                     s.control<canvas::HScrollBar>("HScroll1").setValue(61);
                     s.control<canvas::HScrollBar>("HScroll2").setValue(41);
                     s.control<canvas::CommandButton>("Command1").click();
                     tick(s, 10000);
                 }},
                {"lesson.png",
                 [](shell::Shell& p, canvas::qt::QtScreenHost& host) {
                     p.visible()->control<canvas::CommandButton>("Command2").click();
                     p.visible()->control<canvas::CommandButton>("Command1").click();
                     canvas::Screen& s = *p.visible();
                     s.control<canvas::HScrollBar>("HScroll1").setValue(30);
                     s.control<canvas::HScrollBar>("HScroll2").setValue(100);
                     s.control<canvas::CommandButton>("Command1").click();
                     tick(s, 10000);
                     canvas::qt::ScreenWindow& window = *host.window(s);
                     canvas::qt::PictureMenu& menu = *canvas::qt::pictureMenuOf(window);
                     // The screen at the top of the desktop, the graph below it, their left edges
                     // in line.
                     window.move(window.x(), 40);
                     QWidget& graph = menu.showGraph();
                     graph.move(window.frameGeometry().left(), window.frameGeometry().bottom() + 8);
                     QWidget& picture = *window.widgetFor("Picture1");
                     menu.open(
                         picture.mapToGlobal(QPoint(picture.width() / 3, picture.height() / 5)));
                 },
                 pictureWithGraph, 1500},
            };
            auto step = std::make_shared<std::function<void(std::size_t)>>();
            *step = [&host, &program, folder, step](std::size_t i) {
                if (i == shots.size()) {
                    QApplication::exit(0);
                    return;
                }
                shots[i].prepare(program, host);
                // Let the window show and paint before it is grabbed.
                QTimer::singleShot(shots[i].settleMs, [&host, &program, folder, step, i] {
                    QWidget* window = host.window(*program.visible());
                    const QString path = QDir(folder).filePath(QString::fromLatin1(shots[i].file));
                    if (!shots[i].picture(*window).save(path))
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                    (*step)(i + 1);
                });
            };
            QTimer::singleShot(300, [step] { (*step)(0); });
        });
}
