// SPDX-License-Identifier: GPL-3.0-or-later
// A window of the program: its caption, its controls and its Load and Unload events. A screen
// is created at its first showing and lives until the program ends; leaving it only hides it.
#pragma once

#include <string>
#include <vector>

#include "canvas/controls.h"
#include "canvas/units.h"

namespace canvas {

class Screen;

// What a screen may ask of the program around it.
class Navigator {
  public:
    virtual ~Navigator() = default;
    // Hides `from` and shows the screen named `target`, creating it on its first showing.
    virtual void switchTo(Screen& from, const std::string& target) = 0;
    // Ends the program at once; no further event of any screen runs.
    virtual void endProgram() = 0;
};

class Screen {
  public:
    Screen(std::string name, std::string caption)
        : name_(std::move(name)), caption_(std::move(caption)) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    virtual ~Screen() = default;

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    static constexpr int clientWidthTwips() { return kClientWidthTwips; }
    static constexpr int clientHeightTwips() { return kClientHeightTwips; }

    // Every control, in the order the screen added them (the reading order).
    const std::vector<Control*>& controls() const { return controls_; }
    Control* findControl(const std::string& name) const;
    // The control of that name as its own kind, for code that drives a screen by names; a name
    // that is missing or of another kind is a programming error and stops the program.
    template <typename T>
    T& control(const std::string& name) const {
        T* found = dynamic_cast<T*>(findControl(name));
        if (!found) missingControl(name);
        return *found;
    }

    void setNavigator(Navigator* navigator) { navigator_ = navigator; }

    // Raises Load the first time only.
    void raiseLoad();
    bool loaded() const { return loaded_; }
    // The user closes the window.
    void raiseUnload() { onUnload(); }

  protected:
    virtual void onLoad() {}
    // Closing any window ends the program.
    virtual void onUnload() { endProgram(); }

    template <typename... C>
    void addControls(C&... controls) {
        (controls_.push_back(&controls), ...);
    }
    // The last step of the handler that calls it.
    void switchTo(const std::string& target);
    void endProgram();

  private:
    [[noreturn]] void missingControl(const std::string& name) const;

    std::string name_;
    std::string caption_;
    std::vector<Control*> controls_;
    Navigator* navigator_ = nullptr;
    bool loaded_ = false;
};

}  // namespace canvas
