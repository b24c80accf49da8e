// SPDX-License-Identifier: GPL-3.0-or-later
#include "atwood/atwood_screen.h"

#include "canvas/layout.h"
#include "canvas/numbers.h"
#include "canvas/quantities.h"
#include "physics/constants.h"

namespace atwood {

namespace {

// Decimals of the distance box ("#,##0.000"), which the run's rows write the distance with too.
constexpr int kDistanceDecimals = 3;

using canvas::PictureMoment;

const canvas::FontSpec kFont{.sizePt = 9.75, .bold = true};
const canvas::FontSpec kMassLabelFont{.sizePt = 12, .bold = true, .italic = true};
// The same bars in a set-up's words: whole kilograms.
constexpr canvas::LinkBar kMass1Link{
    .word = "masa1", .bar = "HScroll1", .offset = canvas::kMassBarOffset, .decimals = 0,
    .unit = "kg"};
constexpr canvas::LinkBar kMass2Link{
    .word = "masa2", .bar = "HScroll2", .offset = canvas::kMassBarOffset, .decimals = 0,
    .unit = "kg"};
constexpr canvas::LinkBar kLinkBars[] = {kMass1Link, kMass2Link};

}  // namespace

// Word, screen name and bars together let a set-up written as text reach this screen. The offset
// in each bar's entry is there because a bar stands one above its mass: 50 kg is bar position 51.
const canvas::LinkScreen AtwoodScreen::kLink{
    .word = "maquina-de-atwood", .screen = "Form6", .bars = kLinkBars};

AtwoodScreen::AtwoodScreen() : SimulationScreen("Form6", "Máquina de Atwood.") {
    using canvas::layOut;
    layOut(mass1Label, {360, 360, 975, 255}, "Masa 1", kMassLabelFont);
    layOut(mass1Bar, {2160, 360, 1095, 255}, mass1Label, canvas::kMassBarRange);
    layOut(mass1Box, {3480, 360, 1095, 375}, mass1Label, kFont);
    layOut(mass2Label, {360, 1080, 975, 255}, "Masa 2", kMassLabelFont);
    layOut(mass2Bar, {2160, 1080, 1095, 255}, mass2Label, canvas::kMassBarRange);
    layOut(mass2Box, {3480, 1080, 1095, 375}, mass2Label, kFont);
    layOut(timeLabel, {720, 1800, 1695, 615}, "Tiempo de Simulación", kFont);
    layOut(timeBox, {3120, 1920, 1095, 375}, timeLabel, kFont);
    layOut(acceleration1Label, {840, 2880, 1575, 495}, "Aceleración Masa 1", kFont);
    layOut(acceleration1Box, {3120, 2880, 1095, 405}, acceleration1Label, kFont);
    layOut(acceleration2Label, {840, 3720, 1575, 495}, "Aceleración Masa 2", kFont);
    layOut(acceleration2Box, {3120, 3720, 1095, 405}, acceleration2Label, kFont);
    layOut(tensionLabel, {840, 4560, 1575, 255}, "Tensión", kFont);
    layOut(tensionBox, {3120, 4560, 1095, 375}, tensionLabel, kFont);
    layOut(distanceLabel, {840, 5280, 1575, 255}, "Distancia ", kFont);
    layOut(distanceBox, {3120, 5280, 1095, 375}, distanceLabel, kFont);
    layOut(startButton, {360, 6120, 1815, 615}, "Iniciar Movimiento", kFont);
    layOut(stopButton, {2760, 6120, 1815, 615}, "Detener Movimiento", kFont);
    layOut(backButton, {1560, 7080, 1815, 615}, "Regresar", kFont);
    picture.place({4920, 480, 5535, 6855});
    picture.BackColor = canvas::kBackground;

    // Both handlers capture this, so the screen has to stay at one address for as long as its bars
    // can fire.
    mass1Bar.onChange = [this] { onMass1Change(); };
    mass2Bar.onChange = [this] { onMass2Change(); };
    bindRun({&mass1Bar, &mass2Bar}, startButton, stopButton, backButton, timer,
            StopButton::FromTheFirstTick);

    addControls(mass1Label, mass1Bar, mass1Box, mass2Label, mass2Bar, mass2Box, timeLabel, timeBox,
                acceleration1Label, acceleration1Box, acceleration2Label, acceleration2Box,
                tensionLabel, tensionBox, distanceLabel, distanceBox, startButton, stopButton,
                backButton, picture, timer);
}

// The masses are read from the bars at each call and kept nowhere else. Inside a Change handler
// this therefore already gives the new masses, while the picture still shows the old ones.
Setup AtwoodScreen::setup() const {
    return setupFromBars(mass1Bar.Value(), mass2Bar.Value());
}

void AtwoodScreen::onLoad() {
    AtwoodState& s = state_;
    picture.DrawWidth = 2;
    picture.FontSize = 15;
    s.piValue = canvas::kPi;

    const Setup laidOut = setup();
    // From here on the boxes are filled without computeResults. The literals below are the results
    // for 50 kg on each side: no acceleration, and 50 * 19.6 * 50 / 100 = 490.00 N. Another
    // starting position of the bars would need other texts.
    canvas::showMass(mass1Bar, mass1Box, laidOut.mass1);
    canvas::showMass(mass2Bar, mass2Box, laidOut.mass2);
    acceleration1Box.setText("0.000");
    acceleration2Box.setText("0.000");
    tensionBox.setText("490.00");

    showIdle();

    // The pulley's place is fixed here, and drawScene reuses pulleyY for the strings of each later
    // figure, so they keep meeting the pulley that is drawn only once.
    s.pulleyX = 0.5 * W();
    s.pulleyY = 0.16 * H();
    s.scene = homeScene(laidOut, W(), H());
    // Set here and left alone by later mass changes, which keeps one metre the same height for all
    // masses. With 50 kg the bottom edge is at 0.65 H, so a metre is 0.94 H - 0.65 H = 0.29 H,
    // about 1988 twips for a picture 6855 high.
    s.motionRefY1 = s.scene.block1.bottom;
    s.motionRefY2 = s.scene.block2.bottom;

    // The tension is known before the figure is drawn, so its heads are arcs like the weights'.
    s.tension = resultsFor(laidOut).tensionN;
    // Keeping the figure as drawn is what lets the first bar change or the first tick erase it.
    s.drawnFigure = figureOf(s.scene, laidOut, s.tension, s.pulleyY, s.piValue);
    drawFirstPicture(picture, s.drawnFigure, s.pulleyX, s.pulleyY);
    describePicture(PictureMoment::AtRest);
}

void AtwoodScreen::onMass1Change() {
    canvas::showMass(mass1Bar, mass1Box, setup().mass1);
    refreshScene();
}

void AtwoodScreen::onMass2Change() {
    canvas::showMass(mass2Bar, mass2Box, setup().mass2);
    refreshScene();
}

// The order matters. computeResults comes before drawScene, which takes the tension from the
// state, and eraseScene comes before it too, because drawScene replaces the record of what has to
// be erased. The figure ends at home, so the next Start has nothing to redraw.
void AtwoodScreen::refreshScene() {
    AtwoodState& s = state_;
    eraseMarkerStrips();
    computeResults();
    eraseScene(kErasedByAChange);
    s.scene = homeScene(setup(), W(), H());
    drawScene(kDrawnParts);
    s.redrawOnStart = false;
    describePicture(PictureMoment::AtRest);
}

// After loading or a bar change the figure is already at home and stays as it is; only a run that
// is over, or leaving the screen, makes Start bring it back.
bool AtwoodScreen::startRun() {
    AtwoodState& s = state_;
    // Equal masses start too: their first tick only stops the timer.
    computeResults();
    if (s.redrawOnStart) {
        eraseMarkerStrips();
        eraseScene(kErasedByAChange);
        s.scene = homeScene(setup(), W(), H());
        // What Start draws is what a scroll change before the first tick has to erase.
        drawScene(kDrawnParts);
    }
    describePicture(PictureMoment::Started);
    return true;
}

// The test looks at the scene before this tick moves it. The move that carries the block past the
// stop line is thus still drawn, and the tick after it ends the run.
canvas::TickStep AtwoodScreen::nextTick() {
    return tickStep(state_.scene, setup(), H());
}

// Erase, move, draw: the old figure must go before drawScene records the new one. The displacement
// depends on the squares of both times. For 60 and 40 kg the first 0.01 s gives 0.98 * 0.0001 m,
// about 0.19 twips, so single steps can be far smaller than a twip and the scene has to stay in
// doubles.
void AtwoodScreen::moveOneTick() {
    AtwoodState& s = state_;
    timeBox.setText(canvas::format3(simTime()));
    eraseScene(kErasedByATick);
    moveScene(s.scene, setup(), H(), s.motionRefY1, s.motionRefY2, simTime(), prevSimTime());
    drawScene(kDrawnByATick);
    // Taken from the whole elapsed time and not summed from the steps, so the box gathers no
    // rounding error from the moves on the picture.
    s.distance = distanceAt(setup(), simTime());
    distanceBox.setText(canvas::formatFixed(s.distance, kDistanceDecimals));
    // Marks come after the move and the drawing, so they sit at the blocks' new bottoms and the
    // figure is not drawn over them in this tick.
    if (tenthTick()) drawMarks(picture, s.scene);
    recordTick(s.distance);
}

canvas::RunQuantities AtwoodScreen::runQuantities() const {
    const Setup now = setup();
    const AtwoodState& s = state_;
    canvas::RunQuantities quantities{
        .settings = {{mass1Label.Caption(), kMass1Link.unit, static_cast<double>(now.mass1)},
                     {mass2Label.Caption(), kMass2Link.unit, static_cast<double>(now.mass2)}},
        .results = {},
        .accelerationMps2 = 0,
        .distanceDecimals = kDistanceDecimals};
    // The signed accelerations the two boxes show, from the same results as the screen's; with
    // no solution the boxes show none, and nothing moves.
    const Results results = resultsFor(now);
    // computeResults leaves the tension and acceleration in the state untouched when there is no
    // solution, so they may belong to earlier masses. Returning here keeps them out of the
    // quantities.
    if (results.verdict == Verdict::NoSolution) return quantities;
    quantities.results = {{acceleration1Label.Caption(), "m/s²", results.block1AccelerationMps2},
                          {acceleration2Label.Caption(), "m/s²", results.block2AccelerationMps2},
                          {tensionLabel.Caption(), "N", s.tension}};
    quantities.accelerationMps2 = s.acceleration;
    return quantities;
}

canvas::RunEnd AtwoodScreen::runEnd() const {
    // The time and distance boxes write both with canvas::format3.
    return {.timeS = simTime(), .distanceM = state_.distance, .decimals = 3};
}

// The figure and its rings stay on the picture for the student to look at; the flag puts off the
// cleaning until the next Start. The description reads the distance and simTime(), which must
// still be those of the finished run.
void AtwoodScreen::runOver(PictureMoment how) {
    state_.redrawOnStart = true;
    describePicture(how);
}

void AtwoodScreen::leaving() {
    state_.redrawOnStart = true;
}

void AtwoodScreen::describePicture(PictureMoment moment) {
    const Setup now = setup();
    const int mass1 = now.mass1;
    const int mass2 = now.mass2;
    std::string text = "Máquina de Atwood con el bloque 1 de " + canvas::massWords(mass1) +
                       " a la izquierda y el bloque 2 de " + canvas::massWords(mass2) +
                       " a la derecha.";
    // Equal masses also give "2" here, but they are turned into AtRest below, and the texts for
    // equal masses name no block.
    const char* descending = mass1 > mass2 ? "1" : "2";
    // Equal masses never move.
    if (mass1 == mass2) moment = PictureMoment::AtRest;
    switch (shownMoment(moment)) {
        case PictureMoment::AtRest:
            // Two masses of 0 kg are equal as well, so this test must come first, or they would be
            // described as being in balance.
            if (mass1 == 0 && mass2 == 0) {
                text += " Sin masas no hay movimiento.";
            } else if (mass1 == mass2) {
                text += " Las masas son iguales: los bloques están en equilibrio.";
            } else {
                // The acceleration is computed afresh because onLoad describes the picture without
                // having stored one in the state. The std::string is needed since two C strings
                // cannot be joined with +.
                text +=
                    std::string(" Los bloques están en reposo; al soltarlos bajaría el bloque ") +
                    descending + " con una aceleración de " +
                    canvas::format3(resultsFor(now).accelerationMps2) + " m/s².";
            }
            break;
        case PictureMoment::Started:
            text += std::string(" El bloque ") + descending + " baja y el otro sube.";
            break;
        case PictureMoment::Stopped:
            text += " Los bloques se detuvieron tras recorrer " + canvas::format3(state_.distance) +
                    " m en " + canvas::format3(simTime()) + " s.";
            break;
        case PictureMoment::Ended:
            text += std::string(" El bloque ") + descending + " llegó abajo: recorrió " +
                    canvas::format3(state_.distance) + " m en " + canvas::format3(simTime()) +
                    " s.";
            break;
    }
    picture.setAccessibleDescription(text);
}

// Writes the three result boxes and stores the tension for the figure and the acceleration for the
// run's quantities. For 60 and 40 kg the boxes get -1.960, 1.960 and 470.40: block 1 goes down, so
// its sign is negative.
void AtwoodScreen::computeResults() {
    AtwoodState& s = state_;
    const Results r = resultsFor(setup());
    if (r.verdict == Verdict::NoSolution) {
        acceleration1Box.setText("No hay solución");
        tensionBox.setText("No hay solución");
        acceleration2Box.setText("No hay solución");
        return;
    }
    s.tension = r.tensionN;
    s.acceleration = r.accelerationMps2;
    acceleration1Box.setText(canvas::format3(r.block1AccelerationMps2));
    acceleration2Box.setText(canvas::format3(r.block2AccelerationMps2));
    tensionBox.setText(canvas::format2(s.tension));
}

// No list of drawn marks is kept, so both strips are wiped whole, whether or not they hold any.
void AtwoodScreen::eraseMarkerStrips() {
    for (const canvas::Strip& strip : markerStrips(W(), H())) canvas::wipe(picture, strip);
}

// Works from the recorded figure and not from the scene and bars, which may already hold other
// masses and would give lines that miss the ones on the picture.
void AtwoodScreen::eraseScene(std::span<const AtwoodPart> order) {
    canvas::drawFigure(picture, state_.drawnFigure, order, canvas::kErasing<AtwoodPart>);
}

// Call it only once the previous figure has been erased: the record is overwritten here, and lines
// of the old figure could no longer be found.
void AtwoodScreen::drawScene(std::span<const AtwoodPart> order) {
    AtwoodState& s = state_;
    s.drawnFigure = figureOf(s.scene, setup(), s.tension, s.pulleyY, s.piValue);
    canvas::drawFigure(picture, s.drawnFigure, order, kAtwoodColours);
}

}  // namespace atwood
