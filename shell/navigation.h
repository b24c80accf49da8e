// SPDX-License-Identifier: GPL-3.0-or-later
// The screen switch and the end of the program. Screens are created at their first showing and
// kept until the program ends, or until a set-up in words drops one to open it afresh; a switch
// hides the current screen, then shows the target.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/host.h"
#include "canvas/screen.h"
#include "lesson/run_series.h"

namespace shell {

class Shell final : public canvas::Navigator {
  public:
    using Factory = std::function<std::unique_ptr<canvas::Screen>()>;

    explicit Shell(canvas::ScreenHost& host) : host_(host) {}
    ~Shell() override;

    void addScreen(const std::string& name, Factory factory);
    // Shows the first screen.
    void start(const std::string& first);

    void switchTo(canvas::Screen& from, const std::string& target) override;
    void endProgram() override;

    bool ended() const { return ended_; }
    // The screen's instance, or null while it has never been shown.
    canvas::Screen* instance(const std::string& name) const;
    // Drops the instance of a screen that is not shown, so that its next showing makes and loads
    // it anew, with its opening values; nothing for the shown screen or one never shown.
    void drop(const std::string& name);
    canvas::Screen* visible() const { return visible_; }
    // The series of runs of the simulation screen of that name, kept here so that it outlives
    // the screen's instances; empty until a run of it ends by itself or one is read back.
    canvas::RunSeries& series(const std::string& name);

  private:
    canvas::Screen& instanceFor(const std::string& name);

    canvas::ScreenHost& host_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, canvas::RunSeries> series_;
    std::map<std::string, std::unique_ptr<canvas::Screen>> instances_;
    canvas::Screen* visible_ = nullptr;
    bool ended_ = false;
};

// A new, not yet loaded instance of one of the five screens of the program, by name.
std::unique_ptr<canvas::Screen> makeProgramScreen(const std::string& name);

// The names of the five screens, the title first.
const std::vector<std::string>& programScreenNames();

// Registers the five screens of the program.
void addProgramScreens(Shell& shell);

}  // namespace shell
