// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/web/web_host.h"

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "canvas/caption.h"
#include "canvas/device_pixels.h"
#include "run/simulation_screen.h"

namespace canvas::web {

namespace {

// The page's side: web/page.js. Geometry in CSS pixels, left, top, width, height.
// clang-format off
EM_JS(void, pageConfigure, (const char* barKeys, int maxLength), {
    Module.page.configure(UTF8ToString(barKeys).split(' '), maxLength);
});
EM_JS(void, pagePanel, (int screenId, const char* name, const char* caption, int clientWidth,
                        int clientHeight), {
    Module.page.panel(screenId, UTF8ToString(name), UTF8ToString(caption),
                      [clientWidth, clientHeight]);
});
EM_JS(void, pageShowPanel, (int screenId), { Module.page.showPanel(screenId); });
EM_JS(void, pageHidePanel, (int screenId), { Module.page.hidePanel(screenId); });
EM_JS(void, pageRemovePanel, (int screenId), { Module.page.removePanel(screenId); });
// kind: one of the page's kinds of control (button, label, textbox, scrollbar, picture, image,
// timer); the font's size in CSS pixels to the em.
EM_JS(void, pageControl, (const char* kind, int id, int screenId, const char* name, int l, int t,
                          int w, int h, int fontPx, int bold, int italic), {
    Module.page.control(UTF8ToString(kind), id, screenId, UTF8ToString(name), [l, t, w, h],
                        [fontPx, !!bold, !!italic]);
});
// A caption as the core fits it: its pieces, one a line, joined by line feeds; each line's
// advance, one double a line; its size and line height in CSS pixels; the left, top and width
// of its lines' block in the control; and how far below a line's top its baseline lies.
EM_JS(void, pageSetCaption, (int id, const char* pieces, const double* advances, int sizePx,
                             int lineHeightPx, double left, double top, double width,
                             double baseline), {
    var text = UTF8ToString(pieces);
    var lines = text ? text.split('\n') : [];
    var first = advances >> 3;
    Module.page.setCaption(id, lines, Array.from(HEAPF64.subarray(first, first + lines.length)),
                           sizePx, lineHeightPx, [left, top, width], baseline);
});
EM_JS(void, pageSetEnabled, (int id, int enabled), { Module.page.setEnabled(id, !!enabled); });
EM_JS(void, pageSetText, (int id, const char* text), {
    Module.page.setText(id, UTF8ToString(text));
});
EM_JS(void, pageSetColour, (int id, const char* colour), {
    Module.page.setColour(id, UTF8ToString(colour));
});
// A bar's range and value; its arrows' width, its thumb's left edge and length, in CSS pixels;
// and which of the left arrow, the thumb and the right arrow looks pressed.
EM_JS(void, pageSetBar, (int id, int min, int max, int value, int arrow, int thumbLeft,
                         int thumb, int leftPressed, int thumbPressed, int rightPressed), {
    Module.page.setBar(id, [min, max, value], [arrow, thumbLeft, thumb],
                       [!!leftPressed, !!thumbPressed, !!rightPressed]);
});
// A bar's value in the screen's words, for aria-valuetext.
EM_JS(void, pageSetValueText, (int id, const char* text), {
    Module.page.setValueText(id, UTF8ToString(text));
});
EM_JS(void, pageSetAccessibleName, (int id, const char* name), {
    Module.page.setAccessibleName(id, UTF8ToString(name));
});
EM_JS(void, pageSetDescription, (int id, const char* text), {
    Module.page.setDescription(id, UTF8ToString(text));
});
// The picture's interior in CSS pixels, its backing store in device pixels and their ratio.
EM_JS(void, pageSetBacking, (int id, int interiorWidth, int interiorHeight, int backingWidth,
                             int backingHeight, double ratio), {
    Module.page.setBacking(id, [interiorWidth, interiorHeight], [backingWidth, backingHeight],
                           ratio);
});
// The picture's whole RGBA buffer in the module's heap, its size, and the rectangle of it to put
// onto the canvas, in device pixels: the canvas copies the rectangle from where the pixels lie.
EM_JS(void, pagePaint, (int id, const void* rgba, int width, int height, int x, int y, int w,
                        int h), {
    Module.page.paint(id, rgba, [width, height], [x, y, w, h]);
});
EM_JS(void, pageTimer, (int id, int intervalMs, int ticking), {
    Module.page.timer(id, intervalMs, !!ticking);
});
// The device pixels of a CSS pixel of a screen as the page shows it: the device pixel ratio
// times the scale that fits the screen into the window.
EM_JS(double, pagePixelRatio, (), { return Module.page.pixelRatio(); });
EM_JS(void, pageEnded, (), { Module.page.ended(); });
// The shown simulation's run record has changed: the lesson's graph follows it (web/lesson.js).
EM_JS(void, pageRunChanged, (), { Module.page.runChanged(); });
// clang-format on

WebScreenHost* currentHost = nullptr;

// UTF-16 code units of UTF-8 text: a box's length as the page and the desktop count it.
std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string cssColour(const Rgb& colour) {
    return "rgb(" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
           std::to_string(colour.b) + ")";
}

void showCaption(int id, const Control& control) {
    const CaptionLayout layout = fitCaption(control);
    const std::vector<std::string> lines = captionPieces(*shownCaption(control).text, layout);
    std::string pieces;
    std::vector<double> advances;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        pieces += (i == 0 ? "" : "\n") + lines[i];
        advances.push_back(layout.lines[i].advance);
    }
    const double baseline = layout.lines.empty() ? 0 : layout.lines[0].baseline - layout.blockTop;
    pageSetCaption(id, pieces.c_str(), advances.data(), layout.sizePx, layout.lineHeightPx,
                   layout.room.left, layout.blockTop, layout.room.right - layout.room.left,
                   baseline);
}

DipSize sizeOf(const Control& control) {
    return {dipOfTwips(control.geometry().width), dipOfTwips(control.geometry().height)};
}

// What a piece of the binding makes of a control: the kind of element the page gives it, whether
// it shows an enabled state, and how it shows the model's own properties each time they change.
struct Piece {
    const char* kind = nullptr;
    bool takesInput = true;
    std::function<void()> show;
};

// One piece for each kind of control. Each may keep what it needs in `bound`; `id` is the
// control's id on the page, whose element is made once the piece is.

Piece pieceFor(CommandButton& model, int id, BoundControl&) {
    return {"button", true, [id, &model] {
                showCaption(id, model);
                pageSetAccessibleName(id, model.Caption().c_str());
            }};
}

Piece pieceFor(Label& model, int id, BoundControl&) {
    return {"label", true, [id, &model] {
                if (model.ForeColor) pageSetColour(id, cssColour(*model.ForeColor).c_str());
                showCaption(id, model);
            }};
}

Piece pieceFor(TextBox& model, int id, BoundControl&) {
    return {"textbox", true, [id, &model] { pageSetText(id, model.Text().c_str()); }};
}

Piece pieceFor(HScrollBar& model, int id, BoundControl& bound) {
    bound.bar = std::make_unique<WebBar>(model, sizeOf(model));
    WebBar& bar = *bound.bar;
    return {"scrollbar", true, [id, &model, &bar] {
                // A disabled bar hears no more of a press it was holding.
                if (!model.Enabled()) bar.cancel();
                const BarLayout shown = bar.layout();
                pageSetBar(id, shown.min, shown.max, shown.value, shown.arrow, shown.thumbLeft,
                           shown.thumb, bar.looksPressed(BarPart::LeftArrow),
                           bar.looksPressed(BarPart::Thumb), bar.looksPressed(BarPart::RightArrow));
                pageSetValueText(id, model.accessibleValueText().c_str());
            }};
}

// The picture draws into its buffer at the page's ratio; the whole background is sent once,
// afterwards only what a drawing call touched.
Piece pieceFor(PictureBox& model, int id, BoundControl& bound) {
    const DipSize interior = pictureInteriorDip(model.geometry());
    bound.picture =
        std::make_unique<pixels::PictureBuffer>(interior, pagePixelRatio(), model.BackColor);
    pixels::PictureBuffer& picture = *bound.picture;
    model.setSurface(&picture);
    picture.markAll();
    return {"picture", false, [id, &picture] {
                pageSetBacking(id, picture.interior().width, picture.interior().height,
                               picture.width(), picture.height(), picture.devicePixelRatio());
            }};
}

Piece pieceFor(Image&, int, BoundControl&) {
    return {"image", false, {}};
}

Piece pieceFor(Timer& model, int id, BoundControl&) {
    return {"timer", false,
            [id, &model] { pageTimer(id, model.Interval(), model.ticking() ? 1 : 0); }};
}

}  // namespace

WebScreenHost::WebScreenHost() {
    currentHost = this;
    std::string keys;
    for (const char* name : kBarKeyNames) keys += (keys.empty() ? "" : " ") + std::string(name);
    pageConfigure(keys.c_str(), TextBox::kMaxLength);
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
    if (screenIds_.count(&screen)) return;
    const int screenId = static_cast<int>(screens_.size());
    screens_.push_back(&screen);
    screenIds_[&screen] = screenId;
    pagePanel(screenId, screen.name().c_str(), screen.caption().c_str(),
              dipOfTwips(Screen::clientWidthTwips()), dipOfTwips(Screen::clientHeightTwips()));
    for (Control* control : screen.controls()) bind(*control, screenId);
    // The page is told when a run's record changes, rather than asking after every call.
    if (auto* simulation = dynamic_cast<SimulationScreen*>(&screen)) {
        simulation->setRunObserver([] { pageRunChanged(); });
    }
}

void WebScreenHost::bind(Control& control, int screenId) {
    const int id = static_cast<int>(controls_.size());
    controls_.push_back({&control, screenId, {}, {}, {}});
    BoundControl& bound = controls_.back();
    const Piece piece =
        visitControl(control, [&](auto& model) { return pieceFor(model, id, bound); });
    const TwipsRect& g = control.geometry();
    const FontSpec& font = control.font();
    pageControl(piece.kind, id, screenId, control.name().c_str(), dipOfTwips(g.left),
                dipOfTwips(g.top), dipOfTwips(g.width), dipOfTwips(g.height),
                textPixelSize(font.sizePt), font.bold, font.italic);
    if (!control.accessibleName().empty()) {
        pageSetAccessibleName(id, control.accessibleName().c_str());
    }
    const bool takesInput = piece.takesInput;
    bound.show = [id, &control, show = piece.show, takesInput] {
        if (show) show();
        pageSetDescription(id, control.accessibleDescription().c_str());
        if (takesInput) pageSetEnabled(id, control.Enabled() ? 1 : 0);
    };
    bound.show();
    control.setObserver(bound.show);
}

void WebScreenHost::show(Screen& screen, Screen*) {
    const auto it = screenIds_.find(&screen);
    if (it == screenIds_.end()) return;
    paintDirty();
    pageShowPanel(it->second);
}

void WebScreenHost::hide(Screen& screen) {
    const auto it = screenIds_.find(&screen);
    if (it != screenIds_.end()) pageHidePanel(it->second);
}

void WebScreenHost::forget(Screen& screen) {
    const auto it = screenIds_.find(&screen);
    if (it == screenIds_.end()) return;
    const int screenId = it->second;
    for (Control* control : screen.controls()) {
        control->setObserver({});
        if (control->kind() == ControlKind::PictureBox) {
            static_cast<PictureBox*>(control)->setSurface(nullptr);
        }
    }
    for (BoundControl& bound : controls_) {
        if (bound.screenId == screenId) bound = {nullptr, screenId, {}, {}, {}};
    }
    pageRemovePanel(screenId);
    screens_[screenId] = nullptr;
    screenIds_.erase(it);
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

template <typename Act>
auto WebScreenHost::onBar(int controlId, Act act) {
    using Result = decltype(act(std::declval<WebBar&>()));
    Result result{};
    if (boundAs<HScrollBar>(controlId, ControlKind::HScrollBar)) {
        result = act(*controls_[controlId].bar);
        controls_[controlId].show();
    }
    paintDirty();
    return result;
}

int WebScreenHost::barPress(int controlId, double x, double y, bool touch) {
    return onBar(controlId, [&](WebBar& bar) { return bar.press(x, y, touch); });
}

void WebScreenHost::barMove(int controlId, double x, double y) {
    onBar(controlId, [&](WebBar& bar) { return (bar.moveTo(x, y), 0); });
}

void WebScreenHost::barRelease(int controlId, double x, double y) {
    onBar(controlId, [&](WebBar& bar) { return (bar.release(x, y), 0); });
}

void WebScreenHost::barCancel(int controlId) {
    onBar(controlId, [](WebBar& bar) { return (bar.cancel(), 0); });
}

int WebScreenHost::barRepeat(int controlId) {
    return onBar(controlId, [](WebBar& bar) { return bar.repeat(); });
}

void WebScreenHost::barWheel(int controlId, double deltaX, double deltaY, int deltaMode) {
    onBar(controlId, [&](WebBar& bar) { return (bar.wheel(deltaX, deltaY, deltaMode), 0); });
}

void WebScreenHost::barKey(int controlId, int code) {
    onBar(controlId, [&](WebBar& bar) { return (bar.key(code), 0); });
}

void WebScreenHost::redraw() {
    if (ended_) return;
    const double ratio = pagePixelRatio();
    for (BoundControl& bound : controls_) {
        if (bound.picture && bound.picture->redrawAt(ratio)) bound.show();
    }
    paintDirty();
}

const pixels::PictureBuffer* WebScreenHost::pictureOf(const Control& control) const {
    for (const BoundControl& bound : controls_) {
        if (bound.control == &control) return bound.picture.get();
    }
    return nullptr;
}

void WebScreenHost::paintDirty() {
    for (std::size_t id = 0; id < controls_.size(); ++id) {
        if (!controls_[id].picture) continue;
        const pixels::PictureBuffer& picture = *controls_[id].picture;
        const std::uint8_t* rgba = picture.pixels().rgba();
        controls_[id].picture->takeDirtyAreas([&](const pixels::PixelRect& r) {
            pagePaint(static_cast<int>(id), rgba, picture.width(), picture.height(), r.left, r.top,
                      r.width, r.height);
        });
    }
}

}  // namespace canvas::web

namespace {

canvas::web::WebScreenHost* host() {
    return canvas::web::WebScreenHost::current();
}

}  // namespace

// The page calls these; see web/page.js.
extern "C" {

EMSCRIPTEN_KEEPALIVE void movarel_click(int controlId) {
    if (host()) host()->click(controlId);
}

EMSCRIPTEN_KEEPALIVE void movarel_edit(int controlId, const char* text, int bytes) {
    if (bytes < 0 || !host()) return;
    host()->edit(controlId, std::string_view(text, static_cast<std::size_t>(bytes)));
}

EMSCRIPTEN_KEEPALIVE void movarel_tick(int controlId) {
    if (host()) host()->tick(controlId);
}

EMSCRIPTEN_KEEPALIVE void movarel_close(int screenId) {
    if (host()) host()->close(screenId);
}

EMSCRIPTEN_KEEPALIVE int movarel_bar_press(int controlId, double x, double y, int touch) {
    return host() ? host()->barPress(controlId, x, y, touch != 0) : 0;
}

EMSCRIPTEN_KEEPALIVE void movarel_bar_move(int controlId, double x, double y) {
    if (host()) host()->barMove(controlId, x, y);
}

EMSCRIPTEN_KEEPALIVE void movarel_bar_release(int controlId, double x, double y) {
    if (host()) host()->barRelease(controlId, x, y);
}

EMSCRIPTEN_KEEPALIVE void movarel_bar_cancel(int controlId) {
    if (host()) host()->barCancel(controlId);
}

EMSCRIPTEN_KEEPALIVE int movarel_bar_repeat(int controlId) {
    return host() ? host()->barRepeat(controlId) : 0;
}

EMSCRIPTEN_KEEPALIVE void movarel_bar_wheel(int controlId, double deltaX, double deltaY,
                                            int deltaMode) {
    if (host()) host()->barWheel(controlId, deltaX, deltaY, deltaMode);
}

EMSCRIPTEN_KEEPALIVE void movarel_bar_key(int controlId, int code) {
    if (host()) host()->barKey(controlId, code);
}

EMSCRIPTEN_KEEPALIVE void movarel_redraw() {
    if (host()) host()->redraw();
}
}
