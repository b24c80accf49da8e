// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the program from the inside, starting it exactly as main does:
//   movarel_probe first-paint          quit right after the title screen's first frame
//   movarel_probe open                 time to open each simulation screen (Load and first paint)
//   movarel_probe realtime             a real-timer run on the inclined plane at 30 degrees
//   movarel_probe idle <screen> <s>    CPU time and events while idle on a screen
//   movarel_probe repaint              area repainted per tick, against the whole window
//   movarel_probe tick-cpu             the whole process's CPU time per tick of a real-timer run
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "canvas/qt/qt_host.h"
#include "shell/menu_screen.h"
#include "shell/navigation.h"
#include "shell/program.h"

namespace {

using Clock = std::chrono::steady_clock;

// Adds user and system time of the whole process, all threads included, turning microseconds into
// fractions of a second: 1 s 250,000 us of user time and 0 s 500,000 us of system time give 1.75.
// The callers use only the difference of two readings, so time spent at startup drops out.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Calls `then` once, right after the next paint of `window` has been handled.
class AfterPaint final : public QObject {
  public:
    // Installing a filter hands over no ownership and the object gets no parent. It must outlive
    // the function that creates it, because the paint arrives later from the event loop; hence the
    // callers use new and not a local object.
    AfterPaint(QWidget* window, std::function<void()> then) : then_(std::move(then)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter runs before the widget handles the event, so at this point nothing has been
        // painted yet. The zero timer puts the callback off until control is back in the event
        // loop, after the paint.
        if (event->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            // The callback is moved out and the member emptied, so another paint finds nothing
            // left to start. The timer's lambda owns the callback from here on.
            auto then = std::move(then_);
            then_ = nullptr;
            QTimer::singleShot(0, this, [then = std::move(then)] { then(); });
        }
        // False passes the event on to the widget; true would swallow the paint that is being
        // waited for.
        return false;
    }

  private:
    std::function<void()> then_;
};

// Adds up the area of every paint event of the widgets it watches, in device-independent pixels.
class PaintMeter final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The rectangles of a region don't overlap, so their areas can be summed: 10 x 20 and
            // 5 x 4 add 220. The bounding rectangle would also count the untouched space between
            // them.
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) {
                area += static_cast<long>(r.width()) * r.height();
            }
        }
        return false;
    }
    // Running total since the filter was installed; the reader divides it by the ticks of the same
    // period.
    long area = 0;
};

// Counts every event the application delivers.
class EventCounter final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        ++events;
        // A timer event raises both counts, so timerEvents is a part of events and not an addition
        // to it.
        if (event->type() == QEvent::Timer) ++timerEvents;
        return false;
    }
    long events = 0;
    long timerEvents = 0;
};

// Leaves the title screen and, unless menuButton is null, presses that button on the screen that
// follows. visible() is asked again for the second click because the first one changes which
// screen is showing.
void openFromTitle(shell::Shell& program, const char* menuButton) {
    program.visible()->control<canvas::CommandButton>("Command2").click();  // Continuar
    if (menuButton) program.visible()->control<canvas::CommandButton>(menuButton).click();
}

int firstPaint(int argc, char** argv) {
    return shell::runProgram(argc, argv, [](canvas::qt::QtScreenHost& host, shell::Shell& program) {
        new AfterPaint(host.window(*program.visible()), [] { QApplication::exit(0); });
    });
}

int openScreens(int argc, char** argv) {
    return shell::runProgram(argc, argv, [](canvas::qt::QtScreenHost& host, shell::Shell& program) {
        static const char* const screens[] = {"Form2", "Form3", "Form6"};
        // Each step has to start the next one from a timer, long after this callback has returned,
        // so the function lives on the heap and the lambdas share it.
        auto next = std::make_shared<std::function<void(int)>>();
        *next = [&host, &program, next](int i) {
            if (i == 3) {
                QApplication::exit(0);
                return;
            }
            // The clock starts before the click, so the time covers building and loading the
            // screen as well as its first paint.
            const auto start = Clock::now();
            program.visible()
                ->control<canvas::CommandButton>(shell::menuButtonFor(screens[i]))
                .click();
            canvas::Screen& opened = *program.visible();
            new AfterPaint(host.window(opened), [&program, &opened, start, next, i] {
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                std::printf("open %s: %.2f ms\n", screens[i], ms);
                // Back to the menu, since the next step looks up its menu button on whichever
                // screen is visible. The 50 ms pause then lets the event loop handle the return
                // before the next clock starts.
                opened.control<canvas::CommandButton>("Command2").click();  // Regresar
                QTimer::singleShot(50, [next, i] { (*next)(i + 1); });
            });
        };
        // Opening begins only once the title's first frame is done, so startup work stays out of
        // the first figure. The null button stops at the menu, where step 0 expects to be.
        new AfterPaint(host.window(*program.visible()), [&program, next] {
            openFromTitle(program, nullptr);
            QTimer::singleShot(50, [next] { (*next)(0); });
        });
    });
}

int realTimeRun(int argc, char** argv) {
    return shell::runProgram(argc, argv, [](canvas::qt::QtScreenHost&, shell::Shell& program) {
        QTimer::singleShot(100, [&program] {
            openFromTitle(program, shell::menuButtonFor("Form2"));
            canvas::Screen& screen = *program.visible();
            auto& angle = screen.control<canvas::HScrollBar>("HScroll1");
            auto& timer = screen.control<canvas::Timer>("Timer1");
            angle.setValue(30);
            QTimer::singleShot(200, [&screen, &timer] {
                auto ticks = std::make_shared<std::vector<Clock::time_point>>();
                const auto click = Clock::now();
                // The screen's own handler is kept and called from the replacement, so the run
                // proceeds as usual while its ticks are recorded.
                auto original = timer.onTimer;
                timer.onTimer = [&timer, original, ticks, click] {
                    // Stamped before the handler's work, so gaps run from tick start to tick start
                    // and the wall time ends at the start of the last tick.
                    ticks->push_back(Clock::now());
                    original();
                    // Tested after the handler has run, because it is the handler that stops the
                    // timer when the run ends.
                    if (!timer.ticking()) {
                        const double wall =
                            std::chrono::duration<double>(ticks->back() - click).count();
                        double longestGapMs = 0;
                        for (std::size_t i = 1; i < ticks->size(); ++i) {
                            longestGapMs =
                                std::max(longestGapMs, std::chrono::duration<double, std::milli>(
                                                           (*ticks)[i] - (*ticks)[i - 1])
                                                           .count());
                        }
                        // 65 intervals of 100 ms are 6.5 s, so a run of 6.63 s prints a ratio of
                        // 1.0200; above 1 means slower than nominal.
                        std::printf(
                            "realtime: %zu ticks, %.3f s from the click to the end, "
                            "ratio to 65 x 100 ms %.4f, longest gap %.1f ms\n",
                            ticks->size(), wall, wall / 6.5, longestGapMs);
                        QApplication::exit(0);
                    }
                };
                // Clicked only after the handler is replaced, so the first tick is recorded too.
                screen.control<canvas::CommandButton>("Command1").click();
            });
        });
    });
}

// The inclined plane's run at 30 degrees with the real timer, as `realtime`: the CPU time of the
// whole process (every thread, the painting and the window system's calls included) from the
// first tick's start to the last one's, per tick. bench/tick_floor measures its floor alike.
int tickCpu(int argc, char** argv) {
    return shell::runProgram(argc, argv, [](canvas::qt::QtScreenHost& host, shell::Shell& program) {
        QTimer::singleShot(100, [&host, &program] {
            openFromTitle(program, shell::menuButtonFor("Form2"));
            canvas::Screen& screen = *program.visible();
            const qreal ratio = host.window(screen)->devicePixelRatioF();
            auto& timer = screen.control<canvas::Timer>("Timer1");
            screen.control<canvas::HScrollBar>("HScroll1").setValue(30);
            QTimer::singleShot(200, [&screen, &timer, ratio] {
                auto cpu = std::make_shared<std::vector<double>>();
                auto original = timer.onTimer;
                timer.onTimer = [&timer, original, cpu, ratio] {
                    // Read before the tick's work, so n readings bound n - 1 whole intervals, each
                    // with one tick and the painting that follows it. With 65 readings 0.032 s
                    // apart in total, the result is 0.032 / 64, or 500 us a tick.
                    cpu->push_back(cpuSeconds());
                    original();
                    if (!timer.ticking()) {
                        const std::size_t intervals = cpu->size() - 1;
                        std::printf(
                            "tick-cpu: program %.1f us a tick over %zu ticks, window at ratio "
                            "%.2f\n",
                            (cpu->back() - cpu->front()) / static_cast<double>(intervals) * 1e6,
                            intervals, ratio);
                        QApplication::exit(0);
                    }
                };
                screen.control<canvas::CommandButton>("Command1").click();
            });
        });
    });
}

int idle(int argc, char** argv, const std::string& screenName, int seconds) {
    return shell::runProgram(
        argc, argv, [screenName, seconds](canvas::qt::QtScreenHost&, shell::Shell& program) {
            QTimer::singleShot(100, [&program, screenName, seconds] {
                const char* menuButton = shell::menuButtonFor(screenName);
                // Form1 is the title screen itself, already showing, so nothing is clicked for it.
                if (screenName != "Form1") openFromTitle(program, menuButton);
                // Let the window settle, then measure.
                QTimer::singleShot(1000, [seconds] {
                    // Created after the settling second, so events from opening the screen are not
                    // counted.
                    auto* counter = new EventCounter;
                    qApp->installEventFilter(counter);
                    const double cpuBefore = cpuSeconds();
                    QElapsedTimer wall;
                    wall.start();
                    // A blocking wait wakes the process for nothing but its end.
                    QTimer::singleShot(seconds * 1000, [counter, cpuBefore, wall] {
                        const double cpu = cpuSeconds() - cpuBefore;
                        std::printf(
                            "idle: %.2f CPU seconds over %.1f s, %ld events (%ld timer "
                            "events, one of them the end of the measurement)\n",
                            cpu, wall.elapsed() / 1000.0, counter->events, counter->timerEvents);
                        QApplication::exit(0);
                    });
                });
            });
        });
}

int repaint(int argc, char** argv) {
    return shell::runProgram(argc, argv, [](canvas::qt::QtScreenHost& host, shell::Shell& program) {
        QTimer::singleShot(100, [&host, &program] {
            openFromTitle(program, shell::menuButtonFor("Form2"));
            canvas::Screen& screen = *program.visible();
            QWidget* window = host.window(screen);
            screen.control<canvas::HScrollBar>("HScroll1").setValue(30);
            QTimer::singleShot(300, [&screen, window] {
                auto* meter = new PaintMeter;
                window->installEventFilter(meter);
                // Paint events go to each widget separately, so a filter on the window alone would
                // miss its children. Where a child and the window both repaint the same spot, it
                // counts twice.
                for (QWidget* child : window->findChildren<QWidget*>()) {
                    child->installEventFilter(meter);
                }
                auto& timer = screen.control<canvas::Timer>("Timer1");
                auto ticks = std::make_shared<int>(0);
                auto original = timer.onTimer;
                timer.onTimer = [original, ticks] {
                    ++*ticks;
                    original();
                };
                screen.control<canvas::CommandButton>("Command1").click();
                // 3050 ms is 30 intervals of 100 ms and a half, so the measurement ends between
                // two nominal ticks and not on one.
                QTimer::singleShot(3050, [meter, window, ticks] {
                    const long windowArea = static_cast<long>(window->width()) * window->height();
                    // The floor of 1 avoids dividing by zero if no tick came. In a window of 725 x
                    // 533, or 386,425 pixels, 38,642 pixels a tick print as 10.0%.
                    const double perTick = static_cast<double>(meter->area) / std::max(1, *ticks);
                    std::printf(
                        "repaint: %d ticks, %.0f pixels repainted per tick, %.1f%% of the "
                        "window's %ld\n",
                        *ticks, perTick, 100.0 * perTick / windowArea, windowArea);
                    QApplication::exit(0);
                });
            });
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // Qt sees no arguments of the probe's own.
    int qtArgc = 1;
    if (mode == "first-paint") return firstPaint(qtArgc, argv);
    if (mode == "open") return openScreens(qtArgc, argv);
    if (mode == "realtime") return realTimeRun(qtArgc, argv);
    if (mode == "repaint") return repaint(qtArgc, argv);
    if (mode == "tick-cpu") return tickCpu(qtArgc, argv);
    // Needs exactly a screen and a number of seconds; otherwise control falls through to the usage
    // text. atoi turns text that isn't a number into 0, which ends the measurement almost at once.
    if (mode == "idle" && argc == 4) return idle(qtArgc, argv, argv[2], std::atoi(argv[3]));
    std::fputs(
        "usage: movarel_probe first-paint | open | realtime | repaint | tick-cpu | "
        "idle <FormN> <s>\n",
        stderr);
    // Reached with no mode, an unknown one, or idle with the wrong number of arguments.
    return 2;
}
