// SPDX-License-Identifier: GPL-3.0-or-later
#include "atwood/atwood_screen.h"

#include "canvas/constants.h"
#include "canvas/numbers.h"

namespace atwood {

namespace {

using canvas::PictureMoment;

constexpr const char* kFace = "@Arial Unicode MS";
const canvas::FontSpec kMassLabelFont{.face = kFace, .sizePt = 12, .bold = true, .italic = true};
const canvas::FontSpec kBodyFont{.face = kFace, .sizePt = 9.75, .bold = true};

}  // namespace

AtwoodScreen::AtwoodScreen() : SimulationScreen("Form6", "Máquina de Atwood.") {
    mass1Label.place({360, 360, 975, 255});
    mass1Label.setCaption("Masa 1");
    mass1Label.setFont(kMassLabelFont);
    mass1Bar.place({2160, 360, 1095, 255});
    mass1Bar.configure(1, 101, 1, 5, 51);
    mass1Box.place({3480, 360, 1095, 375});

    mass2Label.place({360, 1080, 975, 255});
    mass2Label.setCaption("Masa 2");
    mass2Label.setFont(kMassLabelFont);
    mass2Bar.place({2160, 1080, 1095, 255});
    mass2Bar.configure(1, 101, 1, 5, 51);
    mass2Box.place({3480, 1080, 1095, 375});

    timeLabel.place({720, 1800, 1695, 615});
    timeLabel.setCaption("Tiempo de Simulación");
    timeBox.place({3120, 1920, 1095, 375});
    acceleration1Label.place({840, 2880, 1575, 495});
    acceleration1Label.setCaption("Aceleración Masa 1");
    acceleration1Box.place({3120, 2880, 1095, 405});
    acceleration2Label.place({840, 3720, 1575, 495});
    acceleration2Label.setCaption("Aceleración Masa 2");
    acceleration2Box.place({3120, 3720, 1095, 405});
    tensionLabel.place({840, 4560, 1575, 255});
    tensionLabel.setCaption("Tensión");
    tensionBox.place({3120, 4560, 1095, 375});
    distanceLabel.place({840, 5280, 1575, 255});
    distanceLabel.setCaption("Distancia ");
    distanceBox.place({3120, 5280, 1095, 375});

    startButton.place({360, 6120, 1815, 615});
    startButton.setCaption("Iniciar Movimiento");
    stopButton.place({2760, 6120, 1815, 615});
    stopButton.setCaption("Detener Movimiento");
    backButton.place({1560, 7080, 1815, 615});
    backButton.setCaption("Regresar");

    picture.place({4920, 480, 5535, 6855});
    picture.BackColor = canvas::kBackground;

    for (canvas::Control* c : std::initializer_list<canvas::Control*>{
             &timeLabel, &acceleration1Label, &acceleration2Label, &tensionLabel, &distanceLabel,
             &mass1Box, &mass2Box, &timeBox, &acceleration1Box, &acceleration2Box, &tensionBox,
             &distanceBox, &startButton, &stopButton, &backButton}) {
        c->setFont(kBodyFont);
    }

    mass1Bar.setAccessibleName(mass1Label.Caption());
    mass1Box.setAccessibleName(mass1Label.Caption());
    mass2Bar.setAccessibleName(mass2Label.Caption());
    mass2Box.setAccessibleName(mass2Label.Caption());
    timeBox.setAccessibleName(timeLabel.Caption());
    acceleration1Box.setAccessibleName(acceleration1Label.Caption());
    acceleration2Box.setAccessibleName(acceleration2Label.Caption());
    tensionBox.setAccessibleName(tensionLabel.Caption());
    distanceBox.setAccessibleName(distanceLabel.Caption());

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
