// SPDX-License-Identifier: GPL-3.0-or-later
#include "atwood/atwood_screen.h"

#include "canvas/constants.h"
#include "canvas/numbers.h"

namespace atwood {

namespace {

constexpr const char* kFace = "@Arial Unicode MS";
const canvas::FontSpec kMassLabelFont{.face = kFace, .sizePt = 12, .bold = true, .italic = true};
const canvas::FontSpec kBodyFont{.face = kFace, .sizePt = 9.75, .bold = true};

// Arrow heads, twips: a half circle whose far point is the tip, or a ring for a force of zero.
constexpr double kHeadRadius = 60;
constexpr double kRingRadius = 30;
// The marker rings of a run, twips.
constexpr double kMarkerRadius = 30;

}  // namespace

AtwoodScreen::AtwoodScreen() : Screen("Form6", "Máquina de Atwood.") {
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
    Command1.onClick = [this] { Command1_Click(); };
    Command3.onClick = [this] { Command3_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };

    addControls(Label1, HScroll1, Text1, Label2, HScroll2, Text2, Label3, Text3, Label4, Text4,
                Label7, Text7, Label5, Text5, Label6, Text6, Command1, Command3, Command2, Picture1,
                Timer1);
}

void AtwoodScreen::Form_Load() {
    AtwoodState& s = state_;
    Picture1.DrawWidth = 2;
    Picture1.FontSize = 15;
    s.piValue = canvas::kPi;

    Picture1.CurrentX = 0.05 * W();
    Picture1.CurrentY = 0.05 * H();
    Picture1.print("Máquina de");
    Picture1.CurrentX = 0.08 * W();
    Picture1.CurrentY = 0.10 * H();
    Picture1.print("Atwood");

    Text1.setText(canvas::textOfInteger(massOf(HScroll1.Value())));
    Text2.setText(canvas::textOfInteger(massOf(HScroll2.Value())));
    Text4.setText("0.000");
    Text7.setText("0.000");
    Text5.setText("490.00");

    Command3.setEnabled(false);

    s.pulleyX = 0.5 * W();
    s.pulleyY = 0.16 * H();
    Picture1.circle(s.pulleyX, s.pulleyY, 0.15 * W(), canvas::kBlack);
    Picture1.circle(s.pulleyX, s.pulleyY, 0.02 * W(), canvas::kBlack);

    placeSceneAtHome();
    s.motionRefY1 = s.scene.block1.bottom;
    s.motionRefY2 = s.scene.block2.bottom;

    // The tension is known before the figure is drawn, so its heads are arcs like the weights'.
    s.tension = resultsFor(HScroll1.Value(), HScroll2.Value()).tensionN;
    drawScene();

    recordDrawnScene();
    s.drawnMass1 = massOf(HScroll1.Value());
    s.drawnMass2 = massOf(HScroll2.Value());
    s.drawnTension = s.tension;
    describePicture(Moment::AtRest);
}

void AtwoodScreen::Form_Unload() {
    Timer1.setEnabled(false);
    endProgram();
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
    drawScene();
    recordDrawnScene();
    s.drawnMass1 = massOf(HScroll1.Value());
    s.drawnMass2 = massOf(HScroll2.Value());
    s.drawnTension = s.tension;
    s.redrawOnStart = 0;
    describePicture(Moment::AtRest);
}

void AtwoodScreen::Command1_Click() {
    AtwoodState& s = state_;
    computeResults();
    Timer1.setEnabled(true);
    Timer1.setInterval(canvas::kTickIntervalMs);
    s.simTime = 0;
    s.prevSimTime = 0;
    if (s.redrawOnStart == 1) {
        eraseMarkerStrips();
        eraseScene();
        placeSceneAtHome();
        drawScene();
        // What Start drew is what a scroll change before the first tick has to erase.
        recordDrawnScene();
    }
    describePicture(Moment::Started);
}

void AtwoodScreen::Timer1_Timer() {
    switch (tickStep(state_.scene, HScroll1.Value(), HScroll2.Value(), H())) {
        case TickStep::Move:
            moveOneTick();
            break;
        case TickStep::EndRun:
            endRun();
            break;
        case TickStep::StopTimer:
            Timer1.setEnabled(false);
            break;
    }
}

void AtwoodScreen::moveOneTick() {
    AtwoodState& s = state_;
    const int bar1 = HScroll1.Value();
    const int bar2 = HScroll2.Value();
    s.simTime = s.simTime + canvas::kTimeStepS;
    Text3.setText(canvas::format3(s.simTime));
    recordDrawnScene();
    eraseScene();
    moveScene(s.scene, bar1, bar2, H(), s.motionRefY1, s.motionRefY2, s.simTime, s.prevSimTime);
    drawString(s.scene.block1, canvas::kBlack);
    drawString(s.scene.block2, canvas::kBlack);
    drawBlockOutline(s.scene.block1, canvas::kBlue);
    drawBlockOutline(s.scene.block2, canvas::kBlue);
    // During a run the weight arrows go over the tension arrows where they meet at the centres.
    drawForceArrow(s.scene.tensionArrow1, canvas::kGreen, false, s.tension != 0);
    drawForceArrow(s.scene.tensionArrow2, canvas::kGreen, false, s.tension != 0);
    drawForceArrow(s.scene.weightArrow1, canvas::kRed, true, bar1 != 1);
    drawForceArrow(s.scene.weightArrow2, canvas::kRed, true, bar2 != 1);
    s.prevSimTime = s.simTime;
    s.distance = distanceAt(bar1, bar2, s.simTime);
    Text6.setText(canvas::format3(s.distance));
    if (canvas::isTenthTick(s.simTime)) {
        Picture1.circle(0.25 * W(), s.scene.block1.bottom, kMarkerRadius, canvas::kBlue);
        Picture1.circle(0.75 * W(), s.scene.block2.bottom, kMarkerRadius, canvas::kBlue);
    }
    HScroll1.setEnabled(false);
    HScroll2.setEnabled(false);
    Command1.setEnabled(false);
    Command3.setEnabled(true);
}

void AtwoodScreen::endRun() {
    Timer1.setEnabled(false);
    state_.redrawOnStart = 1;
    recordDrawnScene();
    HScroll1.setEnabled(true);
    HScroll2.setEnabled(true);
    Command1.setEnabled(true);
    Command3.setEnabled(false);
    describePicture(Moment::Ended);
}

void AtwoodScreen::Command3_Click() {
    Timer1.setEnabled(false);
    recordDrawnScene();
    state_.redrawOnStart = 1;
    HScroll1.setEnabled(true);
    HScroll2.setEnabled(true);
    Command1.setEnabled(true);
    Command3.setEnabled(false);
    describePicture(Moment::Stopped);
}

void AtwoodScreen::Command2_Click() {
    Command1.setEnabled(true);
    Command3.setEnabled(false);
    HScroll1.setEnabled(true);
    HScroll2.setEnabled(true);
    Timer1.setEnabled(false);
    recordDrawnScene();
    state_.redrawOnStart = 1;
    switchTo("Form7");
}

void AtwoodScreen::describePicture(Moment moment) {
    const int mass1 = massOf(HScroll1.Value());
    const int mass2 = massOf(HScroll2.Value());
    std::string text = "Máquina de Atwood con el bloque 1 de " + canvas::textOfInteger(mass1) +
                       " kg a la izquierda y el bloque 2 de " + canvas::textOfInteger(mass2) +
                       " kg a la derecha.";
    const char* descending = mass1 > mass2 ? "1" : "2";
    // Equal masses never move, and a run that ends or stops before its first tick leaves the
    // blocks where they were.
    if (mass1 == mass2 ||
        ((moment == Moment::Ended || moment == Moment::Stopped) && state_.simTime == 0)) {
        moment = Moment::AtRest;
    }
    switch (moment) {
        case Moment::AtRest:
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
        case Moment::Started:
            text += std::string(" El bloque ") + descending + " baja y el otro sube.";
            break;
        case Moment::Stopped:
            text += " Los bloques se detuvieron tras recorrer " + canvas::format3(state_.distance) +
                    " m en " + canvas::format3(state_.simTime) + " s.";
            break;
        case Moment::Ended:
            text += std::string(" El bloque ") + descending + " llegó abajo: recorrió " +
                    canvas::format3(state_.distance) + " m en " + canvas::format3(state_.simTime) +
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

void AtwoodScreen::recordDrawnScene() {
    state_.drawnScene = state_.scene;
}

void AtwoodScreen::drawBlockOutline(const BlockRect& b, canvas::Rgb colour) {
    Picture1.line(b.left, b.top, b.right, b.top, colour);
    Picture1.line(b.left, b.top, b.left, b.bottom, colour);
    Picture1.line(b.left, b.bottom, b.right, b.bottom, colour);
    Picture1.line(b.right, b.top, b.right, b.bottom, colour);
}

void AtwoodScreen::drawForceArrow(const ForceArrow& a, canvas::Rgb colour, bool pointsDown,
                                  bool withArc) {
    const double pi = state_.piValue;
    Picture1.line(a.x, a.tailY, a.x, a.tipY, colour);
    if (!withArc) {
        Picture1.circle(a.x, a.tipY, kRingRadius, colour);
    } else if (pointsDown) {
        Picture1.arc(a.x, a.tipY - kHeadRadius, kHeadRadius, colour, pi, 0);
    } else {
        Picture1.arc(a.x, a.tipY + kHeadRadius, kHeadRadius, colour, 0, pi);
    }
}

void AtwoodScreen::drawString(const BlockRect& block, canvas::Rgb colour) {
    const double x = block.centreX();
    Picture1.line(x, state_.pulleyY, x, block.top, colour);
}

void AtwoodScreen::drawScene() {
    const AtwoodScene& sc = state_.scene;
    drawString(sc.block1, canvas::kBlack);
    drawString(sc.block2, canvas::kBlack);
    drawBlockOutline(sc.block1, canvas::kBlue);
    drawBlockOutline(sc.block2, canvas::kBlue);
    drawForceArrow(sc.weightArrow1, canvas::kRed, true, HScroll1.Value() != 1);
    drawForceArrow(sc.weightArrow2, canvas::kRed, true, HScroll2.Value() != 1);
    drawForceArrow(sc.tensionArrow1, canvas::kGreen, false, state_.tension != 0);
    drawForceArrow(sc.tensionArrow2, canvas::kGreen, false, state_.tension != 0);
}

void AtwoodScreen::eraseScene() {
    const AtwoodState& s = state_;
    const AtwoodScene& sc = s.drawnScene;
    const canvas::Rgb bg = Picture1.BackColor;
    drawString(sc.block1, bg);
    drawString(sc.block2, bg);
    drawBlockOutline(sc.block1, bg);
    drawBlockOutline(sc.block2, bg);
    drawForceArrow(sc.weightArrow1, bg, true, s.drawnMass1 != 0);
    drawForceArrow(sc.weightArrow2, bg, true, s.drawnMass2 != 0);
    drawForceArrow(sc.tensionArrow1, bg, false, s.drawnTension != 0);
    drawForceArrow(sc.tensionArrow2, bg, false, s.drawnTension != 0);
}

void AtwoodScreen::eraseMarkerStrips() {
    const canvas::Rgb bg = Picture1.BackColor;
    for (const StripRect& r : {markerStrip1(W(), H()), markerStrip2(W(), H())}) {
        Picture1.fillRect(r.x1, r.y1, r.x2, r.y2, bg);
    }
}

}  // namespace atwood
