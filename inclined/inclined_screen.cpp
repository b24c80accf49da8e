// SPDX-License-Identifier: GPL-3.0-or-later
#include "inclined/inclined_screen.h"

#include "canvas/constants.h"
#include "canvas/layout.h"
#include "canvas/numbers.h"
#include "inclined/inclined_figure.h"

namespace inclined {

namespace {

const canvas::FontSpec kScreenFont{.face = "Arial Unicode MS", .sizePt = 9.75, .bold = true};
const canvas::FontSpec kStopFont{.face = "@Arial Unicode MS", .sizePt = 9.75, .bold = true};
// Degrees; thousandths of the friction coefficient.
constexpr canvas::BarRange kAngleRange{
    .min = 0, .max = 90, .smallChange = 1, .largeChange = 5, .value = 0};
constexpr canvas::BarRange kFrictionRange{
    .min = 0, .max = 1000, .smallChange = 10, .largeChange = 50, .value = 0};

constexpr const char* kFrictionGreater = "Fricción mayor";

using canvas::PictureMoment;

}  // namespace

InclinedScreen::InclinedScreen() : SimulationScreen("Form2", "Plano Inclinado.") {
    using canvas::layOut;
    layOut(angleLabel, {360, 360, 1575, 495}, "Ángulo de Inclinación", kScreenFont);
    layOut(angleBar, {2280, 360, 1215, 375}, angleLabel, kAngleRange);
    layOut(angleBox, {3960, 360, 1215, 375}, angleLabel, kScreenFont);
    layOut(frictionLabel, {5640, 240, 1695, 495}, "Coeficiente de Fricción", kScreenFont);
    layOut(frictionBar, {7680, 360, 1215, 375}, frictionLabel, kFrictionRange);
    layOut(frictionBox, {9240, 360, 1215, 375}, frictionLabel, kScreenFont);
    layOut(accelerationLabel, {240, 1560, 1695, 495}, "Aceleración del Bloque", kScreenFont);
    layOut(accelerationBox, {2280, 1560, 1695, 375}, accelerationLabel, kScreenFont);
    layOut(timeLabel, {240, 2400, 1695, 495}, "Tiempo de Deslizamiento", kScreenFont);
    layOut(timeBox, {2280, 2400, 1095, 375}, timeLabel, kScreenFont);
    layOut(distanceLabel, {360, 3360, 1575, 255}, "Distancia Recorrida", kScreenFont);
    layOut(distanceBox, {2280, 3360, 1095, 375}, distanceLabel, kScreenFont);
    layOut(startButton, {600, 4440, 2655, 615}, "Iniciar Movimiento", kScreenFont);
    layOut(stopButton, {600, 5400, 2655, 615}, "Detener Movimiento", kStopFont);
    layOut(backButton, {600, 6360, 2655, 615}, "Regresar", kScreenFont);

    picture.place({4440, 1560, 6000, 6000});
    picture.BackColor = canvas::kBackground;

    angleBar.onChange = [this] { onAngleChange(); };
    frictionBar.onChange = [this] { onFrictionChange(); };
    bindRun({&angleBar, &frictionBar}, startButton, stopButton, backButton, timer,
            StopButton::FromTheStart);

    addControls(angleLabel, angleBar, angleBox, frictionLabel, frictionBar, frictionBox,
                accelerationLabel, accelerationBox, timeLabel, timeBox, distanceLabel, distanceBox,
                startButton, stopButton, backButton, picture, timer);
}

void InclinedScreen::onLoad() {
    piValue = canvas::kPi;
    picture.DrawWidth = 2;
    picture.FontSize = 15;
    writeTitle(picture);
    const InclinedScene loaded = loadScene(W(), H());
    drawLoadPicture(picture, loaded, piValue);
    // What the first change erases: the figure of the loaded scene at the bar's angle.
    drawnFigure = figureOf(loaded, angleBar.Value(), piValue, W(), H());
    // Both bars hold 0 already: no Change follows.
    angleBar.setValue(0);
    frictionBar.setValue(0);
    angleBox.setText("0");
    frictionBox.setText("0");
    showIdle();
    describePicture(PictureMoment::AtRest);
}

void InclinedScreen::onAngleChange() {
    refreshScene(true);
}

void InclinedScreen::onFrictionChange() {
    refreshScene(false);
}

bool InclinedScreen::startRun() {
    if (!canSlide()) {
        if (planeAngleDeg() != 0) accelerationBox.setText(kFrictionGreater);
        return false;
    }
    clearTraceStrips();
    // Back at the top of the slope; drawn by the first tick, which erases the figure shown.
    scene = startScene(scene.planeTop, planeAngleDeg(), frictionCoef, W(), H());
    describePicture(PictureMoment::Started);
    return true;
}

canvas::TickStep InclinedScreen::nextTick() {
    // Also ends a run whose bars were moved, before its first tick, to a set-up that cannot
    // slide: its ticks would push the block up the slope for ever.
    const bool over = tickEndsRun(scene, planeAngleDeg(), frictionCoef, H());
    return over ? canvas::TickStep::EndRun : canvas::TickStep::Move;
}

void InclinedScreen::moveOneTick() {
    timeBox.setText(canvas::format2(simTime()));
    slideScene();
    eraseScene(kErasedByATick);
    drawScene();
    if (tenthTick()) drawTraceMarks();
    distanceBox.setText(canvas::format2(distanceAt(simTime())));
}

void InclinedScreen::runOver(PictureMoment how) {
    describePicture(how);
}

void InclinedScreen::describePicture(PictureMoment moment) {
    std::string text = "Plano inclinado a " + canvas::textOfInteger(planeAngleDeg()) +
                       " grados, con coeficiente de fricción " +
                       canvas::textOfDouble(frictionCoef) + ".";
    switch (shownMoment(moment)) {
        case PictureMoment::AtRest:
            if (planeAngleDeg() == 0) {
                text += " El plano está horizontal y el bloque no se mueve.";
            } else if (canSlide()) {
                text +=
                    " El bloque está en reposo arriba del plano; al soltarlo bajaría con una "
                    "aceleración de " +
                    canvas::format2(inclined::accelerationMps2(planeAngleDeg(), frictionCoef)) +
                    " m/s².";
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
            text += " El bloque se detuvo a " + canvas::format2(distanceAt(simTime())) +
                    " m de su punto de partida, tras " + canvas::format2(simTime()) + " s.";
            break;
        case PictureMoment::Ended:
            text += " El bloque llegó al pie del plano: recorrió " +
                    canvas::format2(distanceAt(simTime())) + " m en " + canvas::format2(simTime()) +
                    " s.";
            break;
    }
    picture.setAccessibleDescription(text);
}

void InclinedScreen::computeScene() {
    scene = inclined::computeScene(planeAngleDeg(), frictionCoef, W(), H());
}

void InclinedScreen::showAcceleration(bool fromAngleBar) {
    const Results results = computeResults(planeAngleDeg(), frictionCoef, fromAngleBar);
    switch (results.shown) {
        case AccelerationShown::Value:
            accelerationBox.setText(canvas::format2(results.accelerationMps2));
            break;
        case AccelerationShown::FrictionGreater:
            accelerationBox.setText(kFrictionGreater);
            break;
        case AccelerationShown::Zero:
            accelerationBox.setText("0");
            break;
    }
}

bool InclinedScreen::canSlide() const {
    return inclined::canSlide(planeAngleDeg(), frictionCoef);
}

double InclinedScreen::distanceAt(double simTimeS) const {
    return inclined::distanceAt(planeAngleDeg(), frictionCoef, simTimeS);
}

void InclinedScreen::refreshScene(bool fromAngleBar) {
    if (fromAngleBar) {
        angleBox.setText(canvas::textOfInteger(angleBar.Value()));
    } else {
        frictionBox.setText(canvas::textOfDouble(frictionCoefOf(frictionBar.Value())));
        frictionCoef = frictionCoefOf(frictionBar.Value());
    }
    clearTraceStrips();
    computeScene();
    eraseScene(kErasedByAChange);
    drawScene();
    showAcceleration(fromAngleBar);
    describePicture(PictureMoment::AtRest);
}

void InclinedScreen::eraseScene(std::span<const InclinedPart> order) {
    canvas::drawFigure(picture, drawnFigure, order, canvas::kErasing<InclinedPart>);
}

void InclinedScreen::drawScene() {
    drawnFigure = figureOf(scene, planeAngleDeg(), piValue, W(), H());
    canvas::drawFigure(picture, drawnFigure, kDrawnParts, kInclinedColours);
}

void InclinedScreen::clearTraceStrips() {
    for (const canvas::Strip& strip : traceStrips(W(), H())) canvas::wipe(picture, strip);
}

void InclinedScreen::slideScene() {
    inclined::slideScene(scene, planeAngleDeg(), frictionCoef, W(), simTime(), prevSimTime());
}

void InclinedScreen::drawTraceMarks() {
    inclined::drawTraceMarks(picture, scene.cornerA);
}

}  // namespace inclined
