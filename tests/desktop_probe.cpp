// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program as main does on an X server with a window manager (scripts/virtual-desktop)
// and looks at its windows as the window manager sees them, through a connection of its own:
//   desktop_probe titles     the title of every screen, in WM_NAME (what older window managers
//                            read, in the encoding its type names) and in _NET_WM_NAME
//   desktop_probe placement  every screen opens centred on the window before it, frame and all,
//                            after the user has moved that one; the first, on the desktop
// Prints each mismatch and returns 1 when there is one.
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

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

void runTitles(XServer& display, canvas::qt::QtScreenHost& host, shell::Shell& program) {
    if (QApplication::desktopFileName() != "org.movarel.Movarel" ||
        QApplication::applicationName() != "movarel") {
        fail("the desktop file name or the application name is not the program's");
    }
    auto check = [&] {
        QWidget* window = host.window(*program.visible());
        settledFrame(display, window);
        checkTitles(display, window, *program.visible());
    };
    check();                                                                // Form1
    program.visible()->control<canvas::CommandButton>("Command2").click();  // Continuar
    check();                                                                // Form7
    for (const char* screen : {"Form2", "Form3", "Form6"}) {
        program.visible()->control<canvas::CommandButton>(shell::menuButtonFor(screen)).click();
        check();
        program.visible()->control<canvas::CommandButton>("Command2").click();  // Regresar
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "titles" && mode != "placement") {
        std::fputs("usage: desktop_probe <titles|placement>\n", stderr);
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
                program.visible()->raiseUnload();
            });
        });
    if (exitCode != 0) return exitCode;
    return failures == 0 ? 0 : 1;
}
