// SPDX-License-Identifier: GPL-3.0-or-later
#include "inclined/inclined_screen.h"

#include "canvas/layout.h"
#include "canvas/numbers.h"
#include "canvas/quantities.h"
#include "inclined/inclined_figure.h"
#include "physics/constants.h"

namespace inclined {

namespace {

// Decimals of the distance box ("#,##0.00"), which the run's rows write the distance with too.
constexpr int kDistanceDecimals = 2;

const canvas::FontSpec kFont{.sizePt = 9.75, .bold = true};
// Degrees; thousandths of the friction coefficient.
constexpr canvas::BarRange kAngleRange{
    .min = 0, .max = 90, .smallChange = 1, .largeChange = 5, .value = 0};
// One bar unit is 0.001 of the coefficient, so position 200 means 0.2; an arrow step of 10 moves
// it by 0.01 and a page step of 50 by 0.05.
constexpr canvas::BarRange kFrictionRange{
    .min = 0, .max = 1000, .smallChange = 10, .largeChange = 50, .value = 0};
// The same bars in a set-up's words: whole degrees, and the coefficient to three decimals.
constexpr canvas::LinkBar kAngleLink{
    .word = "angulo", .bar = "HScroll1", .offset = 0, .decimals = 0, .unit = "grados"};
// Three decimals are needed to tell neighbouring bar positions apart: 0.201 is position 201, which
// two decimals would merge with 200.
constexpr canvas::LinkBar kFrictionLink{
    .word = "friccion", .bar = "HScroll2", .offset = 0, .decimals = 3, .unit = ""};
constexpr canvas::LinkBar kLinkBars[] = {kAngleLink, kFrictionLink};

// Shared by computeResults and startRun, so a refused start puts the same words in the box as a
// bar change does.
constexpr const char* kFrictionGreater = "Fricción mayor";

using canvas::PictureMoment;

}  // namespace

const canvas::LinkScreen InclinedScreen::kLink{
    .word = "plano-inclinado", .screen = "Form2", .bars = kLinkBars};

InclinedScreen::InclinedScreen() : SimulationScreen("Form2", "Plano Inclinado.") {
    using canvas::layOut;
    layOut(angleLabel, {360, 360, 1575, 495}, "Ángulo de Inclinación", kFont);
    layOut(angleBar, {2280, 360, 1215, 375}, angleLabel, kAngleRange);
    layOut(angleBox, {3960, 360, 1215, 375}, angleLabel, kFont);
    layOut(frictionLabel, {5640, 240, 1695, 495}, "Coeficiente de Fricción", kFont);
    layOut(frictionBar, {7680, 360, 1215, 375}, frictionLabel, kFrictionRange);
    layOut(frictionBox, {9240, 360, 1215, 375}, frictionLabel, kFont);
    layOut(accelerationLabel, {240, 1560, 1695, 495}, "Aceleración del Bloque", kFont);
    layOut(accelerationBox, {2280, 1560, 1695, 375}, accelerationLabel, kFont);
    layOut(timeLabel, {240, 2400, 1695, 495}, "Tiempo de Deslizamiento", kFont);
    layOut(timeBox, {2280, 2400, 1095, 375}, timeLabel, kFont);
    layOut(distanceLabel, {360, 3360, 1575, 255}, "Distancia Recorrida", kFont);
    layOut(distanceBox, {2280, 3360, 1095, 375}, distanceLabel, kFont);
    layOut(startButton, {600, 4440, 2655, 615}, "Iniciar Movimiento", kFont);
    layOut(stopButton, {600, 5400, 2655, 615}, "Detener Movimiento", kFont);
    layOut(backButton, {600, 6360, 2655, 615}, "Regresar", kFont);

    // At this size one metre of slope measures 0.65 x 6000 = 3900 twips.
    picture.place({4440, 1560, 6000, 6000});
    picture.BackColor = canvas::kBackground;

    // The handlers capture this, so the screen must stay at the same address for as long as its
    // bars can call them.
    angleBar.onChange = [this] { onAngleChange(); };
    frictionBar.onChange = [this] { onFrictionChange(); };
    bindRun({&angleBar, &frictionBar}, startButton, stopButton, backButton, timer,
            StopButton::FromTheStart);

    addControls(angleLabel, angleBar, angleBox, frictionLabel, frictionBar, frictionBox,
                accelerationLabel, accelerationBox, timeLabel, timeBox, distanceLabel, distanceBox,
                startButton, stopButton, backButton, picture, timer);
}

// Reads both bars on each call and keeps no copy, so a tick works with the positions they hold at
// that moment, not with those the run started from. Positions 30 and 200 give 30 degrees and 0.2.
Setup InclinedScreen::setup() const {
    return setupFromBars(angleBar.Value(), frictionBar.Value());
}

void InclinedScreen::onLoad() {
    InclinedState& s = state_;
    // Must be set before the figures below are built, because both of them take it as an argument.
    s.piValue = canvas::kPi;
    picture.DrawWidth = 2;
    picture.FontSize = 15;
    s.scene = loadScene(W(), H());
    s.shownDistance = 0;
    // The title is written with this first picture and not redrawn afterwards, so later erasing
    // has to stay clear of it.
    drawFirstPicture(picture, firstFigureOf(s.scene, W(), H(), s.piValue));
    // What the first change erases: the figure of the loaded scene at the bar's angle.
    s.drawnFigure = figureOf(s.scene, setup(), W(), H(), s.piValue);
    // Both bars hold 0 already: no Change follows.
    angleBar.setValue(0);
    frictionBar.setValue(0);
    // The boxes are filled directly because the Change handlers, which otherwise write them, do
    // not run here.
    canvas::showAngle(angleBar, angleBox, 0);
    canvas::showCoefficient(frictionBar, frictionBox, 0);
    showIdle();
    describePicture(PictureMoment::AtRest);
}

void InclinedScreen::onAngleChange() {
    canvas::showAngle(angleBar, angleBox, angleBar.Value());
    refreshScene(true);
}

void InclinedScreen::onFrictionChange() {
    canvas::showCoefficient(frictionBar, frictionBox, frictionCoefOf(frictionBar.Value()));
    refreshScene(false);
}

// Replaces the figure shown by the one for the new bar positions. Computing the new scene before
// erasing is harmless, since eraseScene works from drawnFigure; but erasing must come before
// drawScene, which overwrites that record. shownDistance must be back at 0 before describePicture,
// which would otherwise say that the block lies where a run left it.
void InclinedScreen::refreshScene(bool fromAngleBar) {
    eraseMarkerStrips();
    state_.scene = homeScene(setup(), W(), H());
    eraseScene(kErasedByAChange);
    drawScene(kDrawnParts);
    state_.shownDistance = 0;
    computeResults(fromAngleBar);
    describePicture(PictureMoment::AtRest);
}

// Returns false when the block cannot slide, leaving scene, marks and picture untouched. On a flat
// plane the acceleration box is left alone too, as friction is not what holds the block there.
// shownDistance is not reset on success, because the picture still shows the old block until the
// first tick.
bool InclinedScreen::startRun() {
    InclinedState& s = state_;
    const Setup now = setup();
    if (!canSlide(now)) {
        if (now.angleDeg != 0) accelerationBox.setText(kFrictionGreater);
        return false;
    }
    eraseMarkerStrips();
    // Back at the top of the slope; drawn by the first tick, which erases the figure shown.
    s.scene = startScene(s.scene.planeTop, now, W(), H());
    describePicture(PictureMoment::Started);
    return true;
}

// With H at 6000 the stop line is at 0.825 x 6000 = 4950 twips, measured downward.
canvas::TickStep InclinedScreen::nextTick() {
    // Also ends a run whose bars were moved, before its first tick, to a set-up that cannot
    // slide: its ticks would push the block up the slope for ever.
    return tickStep(state_.scene, setup(), H());
}

void InclinedScreen::moveOneTick() {
    InclinedState& s = state_;
    timeBox.setText(canvas::format2(simTime()));
    // The scene advances by the slide between the two simulated times, so each tick must call this
    // exactly once; the distance below is computed afresh from the whole time instead.
    moveScene(s.scene, setup(), W(), simTime(), prevSimTime());
    eraseScene(kErasedByATick);
    drawScene(kDrawnParts);
    const double distance = distanceAt(setup(), simTime());
    s.shownDistance = distance;
    // Drawn after the figure is erased and redrawn, so that neither step covers the new marks. Two
    // are added every tenth tick, which makes four after 25 ticks.
    if (tenthTick()) drawMarks(picture, s.scene);
    // The row receives the unrounded distance; only the box text is rounded.
    recordTick(distance);
    distanceBox.setText(canvas::formatFixed(distance, kDistanceDecimals));
}

canvas::RunQuantities InclinedScreen::runQuantities() const {
    const Setup now = setup();
    const double acceleration = accelerationMps2(now);
    // Names come from the label captions, so the run's rows and the form use the same words.
    return {.settings = {{angleLabel.Caption(), kAngleLink.unit, static_cast<double>(now.angleDeg)},
                         {frictionLabel.Caption(), kFrictionLink.unit, now.frictionCoef}},
            .results = {{accelerationLabel.Caption(), "m/s²", acceleration}},
            .accelerationMps2 = acceleration,
            .distanceDecimals = kDistanceDecimals};
}

canvas::RunEnd InclinedScreen::runEnd() const {
    // The time and distance boxes write both with canvas::format2.
    return {.timeS = simTime(), .distanceM = state_.shownDistance, .decimals = 2};
}

void InclinedScreen::runOver(PictureMoment how) {
    describePicture(how);
}

void InclinedScreen::describePicture(PictureMoment moment) {
    const Setup now = setup();
    std::string text = "Plano inclinado a " + canvas::angleWords(now.angleDeg) +
                       ", con coeficiente de fricción " +
                       canvas::coefficientWords(now.frictionCoef) + ".";
    // The sentence follows shownMoment's answer, which can differ from the event passed in, as
    // when a start is stopped before its first tick.
    switch (shownMoment(moment)) {
        case PictureMoment::AtRest:
            // The flat plane is tested first: it cannot slide either, and would otherwise fall
            // through to the sentence that blames friction.
            if (now.angleDeg == 0) {
                text += " El plano está horizontal y el bloque no se mueve.";
            } else if (canSlide(now) && state_.shownDistance > 0) {
                // A start stopped before its first tick leaves the block where a run left it.
                text += " El bloque sigue donde quedó, a " + canvas::format2(state_.shownDistance) +
                        " m de lo alto del plano; al iniciar el movimiento vuelve arriba y baja "
                        "con una aceleración de " +
                        canvas::format2(accelerationMps2(now)) + " m/s².";
            } else if (canSlide(now)) {
                text +=
                    " El bloque está en reposo arriba del plano; al soltarlo bajaría con una "
                    "aceleración de " +
                    canvas::format2(accelerationMps2(now)) + " m/s².";
            } else {
                text +=
                    " La fricción es mayor que el peso a lo largo del plano: el bloque no se "
                    "mueve.";
            }
            break;
        case PictureMoment::Started:
            text += " El bloque baja deslizándose desde arriba del plano.";
            break;
        case PictureMoment::Stopped:
            // Distance is worked out from the elapsed time and the current bars. At 30 degrees
            // without friction the acceleration is 4.9 m/s², so 0.5 s gives 0.6125 m.
            text += " El bloque se detuvo a " + canvas::format2(distanceAt(now, simTime())) +
                    " m de su punto de partida, tras " + canvas::format2(simTime()) + " s.";
            break;
        case PictureMoment::Ended:
            text += " El bloque llegó al pie del plano: recorrió " +
                    canvas::format2(distanceAt(now, simTime())) + " m en " +
                    canvas::format2(simTime()) + " s.";
            break;
    }
    picture.setAccessibleDescription(text);
}

void InclinedScreen::computeResults(bool fromAngleBar) {
    const Results results = resultsFor(setup(), fromAngleBar);
    switch (results.verdict) {
        case Verdict::Moving:
            // For 30 degrees and 0.2 this is 9.8 x (0.5 - 0.2 x 0.866), about 3.20.
            accelerationBox.setText(canvas::format2(results.accelerationMps2));
            break;
        case Verdict::FrictionGreater:
            accelerationBox.setText(kFrictionGreater);
            break;
        case Verdict::Static:
            accelerationBox.setText("0");
            break;
    }
}

// The marks are not part of drawnFigure, so eraseScene cannot remove them; their strips are wiped
// whole at a bar change and at a start.
void InclinedScreen::eraseMarkerStrips() {
    for (const canvas::Strip& strip : markerStrips(W(), H())) canvas::wipe(picture, strip);
}

// Overdraws the recorded figure, not the current scene, which may already have moved. It leaves
// the record as it is.
void InclinedScreen::eraseScene(std::span<const InclinedPart> order) {
    canvas::drawFigure(picture, state_.drawnFigure, order, canvas::kErasing<InclinedPart>);
}

// Call it only after eraseScene: replacing drawnFigure loses the coordinates of the previous
// figure, which could then no longer be erased.
void InclinedScreen::drawScene(std::span<const InclinedPart> order) {
    InclinedState& s = state_;
    s.drawnFigure = figureOf(s.scene, setup(), W(), H(), s.piValue);
    canvas::drawFigure(picture, s.drawnFigure, order, kInclinedColours);
}

}  // namespace inclined
