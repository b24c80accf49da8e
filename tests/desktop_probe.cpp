// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program as main does on an X server with a window manager (scripts/virtual-desktop)
// and looks at its windows as the window manager sees them, through a connection of its own:
//   desktop_probe titles     the title of every screen, in WM_NAME (what older window managers
//                            read, in the encoding its type names) and in _NET_WM_NAME
//   desktop_probe placement  every screen opens centred on the window before it, frame and all,
//                            after the user has moved that one; the first, on the desktop
//   desktop_probe hints      every screen asks for a close box only, at a fixed size (Motif hints,
//                            size hints, window type), and the window manager allows neither
//                            maximising nor resizing it
// Prints each mismatch and returns 1 when there is one.
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "canvas/qt/qt_host.h"
#include "shell/menu_screen.h"
#include "shell/navigation.h"
#include "shell/program.h"

namespace {

int failures = 0;

void fail(const std::string& message) {
    std::fprintf(stderr, "desktop_probe: %s\n", message.c_str());
    ++failures;
}

// The probe's own connection to the server: it sees the windows as any other client does.
class XServer {
  public:
    XServer() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            std::fputs("desktop_probe: cannot reach the X server\n", stderr);
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~XServer() { xcb_disconnect(connection_); }

    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    std::string atomName(xcb_atom_t atom) {
        auto* reply =
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
        std::string name =
            reply ? std::string(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply))
                  : std::string("?");
        std::free(reply);
        return name;
    }

    struct Property {
        std::string type;
        std::string bytes;
    };
    Property property(xcb_window_t window, const char* name) {
        auto* reply = xcb_get_property_reply(connection_,
                                             xcb_get_property(connection_, 0, window, atom(name),
                                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                                             nullptr);
        Property out;
        if (reply && reply->type != XCB_ATOM_NONE) {
            out.type = atomName(reply->type);
            out.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                             xcb_get_property_value_length(reply));
        }
        std::free(reply);
        return out;
    }

    // The outer rectangle of the window manager's frame around a client window, in root
    // coordinates; the client's own rectangle when nothing frames it.
    QRect frameOf(xcb_window_t client) {
        xcb_window_t frame = client;
        for (;;) {
            auto* tree =
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, frame), nullptr);
            if (!tree) return {};
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root_ || parent == XCB_WINDOW_NONE) break;
            frame = parent;
        }
        auto* g =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, frame), nullptr);
        if (!g) return {};
        const QRect rect(g->x, g->y, g->width + 2 * g->border_width,
                         g->height + 2 * g->border_width);
        std::free(g);
        return rect;
    }

    // Moves a window's frame as a pager or the user's drag does: a request to the window
    // manager, which then tells the program where its window went.
    void moveFrame(xcb_window_t client, QPoint topLeft) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = client;
        event.type = atom("_NET_MOVERESIZE_WINDOW");
        constexpr uint32_t kNorthWestGravity = 1;
        constexpr uint32_t kXAndY = (1u << 8) | (1u << 9);
        constexpr uint32_t kFromTheUser = 2u << 12;
        event.data.data32[0] = kNorthWestGravity | kXAndY | kFromTheUser;
        event.data.data32[1] = static_cast<uint32_t>(topLeft.x());
        event.data.data32[2] = static_cast<uint32_t>(topLeft.y());
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

    QSize rootSize() {
        auto* g =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr);
        const QSize size = g ? QSize(g->width, g->height) : QSize();
        std::free(g);
        return size;
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

// Lets the program handle its events until the condition holds; false after five seconds.
bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Waits until the window manager has framed the visible window and left it in place for a
// moment; returns its frame.
QRect settledFrame(XServer& display, QWidget* window) {
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    QRect last;
    int steady = 0;
    waitFor([&] {
        const QRect now = display.frameOf(id);
        steady = now == last && now.size() != window->size() ? steady + 1 : 0;
        last = now;
        return steady >= 10;
    });
    return last;
}

// A text property decoded as a client of the ICCCM decodes it: STRING is ISO 8859-1, and so is
// COMPOUND_TEXT without escape sequences; UTF8_STRING is UTF-8.
QString decodedText(const XServer::Property& p) {
    const QByteArray bytes(p.bytes.data(), static_cast<qsizetype>(p.bytes.size()));
    if (p.type == "UTF8_STRING") return QString::fromUtf8(bytes);
    if (p.type == "STRING" || (p.type == "COMPOUND_TEXT" && !bytes.contains('\x1b')))
        return QString::fromLatin1(bytes);
    return QStringLiteral("<%1 in %2>")
        .arg(QString::fromLatin1(bytes.toHex()), QString::fromStdString(p.type));
}

void checkTitles(XServer& display, QWidget* window, const canvas::Screen& screen) {
    const QString caption = QString::fromStdString(screen.caption());
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    const XServer::Property netName = display.property(id, "_NET_WM_NAME");
    const XServer::Property legacyName = display.property(id, "WM_NAME");
    if (netName.type != "UTF8_STRING" || decodedText(netName) != caption) {
        fail(screen.name() + ": _NET_WM_NAME is \"" + decodedText(netName).toStdString() + "\" (" +
             netName.type + "), not \"" + screen.caption() + "\"");
    }
    if (decodedText(legacyName) != caption) {
        fail(screen.name() + ": WM_NAME is \"" + decodedText(legacyName).toStdString() + "\" (" +
             legacyName.type + "), not \"" + screen.caption() + "\"");
    }
}

std::string text(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
           std::to_string(r.x()) + "+" + std::to_string(r.y());
}

// Centres may differ by the half pixel that an odd difference of sizes leaves.
void checkCentred(const std::string& what, const QRect& frame, const QRect& around) {
    const QPoint delta = frame.center() - around.center();
    if (std::abs(delta.x()) > 1 || std::abs(delta.y()) > 1 || frame.isEmpty()) {
        fail(what + ": frame " + text(frame) + " is not centred on " + text(around));
    }
}

struct Step {
    // Where the user drags the visible window first (its frame's top-left), or nowhere.
    std::optional<QPoint> dragTo;
    // The button that switches to the next screen.
    const char* button;
};

void runPlacement(XServer& display, canvas::qt::QtScreenHost& host, shell::Shell& program) {
    QWidget* title = host.window(*program.visible());
    checkCentred("Form1 on the desktop", settledFrame(display, title),
                 QRect(QPoint(0, 0), display.rootSize()));
    // Title -> menu -> inclined -> menu -> Atwood -> menu -> inclined again -> menu, moving
    // each window somewhere else first; every route ends far from the desktop's centre.
    const Step steps[] = {
        {QPoint(40, 30), "Command2"},   {QPoint(840, 610), "Command1"},
        {QPoint(20, 620), "Command2"},  {QPoint(810, 20), "Command3"},
        {std::nullopt, "Command2"},     {QPoint(60, 560), "Command1"},
        {QPoint(700, 500), "Command2"},
    };
    for (const Step& step : steps) {
        canvas::Screen& from = *program.visible();
        QWidget* fromWindow = host.window(from);
        QRect before = settledFrame(display, fromWindow);
        if (step.dragTo) {
            display.moveFrame(static_cast<xcb_window_t>(fromWindow->winId()), *step.dragTo);
            const bool moved = waitFor([&] {
                return display.frameOf(static_cast<xcb_window_t>(fromWindow->winId())).topLeft() ==
                           *step.dragTo &&
                       fromWindow->frameGeometry().topLeft() == *step.dragTo;
            });
            if (!moved) fail(from.name() + ": the window manager did not move the window");
            before = settledFrame(display, fromWindow);
        }
        from.control<canvas::CommandButton>(step.button).click();
        canvas::Screen& to = *program.visible();
        checkCentred(to.name() + " opened from " + from.name(),
                     settledFrame(display, host.window(to)), before);
    }
}

// A property of 32-bit items, as the server keeps them.
std::vector<std::uint32_t> items(const XServer::Property& p) {
    std::vector<std::uint32_t> out(p.bytes.size() / 4);
    std::memcpy(out.data(), p.bytes.data(), out.size() * 4);
    return out;
}

void checkHints(XServer& display, QWidget* window, const canvas::Screen& screen) {
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    const std::string who = screen.name() + ": ";
    // Motif: flags, functions, decorations. Functions: all 1, resize 2, move 4, minimise 8,
    // maximise 16, close 32; decorations: all 1, border 2, title 8, minimise 32, maximise 64.
    const std::vector<std::uint32_t> motif = items(display.property(id, "_MOTIF_WM_HINTS"));
    if (motif.size() < 3 || (motif[0] & 3) != 3) {
        fail(who + "_MOTIF_WM_HINTS does not give both functions and decorations");
    } else {
        if ((motif[1] & (1 | 8 | 16)) != 0 || (motif[1] & (4 | 32)) != (4 | 32)) {
            fail(who + "the Motif functions are not move and close without minimise or maximise");
        }
        if ((motif[2] & (1 | 32 | 64)) != 0 || (motif[2] & (2 | 8)) != (2 | 8)) {
            fail(who + "the Motif decorations are not a border and a title without boxes");
        }
    }
    // WM_NORMAL_HINTS: flags, four unused, the smallest size, the largest size.
    const std::vector<std::uint32_t> size = items(display.property(id, "WM_NORMAL_HINTS"));
    const auto w = static_cast<std::uint32_t>(window->width());
    const auto h = static_cast<std::uint32_t>(window->height());
    constexpr std::uint32_t kMinAndMaxSize = 16 | 32;
    if (size.size() < 9 || (size[0] & kMinAndMaxSize) != kMinAndMaxSize || size[5] != w ||
        size[6] != h || size[7] != w || size[8] != h) {
        fail(who + "WM_NORMAL_HINTS does not fix the window's size");
    }
    std::vector<std::string> types;
    for (std::uint32_t atom : items(display.property(id, "_NET_WM_WINDOW_TYPE"))) {
        types.push_back(display.atomName(atom));
    }
    if (types != std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"}) {
        fail(who + "the window is not of the normal type");
    }
    // What the window manager lets the user do with the window, once it manages it.
    std::vector<std::string> allowed;
    waitFor([&] {
        allowed.clear();
        for (std::uint32_t atom : items(display.property(id, "_NET_WM_ALLOWED_ACTIONS"))) {
            allowed.push_back(display.atomName(atom));
        }
        return !allowed.empty();
    });
    auto has = [&](const char* action) {
        return std::find(allowed.begin(), allowed.end(), action) != allowed.end();
    };
    if (!has("_NET_WM_ACTION_CLOSE") || !has("_NET_WM_ACTION_MOVE")) {
        fail(who + "the window manager does not allow closing and moving the window");
    }
    for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                               "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
        if (has(action)) fail(who + "the window manager allows " + action);
    }
}

// Visits every screen as the student reaches it: the title, the menu, each simulation.
void forEveryScreen(canvas::qt::QtScreenHost& host, shell::Shell& program,
                    const std::function<void(QWidget*, const canvas::Screen&)>& check) {
    auto visit = [&] {
        QWidget* window = host.window(*program.visible());
        check(window, *program.visible());
    };
    visit();                                                                // Form1
    program.visible()->control<canvas::CommandButton>("Command2").click();  // Continuar
    visit();                                                                // Form7
    for (const char* screen : {"Form2", "Form3", "Form6"}) {
        program.visible()->control<canvas::CommandButton>(shell::menuButtonFor(screen)).click();
        visit();
        program.visible()->control<canvas::CommandButton>("Command2").click();  // Regresar
    }
}

void runTitles(XServer& display, canvas::qt::QtScreenHost& host, shell::Shell& program) {
    if (QApplication::desktopFileName() != "org.movarel.Movarel" ||
        QApplication::applicationName() != "movarel") {
        fail("the desktop file name or the application name is not the program's");
    }
    forEveryScreen(host, program, [&](QWidget* window, const canvas::Screen& screen) {
        settledFrame(display, window);
        checkTitles(display, window, screen);
    });
}

void runHints(XServer& display, canvas::qt::QtScreenHost& host, shell::Shell& program) {
    forEveryScreen(host, program, [&](QWidget* window, const canvas::Screen& screen) {
        settledFrame(display, window);
        checkHints(display, window, screen);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "titles" && mode != "placement" && mode != "hints") {
        std::fputs("usage: desktop_probe <titles|placement|hints>\n", stderr);
        return 2;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb") {
        std::fputs("desktop_probe: runs on X11 only (scripts/virtual-desktop)\n", stderr);
        return 2;
    }
    int qtArgc = 1;
    const int exitCode = shell::runProgram(
        qtArgc, argv, [mode](canvas::qt::QtScreenHost& host, shell::Shell& program) {
            QTimer::singleShot(0, [mode, &host, &program] {
                XServer display;
                if (mode == "titles") runTitles(display, host, program);
                if (mode == "placement") runPlacement(display, host, program);
                if (mode == "hints") runHints(display, host, program);
                program.visible()->raiseUnload();
            });
        });
    if (exitCode != 0) return exitCode;
    return failures == 0 ? 0 : 1;
}
