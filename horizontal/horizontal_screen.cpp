// SPDX-License-Identifier: GPL-3.0-or-later
#include "horizontal/horizontal_screen.h"

#include "canvas/layout.h"
#include "canvas/numbers.h"
#include "canvas/quantities.h"
#include "physics/constants.h"

namespace horizontal {

namespace {

// Decimals of the distance box ("#,##0.000"), which the run's rows write the distance with too.
constexpr int kDistanceDecimals = 3;

const canvas::FontSpec kFont{.sizePt = 9.75, .bold = true};

using canvas::PictureMoment;

// The friction bar holds the hundredths of the coefficient.
constexpr canvas::BarRange kFrictionRange{
    .min = 0, .max = 100, .smallChange = 1, .largeChange = 5, .value = 0};
// The same bars in a set-up's words: whole kilograms, and the coefficient to two decimals.
constexpr canvas::LinkBar kMass1Link{
    .word = "masa1", .bar = "HScroll1", .offset = canvas::kMassBarOffset, .decimals = 0,
    .unit = "kg"};
constexpr canvas::LinkBar kMass2Link{
    .word = "masa2", .bar = "HScroll2", .offset = canvas::kMassBarOffset, .decimals = 0,
    .unit = "kg"};
// A bar value of 35 reads as 0.35 here. The unit is empty because a coefficient has none, and
// runQuantities hands on the same units as these entries.
constexpr canvas::LinkBar kFrictionLink{
    .word = "friccion", .bar = "HScroll3", .offset = 0, .decimals = 2, .unit = ""};
constexpr canvas::LinkBar kLinkBars[] = {kMass1Link, kMass2Link, kFrictionLink};

}  // namespace

const canvas::LinkScreen HorizontalScreen::kLink{
    .word = "plano-horizontal", .screen = "Form3", .bars = kLinkBars};

// Rectangles are left, top, width and height. The left column's boxes end at 2160 + 1095 = 3255,
// short of the picture's left side at 3480; keep that gap when moving controls.
HorizontalScreen::HorizontalScreen() : SimulationScreen("Form3", "Plano Horizontal.") {
    using canvas::layOut;
    layOut(mass1Label, {360, 240, 1935, 375}, "Masa del Bloque 1", kFont);
    layOut(mass1Bar, {2520, 240, 1335, 375}, mass1Label, canvas::kMassBarRange);
    layOut(mass1Box, {4200, 240, 1095, 375}, mass1Label, kFont);
    layOut(mass2Label, {360, 960, 1935, 375}, "Masa del Bloque 2", kFont);
    layOut(mass2Bar, {2520, 960, 1335, 375}, mass2Label, canvas::kMassBarRange);
    layOut(mass2Box, {4200, 960, 1095, 375}, mass2Label, kFont);
    layOut(frictionLabel, {5640, 480, 1695, 615}, "Coeficiente de fricción", kFont);
    layOut(frictionBar, {7680, 600, 1335, 375}, frictionLabel, kFrictionRange);
    layOut(frictionBox, {9360, 600, 975, 375}, frictionLabel, kFont);
    layOut(accelerationLabel, {240, 1680, 1575, 495}, "Aceleración de los Bloques", kFont);
    layOut(accelerationBox, {2160, 1680, 1095, 375}, accelerationLabel, kFont);
    layOut(timeLabel, {240, 2640, 1575, 495}, "Tiempo de Simulación", kFont);
    layOut(timeBox, {2160, 2640, 1095, 375}, timeLabel, kFont);
    layOut(distanceLabel, {240, 3600, 1575, 375}, "Distancia", kFont);
    layOut(distanceBox, {2160, 3600, 1095, 375}, distanceLabel, kFont);
    layOut(tensionLabel, {240, 4560, 1575, 375}, "Tensión", kFont);
    layOut(tensionBox, {2160, 4560, 1095, 375}, tensionLabel, kFont);
    layOut(startButton, {600, 5160, 2295, 615}, "Iniciar Movimiento", kFont);
    layOut(stopButton, {600, 6120, 2295, 615}, "Detener Movimiento", kFont);
    layOut(backButton, {600, 7080, 2295, 615}, "Regresar", kFont);
    picture.place({3480, 1680, 7080, 6000});
    picture.BackColor = canvas::kBackground;

    // Each bar has its own handler because each fills its own box, and because the masses show the
    // acceleration with format3 and the friction with format2.
    mass1Bar.onChange = [this] { onMass1Change(); };
    mass2Bar.onChange = [this] { onMass2Change(); };
    frictionBar.onChange = [this] { onFrictionChange(); };
    bindRun({&mass1Bar, &mass2Bar, &frictionBar}, startButton, stopButton, backButton, timer,
            StopButton::FromTheFirstTick);

    // Reading order, which is also the Tab order: row by row, then the buttons from the top.
    addControls(mass1Label, mass1Bar, mass1Box, frictionLabel, frictionBar, frictionBox, mass2Label,
                mass2Bar, mass2Box, accelerationLabel, accelerationBox, timeLabel, timeBox,
                distanceLabel, distanceBox, tensionLabel, tensionBox, startButton, stopButton,
                backButton, picture, timer);
}

// Read from the bars at each call and never stored, so a bar changed between the start and the
// first tick is seen by nextTick at once.
Setup HorizontalScreen::setup() const {
    return setupFromBars(mass1Bar.Value(), mass2Bar.Value(), frictionBar.Value());
}

// Fills the boxes from the laid-out constants instead of computeResults, then places the blocks,
// records the figure and draws it. The scene must exist before motionRefY and the figure are taken
// from it.
void HorizontalScreen::onLoad() {
    HorizontalState& s = state_;
    // Every arrow head's angles come from this value, so it is set before any figure is built.
    s.piValue = canvas::kPi;
    // Set before the first drawing and left alone: lines are erased by drawing over them, and a
    // different width then could leave their edges behind.
    picture.DrawWidth = 2;

    const Setup laidOut = setup();
    canvas::showMass(mass1Bar, mass1Box, laidOut.mass1);
    canvas::showMass(mass2Bar, mass2Box, laidOut.mass2);
    canvas::showCoefficient(frictionBar, frictionBox, laidOut.frictionSteps * kFrictionScale);
    accelerationBox.setText(canvas::textOfDouble(kLaidOutAccelerationMps2));
    tensionBox.setText(canvas::textOfInteger(kLaidOutTensionN));
    showIdle();

    s.scene = loadScene(W(), H());
    // Taken once from the 50 kg block, 0.325 H, and kept for all masses. The scale of the motion
    // therefore does not change when block 2 is drawn longer or shorter.
    s.motionRefY = s.scene.block2.bottom;
    // Recorded as drawn, because the first eraseScene needs this very figure to remove the first
    // picture.
    s.drawnFigure = firstFigureOf(s.scene, laidOut, W(), H(), s.piValue);
    drawFirstPicture(picture, s.drawnFigure);

    s.redrawOnStart = true;
    s.acceleration = kLaidOutAccelerationMps2;
    describePicture(PictureMoment::AtRest);
}

// Sets the boxes and the stored tension that drawScene later turns into arrows, so it has to run
// before a redraw. The format matters only in the moving case; a static set-up shows a plain 0.
void HorizontalScreen::computeResults(AccelerationFormat accelerationFormat) {
    HorizontalState& s = state_;
    const Results results = resultsFor(setup());
    switch (results.verdict) {
        case Verdict::NoSolution:
            accelerationBox.setText("No solución");
            return;
        case Verdict::Static:
            accelerationBox.setText("0");
            s.tension = results.tensionN;
            tensionBox.setText(canvas::format2(s.tension));
            return;
        case Verdict::Moving:
            s.acceleration = results.accelerationMps2;
            s.tension = results.tensionN;
            accelerationBox.setText(accelerationFormat(s.acceleration));
            tensionBox.setText(canvas::format2(s.tension));
            return;
    }
}

void HorizontalScreen::onMass1Change() {
    canvas::showMass(mass1Bar, mass1Box, setup().mass1);
    refreshScene(canvas::format3);
}

void HorizontalScreen::onMass2Change() {
    canvas::showMass(mass2Bar, mass2Box, setup().mass2);
    refreshScene(canvas::format3);
}

void HorizontalScreen::onFrictionChange() {
    canvas::showCoefficient(frictionBar, frictionBox, setup().frictionSteps * kFrictionScale);
    refreshScene(canvas::format2);
}

// The order matters. The results come first because the new arrows need the new tension, and the
// old figure is erased before drawScene overwrites its record.
void HorizontalScreen::refreshScene(AccelerationFormat accelerationFormat) {
    HorizontalState& s = state_;
    computeResults(accelerationFormat);
    eraseMarkerStrips();
    eraseScene(kErasedByAChange);
    s.scene = homeScene(setup(), W(), H());
    drawScene(kDrawnParts);
    // The blocks now stand at home with the current masses, so startRun need not draw them again.
    s.redrawOnStart = false;
    describePicture(PictureMoment::AtRest);
}

// Returning false leaves the picture, the boxes and the state untouched. Otherwise the old marks
// go, and the blocks are brought home if the flag says they may be elsewhere.
bool HorizontalScreen::startRun() {
    HorizontalState& s = state_;
    // A set-up that cannot move starts nothing; its verdict is already shown.
    if (!canMove(setup())) return false;
    // Needed even when no bar has changed: onLoad stores the acceleration but not the tension, and
    // drawScene below takes the tension from the state.
    computeResults(canvas::format3);
    eraseMarkerStrips();
    // Set after loading, after a run and on leaving. After a bar change it is false, since
    // refreshScene has already put the blocks at home.
    if (s.redrawOnStart) {
        eraseScene(kErasedByAChange);
        s.scene = homeScene(setup(), W(), H());
        // What this draws is recorded: a change before the first tick must erase it.
        drawScene(kDrawnParts);
    }
    describePicture(PictureMoment::Started);
    return true;
}

// Judges the scene as the last tick left it, with the bars as they are now.
canvas::TickStep HorizontalScreen::nextTick() {
    return tickStep(state_.scene, setup(), H());
}

// Erases at the old place, moves the scene, then draws at the new one. Moving first would do no
// harm to the erasing, which uses the recorded figure, but drawing first would replace that record
// and leave the old blocks standing.
void HorizontalScreen::moveOneTick() {
    HorizontalState& s = state_;
    timeBox.setText(canvas::format3(simTime()));
    eraseScene(kErasedByATick);
    moveScene(s.scene, setup(), W(), H(), s.motionRefY, simTime(), prevSimTime());
    drawScene(kDrawnParts);
    // Computed from the total time, so it agrees with the sum of the moves so far without adding
    // up their rounding.
    s.distance = distanceAt(setup(), simTime());
    // Drawn after the move, so the marks show where this tick brought the blocks. They lie outside
    // the erased parts and stay until eraseMarkerStrips.
    if (tenthTick()) drawMarks(picture, s.scene);
    recordTick(s.distance);
    distanceBox.setText(canvas::formatFixed(s.distance, kDistanceDecimals));
}

// The settings are read from the bars at the call, the results from what computeResults last
// stored. The friction goes out as the coefficient, so 35 hundredths become 0.35.
canvas::RunQuantities HorizontalScreen::runQuantities() const {
    const Setup now = setup();
    const HorizontalState& s = state_;
    return {.settings = {{mass1Label.Caption(), kMass1Link.unit, static_cast<double>(now.mass1)},
                         {mass2Label.Caption(), kMass2Link.unit, static_cast<double>(now.mass2)},
                         {frictionLabel.Caption(), kFrictionLink.unit,
                          now.frictionSteps * kFrictionScale}},
            .results = {{accelerationLabel.Caption(), "m/s²", s.acceleration},
                        {tensionLabel.Caption(), "N", s.tension}},
            .accelerationMps2 = s.acceleration,
            .distanceDecimals = kDistanceDecimals};
}

canvas::RunEnd HorizontalScreen::runEnd() const {
    // The time and distance boxes write both with canvas::format3.
    return {.timeS = simTime(), .distanceM = state_.distance, .decimals = 3};
}

// Leaves the blocks where the run ended, so the final picture can be looked at; the flag makes the
// next startRun bring them home.
void HorizontalScreen::runOver(PictureMoment how) {
    state_.redrawOnStart = true;
    describePicture(how);
}

void HorizontalScreen::leaving() {
    // The clock and the distance start again from 0, so the blocks must too.
    state_.redrawOnStart = true;
}
// Builds the whole text anew from the bars and then adds a sentence for the moment. The choice
// follows what shownMoment returns, not the argument itself.
void HorizontalScreen::describePicture(PictureMoment moment) {
    const Setup now = setup();
    std::string text = "Bloque 1 de " + canvas::massWords(now.mass1) +
                       " sobre la mesa y bloque 2 de " + canvas::massWords(now.mass2) +
                       " colgando de la polea, con coeficiente de fricción " +
                       canvas::coefficientWords(now.frictionSteps * kFrictionScale) + ".";
    switch (shownMoment(moment)) {
        case PictureMoment::AtRest:
            switch (classify(now)) {
                case Verdict::NoSolution:
                    text += " Sin masas no hay movimiento.";
                    break;
                case Verdict::Static:
                    text += " La fricción sostiene al bloque 2: no hay movimiento.";
                    break;
                case Verdict::Moving:
                    // Computed here from the bars and not taken from the state. The Moving case
                    // guarantees a total mass above 0, so the division holds.
                    text +=
                        " Los bloques están en reposo; al soltarlos se moverían con una "
                        "aceleración de " +
                        canvas::format3(movingAcceleration(now)) + " m/s².";
                    break;
            }
            break;
        case PictureMoment::Started:
            text += " El bloque 2 baja y arrastra al bloque 1 por la mesa.";
            break;
        // This case and the next read the stored distance and the simulated time, so the
        // description must be made before either starts again from 0.
        case PictureMoment::Stopped:
            text += " Los bloques se detuvieron tras recorrer " + canvas::format3(state_.distance) +
                    " m en " + canvas::format3(simTime()) + " s.";
            break;
        case PictureMoment::Ended:
            text += " El bloque 2 llegó abajo: los bloques recorrieron " +
                    canvas::format3(state_.distance) + " m en " + canvas::format3(simTime()) +
                    " s.";
            break;
    }
    picture.setAccessibleDescription(text);
}

void HorizontalScreen::eraseMarkerStrips() {
    for (const canvas::Strip& strip : markerStrips(W(), H())) canvas::wipe(picture, strip);
}

// Draws the recorded figure in the erasing colours. It must not be rebuilt from the bars: when a
// handler runs they already hold the new values, and the old outlines and arrows would be missed.
void HorizontalScreen::eraseScene(std::span<const HorizontalPart> order) {
    canvas::drawFigure(picture, state_.drawnFigure, order, canvas::kErasing<HorizontalPart>);
}

// Records the figure before drawing it, so that the next eraseScene matches what is on the
// picture. Drawing movable parts by another way would leave them without a record. The tension
// comes from the state, so computeResults must have run for these bars.
void HorizontalScreen::drawScene(std::span<const HorizontalPart> order) {
    HorizontalState& s = state_;
    s.drawnFigure = figureOf(s.scene, setup(), s.tension, W(), H(), s.piValue);
    canvas::drawFigure(picture, s.drawnFigure, order, kHorizontalColours);
}

}  // namespace horizontal
