// SPDX-License-Identifier: GPL-3.0-or-later
// Control models: the properties and events the screens use, with no toolkit behind them. A
// binding observes a control (setObserver) to mirror its properties on a widget, and feeds the
// user's actions back through the user* members, which respect Enabled.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "canvas/surface.h"
#include "canvas/types.h"

namespace canvas {

enum class ControlKind { CommandButton, HScrollBar, TextBox, Label, Image, Timer, PictureBox };

class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }

    const TwipsRect& geometry() const { return geometry_; }
    void place(TwipsRect rect) { geometry_ = rect; }
    const FontSpec& font() const { return font_; }
    void setFont(FontSpec font) { font_ = std::move(font); }
    // What a screen reader announces: the caption of the label beside the control.
    const std::string& accessibleName() const { return accessibleName_; }
    void setAccessibleName(std::string name) { accessibleName_ = std::move(name); }
    // A longer account for a screen reader, such as what a picture shows; may change at run time.
    const std::string& accessibleDescription() const { return accessibleDescription_; }
    void setAccessibleDescription(std::string description);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The binding's hook, called after a property shown by the widget has changed.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  protected:
    Control(ControlKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    void notify() const {
        if (observer_) observer_();
    }

  private:
    ControlKind kind_;
    std::string name_;
    TwipsRect geometry_;
    FontSpec font_;
    std::string accessibleName_;
    std::string accessibleDescription_;
    bool enabled_ = true;
    std::function<void()> observer_;
};

class CommandButton final : public Control {
  public:
    explicit CommandButton(std::string name)
        : Control(ControlKind::CommandButton, std::move(name)) {}
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    // The user presses the button: raises Click only while Enabled.
    void click();
    std::function<void()> onClick;

  private:
    std::string caption_;
};

class HScrollBar final : public Control {
  public:
    explicit HScrollBar(std::string name) : Control(ControlKind::HScrollBar, std::move(name)) {}
    std::int16_t Value() const { return value_; }
    std::int16_t Min() const { return min_; }
    std::int16_t Max() const { return max_; }
    std::int16_t SmallChange() const { return smallChange_; }
    std::int16_t LargeChange() const { return largeChange_; }
    // Layout: range, steps and the value as laid out. Raises no Change.
    void configure(std::int16_t min, std::int16_t max, std::int16_t smallChange,
                   std::int16_t largeChange, std::int16_t value);

    // Sets Value, kept within Min..Max; raises Change unless the value is unchanged.
    void setValue(int value);
    // The user's actions; they do nothing while the bar is disabled.
    void userSetValue(int value);
    void userStepSmall(int direction);
    void userStepLarge(int direction);
    std::function<void()> onChange;

    // What a screen reader says for the value: the words of the box beside the bar with their
    // unit ("50 kg"), written by the screen with the box (canvas/quantities.h). The student never
    // sees it.
    const std::string& accessibleValueText() const { return accessibleValueText_; }
    void setAccessibleValueText(std::string text);

  private:
    std::string accessibleValueText_;
    std::int16_t value_ = 0;
    std::int16_t min_ = 0;
    std::int16_t max_ = 32767;
    std::int16_t smallChange_ = 1;
    std::int16_t largeChange_ = 1;
};

class TextBox final : public Control {
  public:
    // The most UTF-16 code units a box holds, as the desktop's line edit; the bindings cut
    // what is typed, pasted or dropped to it.
    static constexpr int kMaxLength = 32767;

    explicit TextBox(std::string name) : Control(ControlKind::TextBox, std::move(name)) {}
    const std::string& Text() const { return text_; }
    // The program's write always replaces what the box shows, typed text included.
    void setText(std::string text);
    // The user typed; the program never reads this back.
    void userEdited(std::string text) { text_ = std::move(text); }

  private:
    std::string text_;
};

class Label final : public Control {
  public:
    explicit Label(std::string name) : Control(ControlKind::Label, std::move(name)) {}
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    // No colour means the toolkit's default text colour.
    std::optional<Rgb> ForeColor;

  private:
    std::string caption_;
};

// A picture stretched to its box; the binding knows how to paint each named picture.
class Image final : public Control {
  public:
    explicit Image(std::string name) : Control(ControlKind::Image, std::move(name)) {}
    std::string pictureName;
};

class Timer final : public Control {
  public:
    explicit Timer(std::string name) : Control(ControlKind::Timer, std::move(name)) {}
    // Milliseconds between ticks; 0 never fires.
    int Interval() const { return intervalMs_; }
    void setInterval(int intervalMs);
    bool ticking() const { return Enabled() && intervalMs_ > 0; }
    // One tick: raises Timer only while ticking.
    void fire();
    std::function<void()> onTimer;

  private:
    int intervalMs_ = 0;
};

class PictureBox final : public Control {
  public:
    explicit PictureBox(std::string name) : Control(ControlKind::PictureBox, std::move(name)) {}

    // Outer size in twips, border included, in single precision as the toolkit gives it.
    float Width() const { return static_cast<float>(geometry().width); }
    float Height() const { return static_cast<float>(geometry().height); }

    Rgb BackColor = kBackground;
    Rgb ForeColor = kBlack;
    // Pen width in device-independent pixels.
    int DrawWidth = 1;
    // Text size in points.
    double FontSize = 8.25;
    // The current position, twips: the end of the last segment, where text goes.
    double CurrentX = 0;
    double CurrentY = 0;

    // Coordinates are doubles here and reach the surface rounded to single precision.
    void line(double x1, double y1, double x2, double y2, Rgb colour);
    void line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, ForeColor); }
    void fillRect(double x1, double y1, double x2, double y2, Rgb colour);
    void circle(double cx, double cy, double radius, Rgb colour);
    void circle(double cx, double cy, double radius) { circle(cx, cy, radius, ForeColor); }
    // Angles in radians within 0..2pi; an angle outside breaks a contract.
    void arc(double cx, double cy, double radius, Rgb colour, double startRad, double endRad);
    // Writes text with its top-left corner at the current position, in ForeColor.
    void print(const std::string& utf8);

    // Where drawing goes; the binding attaches its image, tests a recorder.
    void setSurface(Surface* surface) { surface_ = surface ? surface : &nullSurface_; }

  private:
    NullSurface nullSurface_;
    Surface* surface_ = &nullSurface_;
};

// Calls `visit` with the control as its own kind, so that a binding is one overload per kind.
template <typename Visit>
decltype(auto) visitControl(Control& control, Visit&& visit) {
    switch (control.kind()) {
        case ControlKind::CommandButton:
            return visit(static_cast<CommandButton&>(control));
        case ControlKind::HScrollBar:
            return visit(static_cast<HScrollBar&>(control));
        case ControlKind::TextBox:
            return visit(static_cast<TextBox&>(control));
        case ControlKind::Label:
            return visit(static_cast<Label&>(control));
        case ControlKind::Image:
            return visit(static_cast<Image&>(control));
        case ControlKind::Timer:
            return visit(static_cast<Timer&>(control));
        case ControlKind::PictureBox:
            break;
    }
    return visit(static_cast<PictureBox&>(control));
}

}  // namespace canvas
