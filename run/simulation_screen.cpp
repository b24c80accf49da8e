// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/simulation_screen.h"

#include "canvas/numbers.h"
#include "run/ticks.h"

namespace canvas {

void SimulationScreen::bindRun(std::vector<HScrollBar*> settings, CommandButton& start,
                               CommandButton& stop, CommandButton& back, Timer& timer,
                               StopButton stopButton) {
    run_ = {std::move(settings), &start, &stop, &back, &timer, stopButton};
    run_.start->onClick = [this] { onStart(); };
    run_.stop->onClick = [this] { onStop(); };
    run_.back->onClick = [this] { onBack(); };
    run_.timer->onTimer = [this] { onTick(); };
}

void SimulationScreen::showIdle() {
    enableFor(RunState::Idle);
}

bool SimulationScreen::tenthTick() const {
    return isTenthTick(simTime_);
}

PictureMoment SimulationScreen::shownMoment(PictureMoment moment) const {
    const bool over = moment == PictureMoment::Ended || moment == PictureMoment::Stopped;
    return over && simTime_ == 0 ? PictureMoment::AtRest : moment;
}

void SimulationScreen::onUnload() {
    run_.timer->setEnabled(false);
    endProgram();
}

void SimulationScreen::onStart() {
    if (!startRun()) return;
    run_.timer->setEnabled(true);
    run_.timer->setInterval(kTickIntervalMs);
    simTime_ = 0;
    prevSimTime_ = 0;
    enableFor(RunState::Armed);
    beginRecord();
}

void SimulationScreen::onTick() {
    switch (nextTick()) {
        case TickStep::Move:
            if (prevSimTime_ == 0) beginRecord();
            simTime_ = simTime_ + kTimeStepS;
            moveOneTick();
            prevSimTime_ = simTime_;
            enableFor(RunState::Running);
            return;
        case TickStep::EndRun:
            run_.timer->setEnabled(false);
            enableFor(RunState::Idle);
            endRecord(RunMoment::Ended);
            runOver(PictureMoment::Ended);
            // Only a run that moved joins the series: one ended before its first tick moved
            // nothing.
            if (simTime_ > 0) {
                series_->add(record_, runEnd());
                runChanged();
            }
            return;
        case TickStep::StopTimer:
            run_.timer->setEnabled(false);
            runState_ = RunState::Idle;
            return;
    }
}

void SimulationScreen::onStop() {
    run_.timer->setEnabled(false);
    enableFor(RunState::Idle);
    endRecord(RunMoment::Stopped);
    runOver(PictureMoment::Stopped);
}

void SimulationScreen::onBack() {
    // A run left for the menu is stopped where it stands; an idle screen's record stays.
    if (runState_ != RunState::Idle) endRecord(RunMoment::Stopped);
    enableFor(RunState::Idle);
    run_.timer->setEnabled(false);
    leaving();
    switchTo(kMenu);
}

void SimulationScreen::recordTick(double distanceM) {
    lastDistanceM_ = distanceM;
    if (!tenthTick()) return;
    const double speedMps = record_.quantities.accelerationMps2 * simTime_;
    record_.marks.push_back({simTime_, distanceM, speedMps, RunMoment::Tenth});
    runChanged();
}

void SimulationScreen::beginRecord() {
    // Nothing has moved at the start: no distance, no speed.
    record_ = {screenTitle(caption()), runQuantities(), {{0, 0, 0, RunMoment::Start}}};
    lastDistanceM_ = 0;
    runChanged();
}

void SimulationScreen::endRecord(RunMoment how) {
    // The clock is 0 until the first tick that moves: a run over before it has no end's row.
    if (simTime_ == 0 || record_.over()) return;
    RunMark& last = record_.marks.back();
    if (last.timeS == simTime_) {
        last.moment = how;
    } else {
        const double speedMps = record_.quantities.accelerationMps2 * simTime_;
        record_.marks.push_back({simTime_, lastDistanceM_, speedMps, how});
    }
    runChanged();
}

std::string SimulationScreen::fileName(RunFile file) const {
    if (file == RunFile::Data && record_.started()) {
        return runFileName(record_.screen, record_.quantities.settings, file);
    }
    return runFileName(screenTitle(caption()), runQuantities().settings, file);
}

void SimulationScreen::runChanged() {
    ++runChanges_;
    if (runObserver_) runObserver_();
}

// Idle: everything but the stop button. Armed: as idle, the stop button too where it works from
// the start. Running: only the stop button, which the bars and the start would disturb. The
// return button is never disabled.
void SimulationScreen::enableFor(RunState state) {
    runState_ = state;
    const bool settingsFree = state != RunState::Running;
    for (HScrollBar* bar : run_.settings) bar->setEnabled(settingsFree);
    run_.start->setEnabled(settingsFree);
    const bool stopFromStart = run_.stopButton == StopButton::FromTheStart;
    run_.stop->setEnabled(state == RunState::Running ||
                          (state == RunState::Armed && stopFromStart));
}

}  // namespace canvas
