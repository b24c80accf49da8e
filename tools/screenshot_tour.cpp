// Starts the program as main does, walks through every screen in a state worth showing, and
// saves a picture of each window: screenshot_tour <output folder>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "canvas/qt/qt_host.h"
#include "shell/navigation.h"
#include "shell/program.h"

namespace {

canvas::CommandButton& button(canvas::Screen& screen, const char* name) {
    return static_cast<canvas::CommandButton&>(*screen.findControl(name));
}

void setBar(canvas::Screen& screen, const char* name, int value) {
    static_cast<canvas::HScrollBar&>(*screen.findControl(name)).setValue(value);
}

void tick(canvas::Screen& screen, int ticks) {
    auto& timer = static_cast<canvas::Timer&>(*screen.findControl("Timer1"));
    for (int i = 0; i < ticks && timer.ticking(); ++i) timer.fire();
}

struct Shot {
    const char* file;
    std::function<void(shell::Shell&)> prepare;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: screenshot_tour <output folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int qtArgc = 1;
    return shell::runProgram(qtArgc, argv, [folder](canvas::qt::QtScreenHost& host,
                                                    shell::Shell& program) {
        static const std::vector<Shot> shots = {
            {"title.png", [](shell::Shell&) {}},
            {"menu.png", [](shell::Shell& p) { button(*p.visible(), "Command2").click(); }},
            {"inclined.png",
             [](shell::Shell& p) {
                 button(*p.visible(), "Command1").click();
                 canvas::Screen& s = *p.visible();
                 setBar(s, "HScroll1", 35);
                 setBar(s, "HScroll2", 250);
                 button(s, "Command1").click();
                 tick(s, 42);
                 button(s, "Command3").click();
             }},
            {"horizontal.png",
             [](shell::Shell& p) {
                 button(*p.visible(), "Command2").click();  // Regresar to the menu
                 button(*p.visible(), "Command2").click();
                 canvas::Screen& s = *p.visible();
                 setBar(s, "HScroll1", 31);
                 setBar(s, "HScroll3", 20);
                 button(s, "Command1").click();
                 tick(s, 10000);
             }},
            {"atwood.png",
             [](shell::Shell& p) {
                 button(*p.visible(), "Command2").click();
                 button(*p.visible(), "Command3").click();
                 canvas::Screen& s = *p.visible();
                 setBar(s, "HScroll1", 61);
                 setBar(s, "HScroll2", 41);
                 button(s, "Command1").click();
                 tick(s, 10000);
             }},
        };
        auto step = std::make_shared<std::function<void(std::size_t)>>();
        *step = [&host, &program, folder, step](std::size_t i) {
            if (i == shots.size()) {
                QApplication::exit(0);
                return;
            }
            shots[i].prepare(program);
            // Let the window show and paint before it is grabbed.
            QTimer::singleShot(300, [&host, &program, folder, step, i] {
                QWidget* window = host.window(*program.visible());
                const QString path = QDir(folder).filePath(QString::fromLatin1(shots[i].file));
                if (!window->grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                (*step)(i + 1);
            });
        };
        QTimer::singleShot(300, [step] { (*step)(0); });
    });
}
