// SPDX-License-Identifier: GPL-3.0-or-later
#include "inclined/inclined_screen.h"

#include "canvas/constants.h"
#include "canvas/numbers.h"
#include "inclined/incline_figure.h"

namespace inclined {

namespace {

const canvas::FontSpec kScreenFont{.face = "Arial Unicode MS", .sizePt = 9.75, .bold = true};
const canvas::FontSpec kStopFont{.face = "@Arial Unicode MS", .sizePt = 9.75, .bold = true};

constexpr const char* kFrictionGreater = "Fricción mayor";

}  // namespace

InclinedScreen::InclinedScreen() : Screen("Form2", "Plano Inclinado.") {
    struct Captioned {
        canvas::Label& label;
        canvas::TwipsRect place;
        const char* caption;
    };
    for (const Captioned& c : {Captioned{Label1, {360, 360, 1575, 495}, "Ángulo de Inclinación"},
                               Captioned{Label2, {5640, 240, 1695, 495}, "Coeficiente de Fricción"},
                               Captioned{Label3, {240, 1560, 1695, 495}, "Aceleración del Bloque"},
                               Captioned{Label4, {240, 2400, 1695, 495}, "Tiempo de Deslizamiento"},
                               Captioned{Label5, {360, 3360, 1575, 255}, "Distancia Recorrida"}}) {
        c.label.place(c.place);
        c.label.setCaption(c.caption);
        c.label.setFont(kScreenFont);
    }

    HScroll1.place({2280, 360, 1215, 375});
    HScroll1.configure(0, 90, 1, 5, 0);
    HScroll1.setAccessibleName(Label1.Caption());
    HScroll2.place({7680, 360, 1215, 375});
    HScroll2.configure(0, 1000, 10, 50, 0);
    HScroll2.setAccessibleName(Label2.Caption());

    struct Box {
        canvas::TextBox& box;
        canvas::TwipsRect place;
        const canvas::Label& label;
    };
    for (const Box& b :
         {Box{Text1, {3960, 360, 1215, 375}, Label1}, Box{Text2, {9240, 360, 1215, 375}, Label2},
          Box{Text3, {2280, 1560, 1695, 375}, Label3}, Box{Text4, {2280, 2400, 1095, 375}, Label4},
          Box{Text5, {2280, 3360, 1095, 375}, Label5}}) {
        b.box.place(b.place);
        b.box.setFont(kScreenFont);
        b.box.setAccessibleName(b.label.Caption());
    }

    Command1.place({600, 4440, 2655, 615});
    Command1.setCaption("Iniciar Movimiento");
    Command1.setFont(kScreenFont);
    Command3.place({600, 5400, 2655, 615});
    Command3.setCaption("Detener Movimiento");
    Command3.setFont(kStopFont);
    Command2.place({600, 6360, 2655, 615});
    Command2.setCaption("Regresar");
    Command2.setFont(kScreenFont);

    Picture1.place({4440, 1560, 6000, 6000});
    Picture1.BackColor = canvas::kBackground;

    HScroll1.onChange = [this] { HScroll1_Change(); };
    HScroll2.onChange = [this] { HScroll2_Change(); };
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Command3.onClick = [this] { Command3_Click(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };

    addControls(Label1, HScroll1, Text1, Label2, HScroll2, Text2, Label3, Text3, Label4, Text4,
                Label5, Text5, Command1, Command3, Command2, Picture1, Timer1);
}

void InclinedScreen::Form_Load() {
    piValue = canvas::kPi;
    Picture1.DrawWidth = 2;
    Picture1.FontSize = 15;
    writeTitle(Picture1);
    const InclineScene loaded = loadScene(W(), H());
    drawLoadFigure(Picture1, loaded, piValue);
    drawnScene = loaded;
    drawnAngleDeg = HScroll1.Value();
    // Both bars hold 0 already: no Change follows.
    HScroll1.setValue(0);
    HScroll2.setValue(0);
    Text1.setText("0");
    Text2.setText("0");
    HScroll1.setEnabled(true);
    HScroll2.setEnabled(true);
    Command1.setEnabled(true);
    Command3.setEnabled(false);
    describePicture(Moment::AtRest);
}

void InclinedScreen::Form_Unload() {
    Timer1.setEnabled(false);
    endProgram();
}

void InclinedScreen::HScroll1_Change() {
    refreshScene(true);
}

void InclinedScreen::HScroll2_Change() {
    refreshScene(false);
}

void InclinedScreen::Command1_Click() {
    if (canSlide()) {
        clearTraceStrips();
        // Back at the top of the slope; drawn by the first tick, which erases the figure shown.
        scene = startScene(scene.planeTop, planeAngleDeg(), frictionCoef, W(), H());
        Timer1.setEnabled(true);
        Command3.setEnabled(true);
        Timer1.setInterval(canvas::kTickIntervalMs);
        simTime = 0;
        prevSimTime = 0;
        describePicture(Moment::Started);
    } else if (planeAngleDeg() != 0) {
        Text3.setText(kFrictionGreater);
    }
}

void InclinedScreen::Command2_Click() {
    Command1.setEnabled(true);
    HScroll1.setEnabled(true);
    HScroll2.setEnabled(true);
    Command3.setEnabled(false);
    Timer1.setEnabled(false);
    switchTo("Form7");
}

void InclinedScreen::Command3_Click() {
    Timer1.setEnabled(false);
    Command1.setEnabled(true);
    Command3.setEnabled(false);
    HScroll1.setEnabled(true);
    HScroll2.setEnabled(true);
    describePicture(Moment::Stopped);
}

void InclinedScreen::Timer1_Timer() {
    // Also ends a run whose bars were moved, before its first tick, to a set-up that cannot
    // slide: its ticks would push the block up the slope for ever.
    if (tickEndsRun(scene, planeAngleDeg(), frictionCoef, H())) {
        endRun();
        return;
    }
    simTime = simTime + canvas::kTimeStepS;
    Text4.setText(canvas::format2(simTime));
    slideScene();
    eraseScene(drawnScene, drawnAngleDeg);
    drawScene(scene, planeAngleDeg());
    if (canvas::isTenthTick(simTime)) drawTraceMarks();
    storeDrawnScene();
    HScroll1.setEnabled(false);
    HScroll2.setEnabled(false);
    Command1.setEnabled(false);
    prevSimTime = simTime;
    Text5.setText(canvas::format2(distanceAt(simTime)));
}

void InclinedScreen::endRun() {
    Timer1.setEnabled(false);
    HScroll1.setEnabled(true);
    HScroll2.setEnabled(true);
    Command1.setEnabled(true);
    Command3.setEnabled(false);
    describePicture(Moment::Ended);
}

void InclinedScreen::describePicture(Moment moment) {
    std::string text = "Plano inclinado a " + canvas::textOfInteger(planeAngleDeg()) +
                       " grados, con coeficiente de fricción " +
                       canvas::textOfDouble(frictionCoef) + ".";
    // A run that ends or stops before its first tick leaves the block where it was.
    if ((moment == Moment::Ended || moment == Moment::Stopped) && simTime == 0) {
        moment = Moment::AtRest;
    }
    switch (moment) {
        case Moment::AtRest:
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
        case Moment::Started:
            text += " El bloque baja deslizándose desde arriba del plano.";
            break;
        case Moment::Stopped:
            text += " El bloque se detuvo a " + canvas::format2(distanceAt(simTime)) +
                    " m de su punto de partida, tras " + canvas::format2(simTime) + " s.";
            break;
        case Moment::Ended:
            text += " El bloque llegó al pie del plano: recorrió " +
                    canvas::format2(distanceAt(simTime)) + " m en " + canvas::format2(simTime) +
                    " s.";
            break;
    }
    Picture1.setAccessibleDescription(text);
}

void InclinedScreen::computeScene() {
    scene = inclined::computeScene(planeAngleDeg(), frictionCoef, W(), H());
}

void InclinedScreen::showAcceleration(bool fromAngleBar) {
    const Results results = computeResults(planeAngleDeg(), frictionCoef, fromAngleBar);
    switch (results.shown) {
        case AccelerationShown::Value:
            Text3.setText(canvas::format2(results.accelerationMps2));
            break;
        case AccelerationShown::FrictionGreater:
            Text3.setText(kFrictionGreater);
            break;
        case AccelerationShown::Zero:
            Text3.setText("0");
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
        Text1.setText(canvas::textOfInteger(HScroll1.Value()));
    } else {
        Text2.setText(canvas::textOfDouble(frictionCoefOf(HScroll2.Value())));
        frictionCoef = frictionCoefOf(HScroll2.Value());
    }
    clearTraceStrips();
    computeScene();
    erasePlane(drawnScene);
    eraseScene(drawnScene, drawnAngleDeg);
    drawScene(scene, planeAngleDeg());
    storeDrawnScene();
    drawnAngleDeg = HScroll1.Value();
    showAcceleration(fromAngleBar);
    describePicture(Moment::AtRest);
}

void InclinedScreen::drawScene(const InclineScene& S, double angleDeg) {
    inclined::drawScene(Picture1, S, angleDeg, piValue);
}

void InclinedScreen::eraseScene(const InclineScene& S, double angleDeg) {
    inclined::eraseScene(Picture1, S, angleDeg, piValue);
}

void InclinedScreen::erasePlane(const InclineScene& S) {
    inclined::erasePlane(Picture1, S);
}

void InclinedScreen::storeDrawnScene() {
    drawnScene = scene;
}

void InclinedScreen::clearTraceStrips() {
    inclined::clearTraceStrips(Picture1);
}

void InclinedScreen::slideScene() {
    inclined::slideScene(scene, planeAngleDeg(), frictionCoef, W(), simTime, prevSimTime);
}

void InclinedScreen::drawTraceMarks() {
    inclined::drawTraceMarks(Picture1, scene.cornerA);
}

}  // namespace inclined
