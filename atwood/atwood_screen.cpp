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
    Label1.place({360, 360, 975, 255});
    Label1.setCaption("Masa 1");
    Label1.setFont(kMassLabelFont);
    HScroll1.place({2160, 360, 1095, 255});
    HScroll1.configure(1, 101, 1, 5, 51);
    Text1.place({3480, 360, 1095, 375});

    Label2.place({360, 1080, 975, 255});
    Label2.setCaption("Masa 2");
    Label2.setFont(kMassLabelFont);
    HScroll2.place({2160, 1080, 1095, 255});
    HScroll2.configure(1, 101, 1, 5, 51);
    Text2.place({3480, 1080, 1095, 375});

    Label3.place({720, 1800, 1695, 615});
    Label3.setCaption("Tiempo de Simulación");
    Text3.place({3120, 1920, 1095, 375});
    Label4.place({840, 2880, 1575, 495});
    Label4.setCaption("Aceleración Masa 1");
    Text4.place({3120, 2880, 1095, 405});
    Label7.place({840, 3720, 1575, 495});
    Label7.setCaption("Aceleración Masa 2");
    Text7.place({3120, 3720, 1095, 405});
    Label5.place({840, 4560, 1575, 255});
    Label5.setCaption("Tensión");
    Text5.place({3120, 4560, 1095, 375});
    Label6.place({840, 5280, 1575, 255});
    Label6.setCaption("Distancia ");
    Text6.place({3120, 5280, 1095, 375});

    Command1.place({360, 6120, 1815, 615});
    Command1.setCaption("Iniciar Movimiento");
    Command3.place({2760, 6120, 1815, 615});
    Command3.setCaption("Detener Movimiento");
    Command2.place({1560, 7080, 1815, 615});
    Command2.setCaption("Regresar");

    Picture1.place({4920, 480, 5535, 6855});
    Picture1.BackColor = canvas::kBackground;

    for (canvas::Control* c : std::initializer_list<canvas::Control*>{
             &Label3, &Label4, &Label7, &Label5, &Label6, &Text1, &Text2, &Text3, &Text4, &Text7,
             &Text5, &Text6, &Command1, &Command3, &Command2}) {
        c->setFont(kBodyFont);
    }

    HScroll1.setAccessibleName(Label1.Caption());
    Text1.setAccessibleName(Label1.Caption());
    HScroll2.setAccessibleName(Label2.Caption());
    Text2.setAccessibleName(Label2.Caption());
    Text3.setAccessibleName(Label3.Caption());
    Text4.setAccessibleName(Label4.Caption());
    Text7.setAccessibleName(Label7.Caption());
    Text5.setAccessibleName(Label5.Caption());
    Text6.setAccessibleName(Label6.Caption());

    HScroll1.onChange = [this] { HScroll1_Change(); };
    HScroll2.onChange = [this] { HScroll2_Change(); };
    bindRun({&HScroll1, &HScroll2}, Command1, Command3, Command2, Timer1,
            StopButton::FromTheFirstTick);

    addControls(Label1, HScroll1, Text1, Label2, HScroll2, Text2, Label3, Text3, Label4, Text4,
                Label7, Text7, Label5, Text5, Label6, Text6, Command1, Command3, Command2, Picture1,
                Timer1);
}

void AtwoodScreen::Form_Load() {
    AtwoodState& s = state_;
    Picture1.DrawWidth = 2;
    Picture1.FontSize = 15;
    s.piValue = canvas::kPi;

    Text1.setText(canvas::textOfInteger(massOf(HScroll1.Value())));
    Text2.setText(canvas::textOfInteger(massOf(HScroll2.Value())));
    Text4.setText("0.000");
    Text7.setText("0.000");
    Text5.setText("490.00");

    showIdle();

    s.pulleyX = 0.5 * W();
    s.pulleyY = 0.16 * H();
    drawTitleAndPulley(Picture1, s.pulleyX, s.pulleyY);

    placeSceneAtHome();
    s.motionRefY1 = s.scene.block1.bottom;
    s.motionRefY2 = s.scene.block2.bottom;

    // The tension is known before the figure is drawn, so its heads are arcs like the weights'.
    s.tension = resultsFor(HScroll1.Value(), HScroll2.Value()).tensionN;
    drawScene(kDrawnParts);
    describePicture(PictureMoment::AtRest);
}

void AtwoodScreen::HScroll1_Change() {
    Text1.setText(canvas::textOfInteger(massOf(HScroll1.Value())));
    refreshScene();
}

void AtwoodScreen::HScroll2_Change() {
    Text2.setText(canvas::textOfInteger(massOf(HScroll2.Value())));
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
    return tickStep(state_.scene, HScroll1.Value(), HScroll2.Value(), H());
}

void AtwoodScreen::moveOneTick() {
    AtwoodState& s = state_;
    const int bar1 = HScroll1.Value();
    const int bar2 = HScroll2.Value();
    Text3.setText(canvas::format3(simTime()));
    eraseScene();
    moveScene(s.scene, bar1, bar2, H(), s.motionRefY1, s.motionRefY2, simTime(), prevSimTime());
    drawScene(kDrawnByATick);
    s.distance = distanceAt(bar1, bar2, simTime());
    Text6.setText(canvas::format3(s.distance));
    if (tenthTick()) drawMarks(Picture1, s.scene.block1, s.scene.block2);
}

void AtwoodScreen::runOver(PictureMoment how) {
    state_.redrawOnStart = 1;
    describePicture(how);
}

void AtwoodScreen::leaving() {
    state_.redrawOnStart = 1;
}

void AtwoodScreen::describePicture(PictureMoment moment) {
    const int mass1 = massOf(HScroll1.Value());
    const int mass2 = massOf(HScroll2.Value());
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
                        resultsFor(HScroll1.Value(), HScroll2.Value()).accelerationMps2) +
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
    Picture1.setAccessibleDescription(text);
}

void AtwoodScreen::computeResults() {
    AtwoodState& s = state_;
    const Results r = resultsFor(HScroll1.Value(), HScroll2.Value());
    if (!r.solvable) {
        Text4.setText("No hay solución");
        Text5.setText("No hay solución");
        Text7.setText("No hay solución");
        return;
    }
    s.tension = r.tensionN;
    s.acceleration = r.accelerationMps2;
    Text4.setText(canvas::format3(r.block1AccelerationMps2));
    Text7.setText(canvas::format3(r.block2AccelerationMps2));
    Text5.setText(canvas::format2(s.tension));
}

void AtwoodScreen::placeSceneAtHome() {
    state_.scene = homeScene(HScroll1.Value(), HScroll2.Value(), W(), H());
}

AtwoodFigure AtwoodScreen::currentFigure() const {
    const AtwoodState& s = state_;
    const AtwoodHeads heads{.weight1 = HScroll1.Value() != 1,
                            .weight2 = HScroll2.Value() != 1,
                            .tension = s.tension != 0};
    return figureOf(s.scene, heads, s.pulleyY, s.piValue);
}

void AtwoodScreen::drawScene(std::span<const AtwoodPart> order) {
    state_.drawnFigure = currentFigure();
    canvas::drawFigure(Picture1, state_.drawnFigure, order, kAtwoodColours);
}

void AtwoodScreen::eraseScene() {
    canvas::drawFigure(Picture1, state_.drawnFigure, kErasedParts, canvas::kErasing<AtwoodPart>);
}

void AtwoodScreen::eraseMarkerStrips() {
    for (const canvas::Strip& strip : markerStrips(W(), H())) canvas::wipe(Picture1, strip);
}

}  // namespace atwood
