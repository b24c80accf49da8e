// SPDX-License-Identifier: GPL-3.0-or-later
// The run a simulation screen inherits, on a screen of its own whose ticks follow a script: the
// clock as a running sum, the refused start, the three kinds of tick, what a stop, a return and
// closing the window leave, and when a picture counts as at rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/simulation_screen.h"
#include "run/ticks.h"
#include "tests/support/driving.h"

namespace {

using canvas::PictureMoment;
using canvas::RunMoment;
using canvas::TickStep;
using RunState = canvas::SimulationScreen::RunState;

// What the run asked of the screen, with the run's state and the bar's enabled state then.
struct Event {
    std::string what;
    RunState state;
    bool barEnabled;
    // Both times are copied when the event is noted. During a move simTime is already the new
    // tick's, while prevSimTime is still the one before.
    double simTime = 0;
    double prevSimTime = 0;
    bool tenthTick = false;
};

// A screen with one bar as its setting. Tests press its buttons, fire its timer by hand and then
// read the events it noted, so the order of the base class's calls can be checked without real
// time passing.
class ScriptedRun final : public canvas::SimulationScreen {
  public:
    explicit ScriptedRun(bool stopFromTheStart) : SimulationScreen("Form9", "Probe.") {
        // The controls are members and so already constructed when the body runs; bindRun keeps
        // their addresses and sets their callbacks.
        bindRun({&bar}, startButton, stopButton, backButton, timer,
                stopFromTheStart ? StopButton::FromTheStart : StopButton::FromTheFirstTick);
        addControls(bar, startButton, stopButton, backButton, timer);
    }

    canvas::HScrollBar bar{"HScroll1"};
    canvas::CommandButton startButton{"Command1"};
    canvas::CommandButton stopButton{"Command3"};
    canvas::CommandButton backButton{"Command2"};
    canvas::Timer timer{"Timer1"};

    // What startRun answers. False makes the base class return before it touches the timer, the
    // clock or the record.
    bool canStart = true;
    std::vector<TickStep> script;  // the coming ticks, Move once it runs out
    std::vector<Event> events;
    PictureMoment lastShown = PictureMoment::AtRest;

  protected:
    // The controls must be idle before a test presses start, so each test raises Load first.
    void onLoad() override { showIdle(); }
    bool startRun() override {
        // Noted before the answer is given, so a refused start leaves an event too.
        note("start");
        return canStart;
    }
    // Takes one step off the front of the script per tick. With {Move, EndRun}, the first tick
    // moves and the second ends the run; a test without a script can fire as many moving ticks as
    // it likes.
    TickStep nextTick() override {
        if (script.empty()) return TickStep::Move;
        const TickStep next = script.front();
        script.erase(script.begin());
        return next;
    }
    // The base class calls this after advancing the clock but before it updates prevSimTime and
    // enters Running. The first move is therefore noted as Armed.
    void moveOneTick() override {
        note("move");
        // The scripted screen's distance is its clock, so each row says which tick left it.
        recordTick(simTime());
    }
    // Keeps the moment after shownMoment has judged it, which turns Ended or Stopped into AtRest
    // when the clock is still 0.
    void runOver(PictureMoment how) override {
        note(how == PictureMoment::Ended ? "ended" : "stopped");
        lastShown = shownMoment(how);
    }
    // Noted so that a test can see it comes after the controls are idle.
    void leaving() override { note("leaving"); }
    // The bar is the setting and, in tenths, the acceleration.
    canvas::RunQuantities runQuantities() const override {
        // Read from the bar on each call, not stored at the start, so the record shows the bar's
        // position whenever the base class asks. A value of 30 gives an acceleration of 3.
        const double value = bar.Value();
        return {.settings = {{"Barra", "", value}},
                .results = {{"Aceleración", "m/s²", value / 10}},
                .accelerationMps2 = value / 10};
    }
    canvas::RunEnd runEnd() const override { return {simTime(), simTime(), 2}; }

  private:
    // Reads the state at the moment of the call. It must run inside the base class's callbacks,
    // since the state can change as soon as they return.
    void note(const std::string& what) {
        events.push_back({what, runState(), bar.Enabled(), simTime(), prevSimTime(), tenthTick()});
    }
};

class SimulationScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        screen.setNavigator(&navigator);
        screen.raiseLoad();
    }
    // Just the names of the events, in order, for comparing whole sequences.
    std::vector<std::string> whats() const {
        std::vector<std::string> out;
        for (const Event& e : screen.events) out.push_back(e.what);
        return out;
    }

    // False lets the stop button work only from the first tick on; tests that stop an armed run
    // build their own screen with true.
    ScriptedRun screen{false};
    testing_support::NavigatorStub navigator;
};

// The expected clock is built by the same repeated addition as the real one. Computing moves *
// 0.01 could round differently, and these comparisons are exact.
TEST_F(SimulationScreenTest, TheClockIsARunningSumOfHundredthsAndEveryTenthTickIsMarked) {
    screen.startButton.click();
    EXPECT_EQ(screen.timer.Interval(), canvas::kTickIntervalMs);
    for (int i = 0; i < 30; ++i) screen.timer.fire();
    double sum = 0;
    double previous = 0;
    int moves = 0;
    for (const Event& e : screen.events) {
        if (e.what != "move") continue;
        ++moves;
        sum = sum + 0.01;
        SCOPED_TRACE(moves);
        EXPECT_EQ(e.simTime, sum);
        EXPECT_EQ(e.prevSimTime, previous) << "the previous tick's time, during the move";
        EXPECT_EQ(e.tenthTick, moves % 10 == 0);
        // Running is entered after moveOneTick returns, so the first move still sees Armed.
        EXPECT_EQ(e.state, moves == 1 ? RunState::Armed : RunState::Running);
        previous = sum;
    }
    EXPECT_EQ(moves, 30);
    EXPECT_EQ(screen.simTime(), sum);
    EXPECT_EQ(screen.prevSimTime(), sum) << "set once the tick has moved";
    EXPECT_EQ(screen.runState(), RunState::Running);
}

TEST_F(SimulationScreenTest, ARefusedStartStartsNothing) {
    screen.canStart = false;
    screen.startButton.click();
    EXPECT_EQ(whats(), std::vector<std::string>{"start"});
    EXPECT_EQ(screen.runState(), RunState::Idle);
    // Either a disabled timer or a zero interval will do, because a refused start leaves the timer
    // as it was.
    EXPECT_FALSE(screen.timer.Enabled() && screen.timer.Interval() > 0);
    EXPECT_EQ(testing_support::runControlsOf(screen), testing_support::kIdle);
}

// A stop leaves the clock where it stood, here at the sum of five ticks, so the zeros checked
// below come from the second start.
TEST_F(SimulationScreenTest, AStartSetsTheClockBackToZero) {
    screen.startButton.click();
    for (int i = 0; i < 5; ++i) screen.timer.fire();
    screen.stopButton.click();
    // Drops the first run's events, so the sequence checked below is the second run's alone.
    screen.events.clear();
    screen.startButton.click();
    EXPECT_EQ(screen.simTime(), 0);
    EXPECT_EQ(screen.prevSimTime(), 0);
    screen.timer.fire();
    ASSERT_EQ(whats(), (std::vector<std::string>{"start", "move"}));
    EXPECT_EQ(screen.events.back().simTime, 0.01);
    EXPECT_EQ(screen.events.back().prevSimTime, 0);
}

TEST_F(SimulationScreenTest, AnEndingTickMovesNothingAndTellsTheScreenWithTheControlsIdle) {
    // Two moves bring the clock to 0.02. The third tick ends the run without advancing it, so the
    // "ended" event carries the same time as events[2], the second move.
    screen.script = {TickStep::Move, TickStep::Move, TickStep::EndRun};
    screen.startButton.click();
    for (int i = 0; i < 3; ++i) screen.timer.fire();
    ASSERT_EQ(whats(), (std::vector<std::string>{"start", "move", "move", "ended"}));
    // The controls are made idle before runOver is called, and the event was noted inside that
    // call.
    EXPECT_EQ(screen.events.back().state, RunState::Idle);
    EXPECT_TRUE(screen.events.back().barEnabled);
    EXPECT_EQ(screen.events.back().simTime, screen.events[2].simTime) << "the clock stands";
    EXPECT_FALSE(screen.timer.ticking());
    EXPECT_EQ(testing_support::runControlsOf(screen), testing_support::kIdle);
    // The clock is above 0, so the moment is shown as Ended and not as AtRest.
    EXPECT_EQ(screen.lastShown, PictureMoment::Ended);
}

// Equal Atwood masses: nothing can move, so the first tick only stops the timer and the controls
// stay as the start left them.
TEST_F(SimulationScreenTest, ATickThatOnlyStopsTheTimerLeavesTheControlsAndTellsNothing) {
    screen.script = {TickStep::StopTimer};
    screen.startButton.click();
    // Taken between the start and the tick, as the state the controls must keep. The StopTimer
    // step sets the run state to Idle directly, without going through enableFor.
    const testing_support::RunControls armed = testing_support::runControlsOf(screen);
    screen.timer.fire();
    EXPECT_EQ(whats(), std::vector<std::string>{"start"});
    EXPECT_EQ(screen.runState(), RunState::Idle);
    EXPECT_FALSE(screen.timer.ticking());
    testing_support::RunControls expected = armed;
    // The timer is the one difference allowed.
    expected.ticking = false;
    EXPECT_EQ(testing_support::runControlsOf(screen), expected);
}

TEST_F(SimulationScreenTest, AStopTellsTheScreenWithTheControlsIdle) {
    screen.startButton.click();
    // One moving tick is needed first: it enables this screen's stop button and takes the clock
    // off 0, so the picture counts as Stopped.
    screen.timer.fire();
    screen.stopButton.click();
    ASSERT_EQ(whats(), (std::vector<std::string>{"start", "move", "stopped"}));
    EXPECT_EQ(screen.events.back().state, RunState::Idle);
    EXPECT_TRUE(screen.events.back().barEnabled);
    EXPECT_FALSE(screen.timer.ticking());
    EXPECT_EQ(screen.lastShown, PictureMoment::Stopped);
}

// A run that ends or is stopped before its first moving tick has moved nothing.
TEST(SimulationScreenAtRest, ARunOverBeforeItsFirstMoveShowsThePictureAtRest) {
    // Built with true so that the stop button already works while the run is armed.
    ScriptedRun stoppedArmed(true);
    stoppedArmed.raiseLoad();
    stoppedArmed.startButton.click();
    stoppedArmed.stopButton.click();
    EXPECT_EQ(stoppedArmed.lastShown, PictureMoment::AtRest);

    ScriptedRun endedAtOnce(false);
    endedAtOnce.raiseLoad();
    // The very first tick ends the run, so the clock never leaves 0 and Ended is shown as AtRest.
    endedAtOnce.script = {TickStep::EndRun};
    endedAtOnce.startButton.click();
    endedAtOnce.timer.fire();
    EXPECT_EQ(endedAtOnce.lastShown, PictureMoment::AtRest);
}

TEST_F(SimulationScreenTest, TheRecordKeepsTheStartAndEachTenthMarkWithTheSpeedOfTheRun) {
    // A bar of 30 makes the acceleration 3, so the mark at the tenth tick should have a speed of
    // about 0.3.
    screen.bar.setValue(30);
    screen.startButton.click();
    // Ticks 10, 20 and 30 leave marks; the last five leave none. With the start's row that makes
    // four.
    for (int i = 0; i < 35; ++i) screen.timer.fire();
    const canvas::RunRecord& record = screen.runRecord();
    EXPECT_EQ(record.screen, "Probe");
    EXPECT_EQ(record.quantities.settings, (std::vector<canvas::RunQuantity>{{"Barra", "", 30}}));
    // The times come from the noted events because the clock's running sum need not equal 0.1, 0.2
    // or 0.3 exactly.
    std::vector<double> tenthTimes;
    for (const Event& e : screen.events) {
        if (e.what == "move" && e.tenthTick) tenthTimes.push_back(e.simTime);
    }
    ASSERT_EQ(tenthTimes.size(), 3u);
    ASSERT_EQ(record.marks.size(), 4u);
    EXPECT_EQ(record.marks[0], (canvas::RunMark{0, 0, 0, RunMoment::Start}));
    for (std::size_t i = 0; i < tenthTimes.size(); ++i) {
        SCOPED_TRACE(i);
        const canvas::RunMark& mark = record.marks[i + 1];
        EXPECT_EQ(mark.timeS, tenthTimes[i]) << "the clock's own running sum";
        EXPECT_EQ(mark.distanceM, tenthTimes[i]);
        // Written with the same operations as the record's own speed, acceleration times clock, so
        // that exact equality holds.
        EXPECT_EQ(mark.speedMps, 30.0 / 10 * tenthTimes[i]);
        EXPECT_EQ(mark.moment, RunMoment::Tenth);
    }
    EXPECT_FALSE(record.over()) << "the run goes on";
}

// How a run is over decides its last row: the last tick that moved, as its own row or as the
// mark it left, named by how the run ended; a run over before it moved has only its start.
TEST(SimulationScreenRecord, TheLastRowIsTheLastTickThatMovedNamedByHowTheRunEnded) {
    using M = RunMoment;
    // One way for a run to be over, and the moments its rows should then have. For 13 moves and an
    // end, tick 10 leaves a Tenth row and tick 13 adds an Ended row. For 20 moves, tick 20 has
    // already left a row, which is renamed from Tenth to Ended, so no fourth row appears.
    struct Case {
        const char* name;
        int moves;           // moving ticks before the script's end, if any
        bool ends;           // the script then ends the run by itself
        const char* button;  // then pressed: "stop", "back" or none
        std::vector<M> moments;
    };
    const Case cases[] = {
        {"ended between marks", 13, true, "", {M::Start, M::Tenth, M::Ended}},
        {"ended on a mark", 20, true, "", {M::Start, M::Tenth, M::Ended}},
        {"stopped between marks", 17, false, "stop", {M::Start, M::Tenth, M::Stopped}},
        {"returned to the menu while running", 12, false, "back", {M::Start, M::Tenth, M::Stopped}},
        {"stopped on a mark", 10, false, "stop", {M::Start, M::Stopped}},
        {"stopped while armed", 0, false, "stop", {M::Start}},
        {"ended before it moved", 0, true, "", {M::Start}},
        {"returned to the menu after its end", 13, true, "back", {M::Start, M::Tenth, M::Ended}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stop button has to work from the start for the case that stops while armed.
        ScriptedRun screen(true);
        testing_support::NavigatorStub navigator;
        screen.setNavigator(&navigator);
        screen.raiseLoad();
        screen.bar.setValue(20);
        // The moves are scripted one by one so that EndRun, when added, comes right after the last
        // of them.
        screen.script.assign(static_cast<std::size_t>(c.moves), TickStep::Move);
        if (c.ends) screen.script.push_back(TickStep::EndRun);
        screen.startButton.click();
        // An ending run needs one more tick than its moves, the one that takes EndRun from the
        // script.
        for (int i = 0; i < c.moves + (c.ends ? 1 : 0); ++i) screen.timer.fire();
        if (std::string(c.button) == "stop") screen.stopButton.click();
        // In the case that returns after the end, the run is already idle, so the record keeps its
        // Ended row.
        if (std::string(c.button) == "back") screen.backButton.click();
        const std::vector<canvas::RunMark>& rows = screen.runRecord().marks;
        std::vector<M> moments;
        for (const canvas::RunMark& row : rows) moments.push_back(row.moment);
        EXPECT_EQ(moments, c.moments);
        // With no moves the sum stays 0, which matches the start's row of zeros; the checks below
        // therefore hold for the unmoved runs too.
        double sum = 0;
        for (int i = 0; i < c.moves; ++i) sum = sum + 0.01;
        EXPECT_EQ(rows.back().timeS, sum) << "the clock of the last tick that moved";
        EXPECT_EQ(rows.back().distanceM, sum) << "the distance that tick wrote";
        // The bar of 20 gives an acceleration of 2.
        EXPECT_EQ(rows.back().speedMps, 2.0 * sum);
        EXPECT_EQ(screen.runRecord().over(), c.moves > 0);
    }
}

// Counts the observer's calls through the run: 1 for the start, 2 when the first tick begins the
// record again, 3 and 4 for the marks at ticks 10 and 20, 5 for the stop. The refused start adds
// none and the next accepted one makes 6.
TEST_F(SimulationScreenTest, TheRecordTakesTheBarsAsTheFirstTickFindsThemAndKeepsTheLastRun) {
    int changes = 0;
    screen.setRunObserver([&] { ++changes; });
    EXPECT_FALSE(screen.runRecord().started());
    screen.bar.setValue(30);
    screen.startButton.click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(screen.runRecord().quantities.accelerationMps2, 3);
    screen.bar.setValue(50);  // armed: the bars still move
    screen.timer.fire();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(screen.runRecord().quantities.accelerationMps2, 5);
    // Together with the first tick this makes 20, so the stop falls on a mark.
    for (int i = 0; i < 19; ++i) screen.timer.fire();
    EXPECT_EQ(changes, 4) << "one more for each mark";
    screen.stopButton.click();
    EXPECT_EQ(changes, 5) << "and one for the stop, which names the last mark";
    screen.bar.setValue(70);
    screen.canStart = false;
    screen.startButton.click();
    // The bar is at 70 by now, but a refused start returns before the record is begun again.
    EXPECT_EQ(screen.runRecord().quantities.accelerationMps2, 5) << "the last run";
    // The start, the mark at tick 10, and the one at tick 20 that the stop renamed.
    EXPECT_EQ(screen.runRecord().marks.size(), 3u);
    screen.canStart = true;
    screen.startButton.click();
    EXPECT_EQ(screen.runRecord().quantities.accelerationMps2, 7);
    EXPECT_EQ(screen.runRecord().marks, (std::vector<canvas::RunMark>{{0, 0, 0, RunMoment::Start}}))
        << "a start begins a new record";
    EXPECT_EQ(changes, 6);
}

TEST_F(SimulationScreenTest, TheReturnIdlesTheRunThenLetsTheScreenResetThenSwitches) {
    screen.startButton.click();
    screen.timer.fire();
    screen.backButton.click();
    // No "stopped" event appears: the return closes the record itself and calls leaving instead of
    // runOver.
    ASSERT_EQ(whats(), (std::vector<std::string>{"start", "move", "leaving"}));
    EXPECT_EQ(screen.events.back().state, RunState::Idle);
    EXPECT_TRUE(screen.events.back().barEnabled);
    EXPECT_FALSE(screen.timer.ticking());
    EXPECT_EQ(navigator.switches, std::vector<std::string>{canvas::SimulationScreen::kMenu});
}

// Closing goes straight to the end of the program, without passing through the menu, so the
// navigator must see one end and no switch.
TEST_F(SimulationScreenTest, ClosingStopsTheTimerAndEndsTheProgram) {
    screen.startButton.click();
    screen.timer.fire();
    screen.raiseUnload();
    EXPECT_FALSE(screen.timer.ticking());
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_TRUE(navigator.switches.empty());
}

}  // namespace
