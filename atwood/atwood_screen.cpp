// SPDX-License-Identifier: GPL-3.0-or-later
#include "atwood/atwood_screen.h"

#include "canvas/constants.h"
#include "canvas/layout.h"
#include "canvas/numbers.h"

namespace atwood {

namespace {

using canvas::PictureMoment;

constexpr const char* kFace = "@Arial Unicode MS";
const canvas::FontSpec kMassLabelFont{.face = kFace, .sizePt = 12, .bold = true, .italic = true};
const canvas::FontSpec kBodyFont{.face = kFace, .sizePt = 9.75, .bold = true};
// Both mass bars hold the mass plus 1.
constexpr canvas::BarRange kMassRange{
    .min = 1, .max = 101, .smallChange = 1, .largeChange = 5, .value = 51};

}  // namespace

AtwoodScreen::AtwoodScreen() : SimulationScreen("Form6", "Máquina de Atwood.") {
    using canvas::layOut;
    layOut(mass1Label, {360, 360, 975, 255}, "Masa 1", kMassLabelFont);
    layOut(mass1Bar, {2160, 360, 1095, 255}, mass1Label, kMassRange);
    layOut(mass1Box, {3480, 360, 1095, 375}, mass1Label, kBodyFont);
    layOut(mass2Label, {360, 1080, 975, 255}, "Masa 2", kMassLabelFont);
    layOut(mass2Bar, {2160, 1080, 1095, 255}, mass2Label, kMassRange);
    layOut(mass2Box, {3480, 1080, 1095, 375}, mass2Label, kBodyFont);
    layOut(timeLabel, {720, 1800, 1695, 615}, "Tiempo de Simulación", kBodyFont);
    layOut(timeBox, {3120, 1920, 1095, 375}, timeLabel, kBodyFont);
    layOut(acceleration1Label, {840, 2880, 1575, 495}, "Aceleración Masa 1", kBodyFont);
    layOut(acceleration1Box, {3120, 2880, 1095, 405}, acceleration1Label, kBodyFont);
    layOut(acceleration2Label, {840, 3720, 1575, 495}, "Aceleración Masa 2", kBodyFont);
    layOut(acceleration2Box, {3120, 3720, 1095, 405}, acceleration2Label, kBodyFont);
    layOut(tensionLabel, {840, 4560, 1575, 255}, "Tensión", kBodyFont);
    layOut(tensionBox, {3120, 4560, 1095, 375}, tensionLabel, kBodyFont);
    layOut(distanceLabel, {840, 5280, 1575, 255}, "Distancia ", kBodyFont);
    layOut(distanceBox, {3120, 5280, 1095, 375}, distanceLabel, kBodyFont);
    layOut(startButton, {360, 6120, 1815, 615}, "Iniciar Movimiento", kBodyFont);
    layOut(stopButton, {2760, 6120, 1815, 615}, "Detener Movimiento", kBodyFont);
    layOut(backButton, {1560, 7080, 1815, 615}, "Regresar", kBodyFont);
    picture.place({4920, 480, 5535, 6855});
    picture.BackColor = canvas::kBackground;

    mass1Bar.onChange = [this] { onMass1Change(); };
    mass2Bar.onChange = [this] { onMass2Change(); };
    bindRun({&mass1Bar, &mass2Bar}, startButton, stopButton, backButton, timer,
            StopButton::FromTheFirstTick);

    addControls(mass1Label, mass1Bar, mass1Box, mass2Label, mass2Bar, mass2Box, timeLabel, timeBox,
                acceleration1Label, acceleration1Box, acceleration2Label, acceleration2Box,
                tensionLabel, tensionBox, distanceLabel, distanceBox, startButton, stopButton,
                backButton, picture, timer);
}

void AtwoodScreen::onLoad() {
    AtwoodState& s = state_;
    picture.DrawWidth = 2;
    picture.FontSize = 15;
    s.piValue = canvas::kPi;

    mass1Box.setText(canvas::textOfInteger(massOf(mass1Bar.Value())));
    mass2Box.setText(canvas::textOfInteger(massOf(mass2Bar.Value())));
    acceleration1Box.setText("0.000");
    acceleration2Box.setText("0.000");
    tensionBox.setText("490.00");

    showIdle();

    s.pulleyX = 0.5 * W();
    s.pulleyY = 0.16 * H();
    drawTitleAndPulley(picture, s.pulleyX, s.pulleyY);

    placeSceneAtHome();
    s.motionRefY1 = s.scene.block1.bottom;
    s.motionRefY2 = s.scene.block2.bottom;

    // The tension is known before the figure is drawn, so its heads are arcs like the weights'.
    s.tension = resultsFor(mass1Bar.Value(), mass2Bar.Value()).tensionN;
    drawScene(kDrawnParts);
    describePicture(PictureMoment::AtRest);
}

void AtwoodScreen::onMass1Change() {
    mass1Box.setText(canvas::textOfInteger(massOf(mass1Bar.Value())));
    refreshScene();
}

void AtwoodScreen::onMass2Change() {
    mass2Box.setText(canvas::textOfInteger(massOf(mass2Bar.Value())));
    refreshScene();
}

void AtwoodScreen::refreshScene() {
    AtwoodState& s = state_;
    eraseMarkerStrips();
    computeResults();
    eraseScene();
    placeSceneAtHome();
    drawScene(kDrawnParts);
    s.redrawOnStart = 0;
    describePicture(PictureMoment::AtRest);
}

bool AtwoodScreen::startRun() {
    AtwoodState& s = state_;
    // Equal masses start too: their first tick only stops the timer.
    computeResults();
    if (s.redrawOnStart == 1) {
        eraseMarkerStrips();
        eraseScene();
        placeSceneAtHome();
        // What Start draws is what a scroll change before the first tick has to erase.
        drawScene(kDrawnParts);
    }
    describePicture(PictureMoment::Started);
    return true;
}

canvas::TickStep AtwoodScreen::nextTick() {
    return tickStep(state_.scene, mass1Bar.Value(), mass2Bar.Value(), H());
}

void AtwoodScreen::moveOneTick() {
    AtwoodState& s = state_;
    const int bar1 = mass1Bar.Value();
    const int bar2 = mass2Bar.Value();
    timeBox.setText(canvas::format3(simTime()));
    eraseScene();
    moveScene(s.scene, bar1, bar2, H(), s.motionRefY1, s.motionRefY2, simTime(), prevSimTime());
    drawScene(kDrawnByATick);
    s.distance = distanceAt(bar1, bar2, simTime());
    distanceBox.setText(canvas::format3(s.distance));
    if (tenthTick()) drawMarks(picture, s.scene.block1, s.scene.block2);
}

void AtwoodScreen::runOver(PictureMoment how) {
    state_.redrawOnStart = 1;
    describePicture(how);
}

void AtwoodScreen::leaving() {
    state_.redrawOnStart = 1;
}

void AtwoodScreen::describePicture(PictureMoment moment) {
    const int mass1 = massOf(mass1Bar.Value());
    const int mass2 = massOf(mass2Bar.Value());
    std::string text = "Máquina de Atwood con el bloque 1 de " + canvas::textOfInteger(mass1) +
                       " kg a la izquierda y el bloque 2 de " + canvas::textOfInteger(mass2) +
                       " kg a la derecha.";
    const char* descending = mass1 > mass2 ? "1" : "2";
    // Equal masses never move.
    if (mass1 == mass2) moment = PictureMoment::AtRest;
    switch (shownMoment(moment)) {
        case PictureMoment::AtRest:
            if (mass1 == 0 && mass2 == 0) {
                text += " Sin masas no hay movimiento.";
            } else if (mass1 == mass2) {
                text += " Las masas son iguales: los bloques están en equilibrio.";
            } else {
                text +=
                    std::string(" Los bloques están en reposo; al soltarlos bajaría el bloque ") +
                    descending + " con una aceleración de " +
                    canvas::format3(
                        resultsFor(mass1Bar.Value(), mass2Bar.Value()).accelerationMps2) +
                    " m/s².";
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

void AtwoodScreen::computeResults() {
    AtwoodState& s = state_;
    const Results r = resultsFor(mass1Bar.Value(), mass2Bar.Value());
    if (!r.solvable) {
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

void AtwoodScreen::placeSceneAtHome() {
    state_.scene = homeScene(mass1Bar.Value(), mass2Bar.Value(), W(), H());
}

AtwoodFigure AtwoodScreen::currentFigure() const {
    const AtwoodState& s = state_;
    const AtwoodHeads heads{.weight1 = mass1Bar.Value() != 1,
                            .weight2 = mass2Bar.Value() != 1,
                            .tension = s.tension != 0};
    return figureOf(s.scene, heads, s.pulleyY, s.piValue);
}

void AtwoodScreen::drawScene(std::span<const AtwoodPart> order) {
    state_.drawnFigure = currentFigure();
    canvas::drawFigure(picture, state_.drawnFigure, order, kAtwoodColours);
}

void AtwoodScreen::eraseScene() {
    canvas::drawFigure(picture, state_.drawnFigure, kErasedParts, canvas::kErasing<AtwoodPart>);
}

void AtwoodScreen::eraseMarkerStrips() {
    for (const canvas::Strip& strip : markerStrips(W(), H())) canvas::wipe(picture, strip);
}

}  // namespace atwood
