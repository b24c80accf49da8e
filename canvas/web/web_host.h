// SPDX-License-Identifier: GPL-3.0-or-later
// The browser binding: each screen a panel of the page with one element per control at its fixed
// place (15 twips per CSS pixel), kept in step with the control models; the page's events come
// back through the exported movarel_* functions and reach the models as the user's actions.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/host.h"
#include "canvas/screen.h"

namespace canvas::web {

class PictureBuffer;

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
    // action: 0 sets the value `amount`, 1 steps by the small change, 2 by the large change, in
    // the direction of the sign of `amount`.
    void scroll(int controlId, int action, int amount);
    // text: UTF-8 in the module's heap, put there by the page, at most kMaxEditBytes.
    void edit(int controlId, std::string_view text);
    // The most UTF-8 bytes of a box's TextBox::kMaxLength UTF-16 code units.
    static constexpr std::size_t kMaxEditBytes = 3 * TextBox::kMaxLength;
    void tick(int controlId);
    void close(int screenId);

    // The host that receives the page's events, or null.
    static WebScreenHost* current();

    // Sends every rectangle drawn since the last call to the page: the user's actions above do
    // it themselves, anything else that drives the screens (opening a set-up) calls it after.
    void paintDirty();

  private:
    struct Bound {
        Control* control = nullptr;
        int screenId = 0;
    };
    struct Window {
        int screenId = 0;
        std::vector<std::unique_ptr<PictureBuffer>> pictures;
    };

    void bind(Control& control, int screenId, Window& window);
    template <typename T>
    T* boundAs(int controlId, ControlKind kind) const;

    std::map<const Screen*, Window> windows_;
    std::vector<Screen*> screens_;
    std::vector<Bound> controls_;
    bool ended_ = false;
};

}  // namespace canvas::web
