// SPDX-License-Identifier: GPL-3.0-or-later
// The browser binding: each screen a panel of the page with one element per control at its fixed
// place (15 twips per CSS pixel), kept in step with the control models by one piece of the
// binding for each kind of control (web_host.cpp); the page's events come back through the
// exported movarel_* functions and reach the models as the user's actions.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "canvas/host.h"
#include "canvas/pixels/picture_buffer.h"
#include "canvas/screen.h"
#include "canvas/web/web_bar.h"

namespace canvas::web {

// The family the page's style sheet gives the faces it carries (web/make_site.py), in which its
// controls' texts are set (web/kinds.js).
inline constexpr const char* kPageFaceFamily = "DejaVu Sans";

// A control as the page shows it, by its id there: its model, its screen's id, how its piece
// shows the model, and what the piece keeps for a bar or a picture.
struct BoundControl {
    Control* control = nullptr;
    int screenId = 0;
    std::function<void()> show;
    std::unique_ptr<WebBar> bar;
    std::unique_ptr<pixels::PictureBuffer> picture;
};

class WebScreenHost final : public ScreenHost {
  public:
    // Events of the page reach this host from now on.
    WebScreenHost();
    ~WebScreenHost() override;
    WebScreenHost(const WebScreenHost&) = delete;
    WebScreenHost& operator=(const WebScreenHost&) = delete;

    void prepare(Screen& screen) override;
    void show(Screen& screen, Screen* owner) override;
    void hide(Screen& screen) override;
    void forget(Screen& screen) override;
    void quit() override;

    bool ended() const { return ended_; }

    // The user's actions, by the ids the page knows controls and screens by. Each paints what the
    // handlers drew before it returns.
    void click(int controlId);
    // text: UTF-8 in the module's heap, put there by the page, at most kMaxEditBytes.
    void edit(int controlId, std::string_view text);
    // The most UTF-8 bytes of a box's TextBox::kMaxLength UTF-16 code units.
    static constexpr std::size_t kMaxEditBytes = 3 * TextBox::kMaxLength;
    void tick(int controlId);
    void close(int screenId);
    // A bar's pointer, repeats, wheel and keys (WebBar); a press and a repeat return the
    // milliseconds to the next repeat, 0 for none.
    int barPress(int controlId, double x, double y, bool touch);
    void barMove(int controlId, double x, double y);
    void barRelease(int controlId, double x, double y);
    void barCancel(int controlId);
    int barRepeat(int controlId);
    void barWheel(int controlId, double deltaX, double deltaY, int deltaMode);
    void barKey(int controlId, int code);
    // The page's device pixel ratio or its scale has changed: every picture is drawn again at
    // the new ratio.
    void redraw();

    // The buffer a picture box draws into, with the record of what it drew; null for another
    // control or one not shown yet.
    const pixels::PictureBuffer* pictureOf(const Control& control) const;

    // The host that receives the page's events, or null.
    static WebScreenHost* current();

    // Sends every rectangle drawn since the last call to the page: the user's actions above do
    // it themselves, anything else that drives the screens (opening a set-up) calls it after.
    void paintDirty();

  private:
    void bind(Control& control, int screenId);
    template <typename T>
    T* boundAs(int controlId, ControlKind kind) const;
    // The bar of a control id, shown again and painted after `act`; what `act` returns.
    template <typename Act>
    auto onBar(int controlId, Act act);

    std::map<const Screen*, int> screenIds_;
    std::vector<Screen*> screens_;
    std::vector<BoundControl> controls_;
    bool ended_ = false;
};

}  // namespace canvas::web
