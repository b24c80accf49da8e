// SPDX-License-Identifier: GPL-3.0-or-later
// What the three simulation screens share: the run. A run is idle, armed (started, its first tick
// not yet come) or running; the screen's bars and buttons are enabled as the state says; the
// simulated clock advances 0.01 s a tick as a running sum; the stop, return and close buttons
// end it. A screen supplies only what a start and a tick do to its figure, and what it says
// about the picture when a run ends. The run's record keeps the screen's settings and results, the
// start, every tenth-of-a-second mark and the tick where the run ended or was stopped, for the
// run's data and its graph.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas/screen.h"
#include "lesson/run_files.h"
#include "lesson/run_record.h"
#include "lesson/run_series.h"

namespace canvas {

// When a screen's picture description is written.
enum class PictureMoment { AtRest, Started, Stopped, Ended };

class SimulationScreen : public Screen {
  public:
    // Where the return button leads.
    static constexpr const char* kMenu = "Form7";

    enum class RunState { Idle, Armed, Running };
    RunState runState() const { return runState_; }

    // Seconds of simulated time since the start of the run, and at the previous tick.
    double simTime() const { return simTime_; }
    double prevSimTime() const { return prevSimTime_; }

    // The current or the last run; not started before the screen's first run.
    const RunRecord& runRecord() const { return record_; }
    // Called after the record changes: a start, the first tick, a mark.
    void setRunObserver(std::function<void()> observer) { runObserver_ = std::move(observer); }
    // How many times the record has changed, for a page that asks rather than being told.
    long runChanges() const { return runChanges_; }
    // The name the run's data is saved under, with the settings of the last run (those of the
    // bars now before the first), or the picture's, with the settings the picture shows.
    std::string fileName(RunFile file) const;

    // The screen's series of runs that ended by themselves (lesson/run_series.h): its own until
    // the program keeps it elsewhere, so that it outlives the screen's instance. A row added
    // counts as a change of the record.
    const RunSeries& series() const { return *series_; }
    RunSeries& series() { return *series_; }
    void keepSeriesIn(RunSeries& series) { series_ = &series; }

  protected:
    // When the stop button can be pressed: from the start on, or from the first tick on.
    enum class StopButton { FromTheStart, FromTheFirstTick };

    using Screen::Screen;

    // Takes over the start, stop and return buttons and the timer; `settings` are the bars, which
    // a run keeps out of the student's reach.
    void bindRun(std::vector<HScrollBar*> settings, CommandButton& start, CommandButton& stop,
                 CommandButton& back, Timer& timer, StopButton stopButton);
    // The controls of an idle screen, as Load leaves them.
    void showIdle();
    // True on the ticks whose simulated time is a whole tenth of a second.
    bool tenthTick() const;
    // A run that stops or ends before its first tick has moved nothing: the picture is at rest.
    PictureMoment shownMoment(PictureMoment moment) const;

    // The start's own work: results, the figure back at home. False when the set-up cannot run,
    // and then nothing starts.
    virtual bool startRun() = 0;
    // Whether this tick moves the figure, ends the run or only stops the timer.
    virtual TickStep nextTick() = 0;
    // One moving tick, with the clock already advanced: move, erase, draw, marks, texts, in the
    // order the screen was designed with (the screens differ, with the same pixels and texts).
    virtual void moveOneTick() = 0;
    // The run is over: Ended by itself, or Stopped by the student; the controls already idle.
    virtual void runOver(PictureMoment how) = 0;
    // The student returns to the menu, the controls already idle.
    virtual void leaving() {}
    // The settings and results of the run about to move, as the screen has computed them; asked
    // at the start and again at the first tick, since the bars may move in between.
    virtual RunQuantities runQuantities() const = 0;
    // The time and distance the boxes show as the run ends by itself, for the series.
    virtual RunEnd runEnd() const = 0;
    // Every moving tick, with the distance the screen writes for it: a tenth-of-a-second tick
    // leaves a mark in the record, and the last tick's distance makes the end's row when the run
    // is over. The speed is the run's acceleration times simTime().
    void recordTick(double distanceM);

    // Closing the window stops the timer and ends the program.
    void onUnload() override;

  private:
    void onStart();
    void onTick();
    void onStop();
    void onBack();
    void enableFor(RunState state);
    void beginRecord();
    // A run that moved and is now over, by itself or by the stop or the return button: its last
    // moving tick becomes the record's last row.
    void endRecord(RunMoment how);
    void runChanged();

    // The controls a run enables and disables.
    struct RunControls {
        std::vector<HScrollBar*> settings;
        CommandButton* start = nullptr;
        CommandButton* stop = nullptr;
        CommandButton* back = nullptr;
        Timer* timer = nullptr;
        StopButton stopButton = StopButton::FromTheStart;
    };
    RunControls run_;
    RunState runState_ = RunState::Idle;
    double simTime_ = 0;
    double prevSimTime_ = 0;
    RunRecord record_;
    double lastDistanceM_ = 0;
    std::function<void()> runObserver_;
    long runChanges_ = 0;
    RunSeries ownSeries_{name()};
    RunSeries* series_ = &ownSeries_;
};

}  // namespace canvas
