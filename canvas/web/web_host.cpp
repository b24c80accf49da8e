// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "canvas/caption.h"
#include "canvas/device_pixels.h"
#include "canvas/web/picture_buffer.h"

namespace canvas::web {

namespace {

// The page's side: canvas/web/page.js. Geometry in CSS pixels, left, top, width, height.
// clang-format off
EM_JS(void, pagePanel, (int screenId, const char* name, const char* caption), {
    Module.page.panel(screenId, UTF8ToString(name), UTF8ToString(caption));
});
EM_JS(void, pageShowPanel, (int screenId), { Module.page.showPanel(screenId); });
EM_JS(void, pageHidePanel, (int screenId), { Module.page.hidePanel(screenId); });
EM_JS(void, pageRemovePanel, (int screenId), { Module.page.removePanel(screenId); });
EM_JS(void, pageButton, (int id, int screenId, const char* name, int l, int t, int w, int h,
                         int fontPx, int bold, int italic), {
    Module.page.button(id, screenId, UTF8ToString(name), [l, t, w, h], [fontPx, bold, italic]);
});
EM_JS(void, pageScrollBar, (int id, int screenId, const char* name, int l, int t, int w, int h), {
    Module.page.scrollBar(id, screenId, UTF8ToString(name), [l, t, w, h]);
});
EM_JS(void, pageTextBox, (int id, int screenId, const char* name, int l, int t, int w, int h,
                          int fontPx, int bold, int italic, int maxLength), {
    Module.page.textBox(id, screenId, UTF8ToString(name), [l, t, w, h], [fontPx, bold, italic],
                        maxLength);
});
EM_JS(void, pageLabel, (int id, int screenId, const char* name, int l, int t, int w, int h,
                        int fontPx, int bold, int italic, const char* colour), {
    Module.page.label(id, screenId, UTF8ToString(name), [l, t, w, h], [fontPx, bold, italic],
                      UTF8ToString(colour));
});
EM_JS(void, pageImage, (int id, int screenId, const char* name, int l, int t, int w, int h), {
    Module.page.image(id, screenId, UTF8ToString(name), [l, t, w, h]);
});
EM_JS(void, pagePicture, (int id, int screenId, const char* name, int l, int t, int w, int h,
                          int interiorW, int interiorH, int backingW, int backingH), {
    Module.page.picture(id, screenId, UTF8ToString(name), [l, t, w, h], [interiorW, interiorH],
                        [backingW, backingH]);
});
// A caption as the core fits it: its pieces, one a line, joined by line feeds; its size and line
// height in CSS pixels; and the left, top and width of its lines' block in the control.
EM_JS(void, pageSetCaption, (int id, const char* pieces, int sizePx, int lineHeightPx,
                             double left, double top, double width), {
    var text = UTF8ToString(pieces);
    Module.page.setCaption(id, text ? text.split('\n') : [], sizePx, lineHeightPx,
                           [left, top, width]);
});
EM_JS(void, pageSetEnabled, (int id, int enabled), { Module.page.setEnabled(id, !!enabled); });
EM_JS(void, pageSetText, (int id, const char* text), {
    Module.page.setText(id, UTF8ToString(text));
});
EM_JS(void, pageSetBar, (int id, int min, int max, int large, int value), {
    Module.page.setBar(id, min, max, large, value);
});
// A bar's value in the screen's words, for aria-valuetext; a page without the call ignores it.
EM_JS(void, pageSetValueText, (int id, const char* text), {
    if (Module.page.setValueText) Module.page.setValueText(id, UTF8ToString(text));
});
EM_JS(void, pageSetAccessibleName, (int id, const char* name), {
    Module.page.setAccessibleName(id, UTF8ToString(name));
});
EM_JS(void, pageSetDescription, (int id, const char* text), {
    Module.page.setDescription(id, UTF8ToString(text));
});
EM_JS(void, pagePaint, (int id, const void* rgba, int x, int y, int w, int h), {
    Module.page.paint(id, rgba, x, y, w, h);
});
EM_JS(void, pageTimer, (int id, int intervalMs, int ticking), {
    Module.page.timer(id, intervalMs, !!ticking);
});
EM_JS(void, pageEnded, (), { Module.page.ended(); });
// clang-format on

WebScreenHost* currentHost = nullptr;

void showCaption(int id, const Control& control) {
    const CaptionLayout layout = fitCaption(control);
    const std::vector<std::string> lines = captionPieces(*shownCaption(control).text, layout);
    std::string pieces;
    for (std::size_t i = 0; i < lines.size(); ++i) pieces += (i == 0 ? "" : "\n") + lines[i];
    pageSetCaption(id, pieces.c_str(), layout.sizePx, layout.lineHeightPx, layout.room.left,
                   layout.blockTop, layout.room.right - layout.room.left);
}

// UTF-16 code units of UTF-8 text: a box's length as the page and the desktop count it.
std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string cssColour(const std::optional<Rgb>& colour) {
    if (!colour) return {};
    return "rgb(" + std::to_string(colour->r) + "," + std::to_string(colour->g) + "," +
           std::to_string(colour->b) + ")";
}

}  // namespace

WebScreenHost::WebScreenHost() {
    currentHost = this;
}

WebScreenHost::~WebScreenHost() {
    for (Screen* screen : screens_) {
        if (screen) forget(*screen);
    }
    if (currentHost == this) currentHost = nullptr;
}

WebScreenHost* WebScreenHost::current() {
    return currentHost;
}

void WebScreenHost::prepare(Screen& screen) {
    if (windows_.count(&screen)) return;
    const int screenId = static_cast<int>(screens_.size());
    screens_.push_back(&screen);
    Window& window = windows_[&screen];
    window.screenId = screenId;
    pagePanel(screenId, screen.name().c_str(), screen.caption().c_str());
    for (Control* control : screen.controls()) bind(*control, screenId, window);
}

void WebScreenHost::bind(Control& control, int screenId, Window& window) {
    const int id = static_cast<int>(controls_.size());
    controls_.push_back({&control, screenId});
    const TwipsRect& g = control.geometry();
    const int l = dipOfTwips(g.left), t = dipOfTwips(g.top);
    const int w = dipOfTwips(g.width), h = dipOfTwips(g.height);
    const FontSpec& font = control.font();
    const int px = textPixelSize(font.sizePt);
    const char* name = control.name().c_str();
    std::function<void()> sync;

    switch (control.kind()) {
        case ControlKind::CommandButton: {
            auto& model = static_cast<CommandButton&>(control);
            pageButton(id, screenId, name, l, t, w, h, px, font.bold, font.italic);
            sync = [id, &model] {
                showCaption(id, model);
                pageSetAccessibleName(id, model.Caption().c_str());
            };
            break;
        }
        case ControlKind::HScrollBar: {
            auto& model = static_cast<HScrollBar&>(control);
            pageScrollBar(id, screenId, name, l, t, w, h);
            sync = [id, &model] {
                pageSetBar(id, model.Min(), model.Max(), model.LargeChange(), model.Value());
                pageSetValueText(id, model.accessibleValueText().c_str());
            };
            break;
        }
        case ControlKind::TextBox: {
            auto& model = static_cast<TextBox&>(control);
            pageTextBox(id, screenId, name, l, t, w, h, px, font.bold, font.italic,
                        TextBox::kMaxLength);
            sync = [id, &model] { pageSetText(id, model.Text().c_str()); };
            break;
        }
        case ControlKind::Label: {
            auto& model = static_cast<Label&>(control);
            pageLabel(id, screenId, name, l, t, w, h, px, font.bold, font.italic,
                      cssColour(model.ForeColor).c_str());
            sync = [id, &model] { showCaption(id, model); };
            break;
        }
        case ControlKind::Image:
            pageImage(id, screenId, name, l, t, w, h);
            break;
        case ControlKind::Timer: {
            auto& model = static_cast<Timer&>(control);
            model.setObserver(
                [id, &model] { pageTimer(id, model.Interval(), model.ticking() ? 1 : 0); });
            return;
        }
        case ControlKind::PictureBox: {
            auto& model = static_cast<PictureBox&>(control);
            const DipSize interior = pictureInteriorDip(g);
            auto buffer = std::make_unique<PictureBuffer>(
                interior, emscripten_get_device_pixel_ratio(), model.BackColor);
            pagePicture(id, screenId, name, l, t, w, h, interior.width, interior.height,
                        buffer->width(), buffer->height());
            model.setSurface(&buffer->surface());
            buffer->setPageId(id);
            // The whole background once; afterwards only what a drawing call touched.
            buffer->markAll();
            window.pictures.push_back(std::move(buffer));
            break;
        }
    }
    if (!control.accessibleName().empty()) {
        pageSetAccessibleName(id, control.accessibleName().c_str());
    }
    auto describe = [id, &control] {
        pageSetDescription(id, control.accessibleDescription().c_str());
    };
    // Pictures and images take no input, so they show no enabled state.
    const bool takesInput =
        control.kind() != ControlKind::Image && control.kind() != ControlKind::PictureBox;
    auto enable = [id, &control, takesInput] {
        if (takesInput) pageSetEnabled(id, control.Enabled() ? 1 : 0);
    };
    if (sync) sync();
    describe();
    enable();
    control.setObserver([sync, describe, enable] {
        if (sync) sync();
        describe();
        enable();
    });
}

void WebScreenHost::show(Screen& screen, Screen*) {
    const auto it = windows_.find(&screen);
    if (it == windows_.end()) return;
    paintDirty();
    pageShowPanel(it->second.screenId);
}

void WebScreenHost::hide(Screen& screen) {
    const auto it = windows_.find(&screen);
    if (it != windows_.end()) pageHidePanel(it->second.screenId);
}

void WebScreenHost::forget(Screen& screen) {
    const auto it = windows_.find(&screen);
    if (it == windows_.end()) return;
    for (Control* control : screen.controls()) {
        control->setObserver({});
        if (control->kind() == ControlKind::PictureBox) {
            static_cast<PictureBox*>(control)->setSurface(nullptr);
        }
    }
    for (Bound& bound : controls_) {
        if (bound.screenId == it->second.screenId) bound.control = nullptr;
    }
    pageRemovePanel(it->second.screenId);
    screens_[it->second.screenId] = nullptr;
    windows_.erase(it);
}

void WebScreenHost::quit() {
    ended_ = true;
    pageEnded();
}

template <typename T>
T* WebScreenHost::boundAs(int controlId, ControlKind kind) const {
    if (ended_ || controlId < 0 || controlId >= static_cast<int>(controls_.size())) return nullptr;
    Control* control = controls_[controlId].control;
    if (!control || control->kind() != kind) return nullptr;
    return static_cast<T*>(control);
}

void WebScreenHost::click(int controlId) {
    if (auto* button = boundAs<CommandButton>(controlId, ControlKind::CommandButton)) {
        button->click();
    }
    paintDirty();
}

void WebScreenHost::scroll(int controlId, int action, int amount) {
    if (auto* bar = boundAs<HScrollBar>(controlId, ControlKind::HScrollBar)) {
        const int direction = amount < 0 ? -1 : +1;
        if (action == 0) bar->userSetValue(amount);
        if (action == 1) bar->userStepSmall(direction);
        if (action == 2) bar->userStepLarge(direction);
    }
    paintDirty();
}

void WebScreenHost::edit(int controlId, std::string_view text) {
    // The page cuts what is typed to the box's length; anything longer is refused unread.
    if (text.size() > kMaxEditBytes || utf16Length(text) > TextBox::kMaxLength) return;
    if (auto* box = boundAs<TextBox>(controlId, ControlKind::TextBox)) {
        box->userEdited(std::string(text));
    }
}

void WebScreenHost::tick(int controlId) {
    if (auto* timer = boundAs<Timer>(controlId, ControlKind::Timer)) timer->fire();
    paintDirty();
}

void WebScreenHost::close(int screenId) {
    if (ended_ || screenId < 0 || screenId >= static_cast<int>(screens_.size())) return;
    if (Screen* screen = screens_[screenId]) screen->raiseUnload();
    paintDirty();
}

void WebScreenHost::paintDirty() {
    for (auto& [screen, window] : windows_) {
        for (auto& picture : window.pictures) {
            picture->takeDirty([&](int x, int y, int w, int h, const std::uint8_t* rgba) {
                pagePaint(picture->pageId(), rgba, x, y, w, h);
            });
        }
    }
}

}  // namespace canvas::web

// The page calls these; see canvas/web/page.js.
extern "C" {

EMSCRIPTEN_KEEPALIVE void movarel_click(int controlId) {
    if (auto* host = canvas::web::WebScreenHost::current()) host->click(controlId);
}

EMSCRIPTEN_KEEPALIVE void movarel_scroll(int controlId, int action, int amount) {
    if (auto* host = canvas::web::WebScreenHost::current()) host->scroll(controlId, action, amount);
}

EMSCRIPTEN_KEEPALIVE void movarel_edit(int controlId, const char* text, int bytes) {
    if (bytes < 0) return;
    if (auto* host = canvas::web::WebScreenHost::current()) {
        host->edit(controlId, std::string_view(text, static_cast<std::size_t>(bytes)));
    }
}

EMSCRIPTEN_KEEPALIVE void movarel_tick(int controlId) {
    if (auto* host = canvas::web::WebScreenHost::current()) host->tick(controlId);
}

EMSCRIPTEN_KEEPALIVE void movarel_close(int screenId) {
    if (auto* host = canvas::web::WebScreenHost::current()) host->close(screenId);
}
}
