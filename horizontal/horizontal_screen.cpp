// SPDX-License-Identifier: GPL-3.0-or-later
#include "horizontal/horizontal_screen.h"

#include "canvas/numbers.h"

namespace horizontal {

namespace {

const canvas::FontSpec kFont{.face = "@Arial Unicode MS", .sizePt = 9.75, .bold = true};

using canvas::PictureMoment;

constexpr const char* kMass1Caption = "Masa del Bloque 1";
constexpr const char* kMass2Caption = "Masa del Bloque 2";
constexpr const char* kFrictionCaption = "Coeficiente de fricción";
constexpr const char* kAccelerationCaption = "Aceleración de los Bloques";
constexpr const char* kTimeCaption = "Tiempo de Simulación";
constexpr const char* kDistanceCaption = "Distancia";
constexpr const char* kTensionCaption = "Tensión";

void layOut(canvas::Label& label, canvas::TwipsRect place, const char* caption) {
    label.place(place);
    label.setCaption(caption);
    label.setFont(kFont);
}

void layOut(canvas::TextBox& box, canvas::TwipsRect place, const char* labelCaption) {
    box.place(place);
    box.setFont(kFont);
    box.setAccessibleName(labelCaption);
}

void layOut(canvas::HScrollBar& bar, canvas::TwipsRect place, const char* labelCaption,
            std::int16_t min, std::int16_t max, std::int16_t value) {
    bar.place(place);
    bar.configure(min, max, 1, 5, value);
    bar.setAccessibleName(labelCaption);
}

void layOut(canvas::CommandButton& button, canvas::TwipsRect place, const char* caption) {
    button.place(place);
    button.setCaption(caption);
    button.setFont(kFont);
}

}  // namespace

HorizontalScreen::HorizontalScreen() : SimulationScreen("Form3", "Plano Horizontal.") {
    layOut(Label1, {360, 240, 1935, 375}, kMass1Caption);
    layOut(HScroll1, {2520, 240, 1335, 375}, kMass1Caption, 1, 101, 51);
    layOut(Text1, {4200, 240, 1095, 375}, kMass1Caption);
    layOut(Label2, {360, 960, 1935, 375}, kMass2Caption);
    layOut(HScroll2, {2520, 960, 1335, 375}, kMass2Caption, 1, 101, 51);
    layOut(Text2, {4200, 960, 1095, 375}, kMass2Caption);
    layOut(Label3, {5640, 480, 1695, 615}, kFrictionCaption);
    layOut(HScroll3, {7680, 600, 1335, 375}, kFrictionCaption, 0, 100, 0);
    layOut(Text3, {9360, 600, 975, 375}, kFrictionCaption);
    layOut(Label5, {240, 1680, 1575, 495}, kAccelerationCaption);
    layOut(Text5, {2160, 1680, 1095, 375}, kAccelerationCaption);
    layOut(Label4, {240, 2640, 1575, 495}, kTimeCaption);
    layOut(Text4, {2160, 2640, 1095, 375}, kTimeCaption);
    layOut(Label6, {240, 3600, 1575, 375}, kDistanceCaption);
    layOut(Text6, {2160, 3600, 1095, 375}, kDistanceCaption);
    layOut(Label7, {240, 4560, 1575, 375}, kTensionCaption);
    layOut(Text7, {2160, 4560, 1095, 375}, kTensionCaption);
    layOut(Command1, {600, 5160, 2295, 615}, "Iniciar Movimiento");
    layOut(Command3, {600, 6120, 2295, 615}, "Detener Movimiento");
    layOut(Command2, {600, 7080, 2295, 615}, "Regresar");
    Picture1.place({3480, 1680, 7080, 6000});
    Picture1.BackColor = canvas::kBackground;

    HScroll1.onChange = [this] { HScroll1_Change(); };
    HScroll2.onChange = [this] { HScroll2_Change(); };
    HScroll3.onChange = [this] { HScroll3_Change(); };
    bindRun({&HScroll1, &HScroll2, &HScroll3}, Command1, Command3, Command2, Timer1,
            StopButton::FromTheFirstTick);

    // Reading order, which is also the Tab order: row by row, then the buttons from the top.
    addControls(Label1, HScroll1, Text1, Label3, HScroll3, Text3, Label2, HScroll2, Text2, Label5,
                Text5, Label4, Text4, Label6, Text6, Label7, Text7, Command1, Command3, Command2,
                Picture1, Timer1);
}

Setup HorizontalScreen::setup() const {
    return setupFromBars(HScroll1.Value(), HScroll2.Value(), HScroll3.Value());
}

void HorizontalScreen::Form_Load() {
    State& s = state_;
    s.piValue = 3.1416;
    Picture1.DrawWidth = 2;

    Text1.setText(canvas::textOfInteger(mass1()));
    Text2.setText(canvas::textOfInteger(mass2()));
    Text3.setText(canvas::textOfDouble(frictionSteps() * kFrictionScale));
    Text5.setText(canvas::textOfDouble(4.9));
    Text7.setText(canvas::textOfInteger(245));
    showIdle();

    struct Segment {
        double x1, y1, x2, y2;
    };
    // clang-format off
    const Segment fixedScene[] = {
        {0.1, 0.2, 0.8, 0.2},      // table top
        {0.1, 0.25, 0.8, 0.25},    // table underside
        {0.1, 0.2, 0.1, 0.25},     // table left end
        {0.8, 0.2, 0.8, 0.25},     // table right end
        {0.65, 0.25, 0.65, 0.85},  // right leg: left side, right side, foot
        {0.7, 0.25, 0.7, 0.85},
        {0.65, 0.85, 0.7, 0.85},
        {0.2, 0.25, 0.2, 0.85},    // left leg: left side, right side, foot
        {0.25, 0.25, 0.25, 0.85},
        {0.2, 0.85, 0.25, 0.85},
    };
    // clang-format on
    for (const Segment& g : fixedScene) {
        Picture1.line(g.x1 * W(), g.y1 * H(), g.x2 * W(), g.y2 * H(), canvas::kBlack);
    }

    s.block1 = loadBlock1(W(), H());
    s.block2 = loadBlock2(W(), H());
    s.motionRefY = s.block2.bottom;
    // The forces of the bars as laid out: 50 kg, 50 kg and no friction, whose arrow always ends
    // in a ring.
    const ArrowLengths loadLengths{
        .tension1 = kForceScale * W() * 245,
        .tension2 = kForceScale * H() * 245,
        .friction = kForceScale * W() * mass1() * frictionSteps() * kGravityHundredth,
        .weight = kForceScale * H() * 490,
    };
    const ArrowHeads loadHeads{.tension = true, .friction = false, .weight = true};
    s.drawnFigure = figureWith(s.block1, s.block2, loadLengths, loadHeads, W(), H(), s.piValue);
    canvas::drawFigure(Picture1, s.drawnFigure, kLoadedParts, kHorizontalColours);

    s.redrawOnStart = 1;
    s.acceleration = 4.9;
    describePicture(PictureMoment::AtRest);
}

void HorizontalScreen::computeResults(AccelerationFormat accelerationFormat) {
    State& s = state_;
    const Setup now = setup();
    switch (classify(now)) {
        case Verdict::NoSolution:
            Text5.setText("No solución");
            return;
        case Verdict::Static:
            Text5.setText("0");
            s.tension = staticTension(now);
            Text7.setText(canvas::format2(s.tension));
            return;
        case Verdict::Moving:
            s.acceleration = movingAcceleration(now);
            s.tension = movingTension(now);
            Text5.setText(accelerationFormat(s.acceleration));
            Text7.setText(canvas::format2(s.tension));
            return;
    }
}

void HorizontalScreen::HScroll1_Change() {
    Text1.setText(canvas::textOfInteger(mass1()));
    refreshScene(canvas::format3);
}

void HorizontalScreen::HScroll2_Change() {
    Text2.setText(canvas::textOfInteger(mass2()));
    refreshScene(canvas::format3);
}

void HorizontalScreen::HScroll3_Change() {
    Text3.setText(canvas::textOfDouble(frictionSteps() * kFrictionScale));
    refreshScene(canvas::format2);
}

void HorizontalScreen::refreshScene(AccelerationFormat accelerationFormat) {
    computeResults(accelerationFormat);
    eraseMarkerStrips();
    eraseScene(kErasedByAChange);
    placeBlocksAtHome();
    drawScene();
    state_.redrawOnStart = 0;
    describePicture(PictureMoment::AtRest);
}

bool HorizontalScreen::startRun() {
    State& s = state_;
    // A set-up that cannot move starts nothing; its verdict is already shown.
    if (!canMove(setup())) return false;
    computeResults(canvas::format3);
    eraseMarkerStrips();
    if (s.redrawOnStart == 1) {
        eraseScene(kErasedByAChange);
        placeBlocksAtHome();
        // What this draws is recorded: a change before the first tick must erase it.
        drawScene();
    }
    describePicture(PictureMoment::Started);
    return true;
}

canvas::TickStep HorizontalScreen::nextTick() {
    const bool over = tickEndsRun(setup(), state_.block2, H());
    return over ? canvas::TickStep::EndRun : canvas::TickStep::Move;
}

void HorizontalScreen::moveOneTick() {
    State& s = state_;
    Text4.setText(canvas::format3(simTime()));
    eraseScene(kErasedByATick);
    applyMotion(tickMotion(setup(), W(), H(), s.motionRefY, simTime(), prevSimTime()), s.block1,
                s.block2);
    drawScene();
    if (tenthTick()) drawMarks(Picture1, s.block1, s.block2);
    s.distance = distanceTravelled(setup(), simTime());
    Text6.setText(canvas::format3(s.distance));
}

void HorizontalScreen::runOver(PictureMoment how) {
    state_.redrawOnStart = 1;
    describePicture(how);
}

void HorizontalScreen::leaving() {
    // The clock and the distance start again from 0, so the blocks must too.
    state_.redrawOnStart = 1;
}

void HorizontalScreen::describePicture(PictureMoment moment) {
    const Setup now = setup();
    std::string text = "Bloque 1 de " + canvas::textOfInteger(now.mass1) +
                       " kg sobre la mesa y bloque 2 de " + canvas::textOfInteger(now.mass2) +
                       " kg colgando de la polea, con coeficiente de fricción " +
                       canvas::textOfDouble(now.frictionSteps * kFrictionScale) + ".";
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
    Picture1.setAccessibleDescription(text);
}

void HorizontalScreen::eraseMarkerStrips() {
    for (const canvas::Strip& strip : markerStrips(W(), H())) canvas::wipe(Picture1, strip);
}

void HorizontalScreen::eraseScene(std::span<const HorizontalPart> order) {
    canvas::drawFigure(Picture1, state_.drawnFigure, order, canvas::kErasing<HorizontalPart>);
}

void HorizontalScreen::placeBlocksAtHome() {
    state_.block1 = homeBlock1(W(), H(), mass1());
    state_.block2 = homeBlock2(W(), H(), mass2());
}

void HorizontalScreen::drawScene() {
    State& s = state_;
    s.drawnFigure = figureOf(s.block1, s.block2, s.tension, setup(), W(), H(), s.piValue);
    canvas::drawFigure(Picture1, s.drawnFigure, kDrawnParts, kHorizontalColours);
}

}  // namespace horizontal
