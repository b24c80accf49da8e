// SPDX-License-Identifier: GPL-3.0-or-later
#include "horizontal/horizontal_screen.h"

#include "canvas/numbers.h"

namespace horizontal {

namespace {

const canvas::FontSpec kFont{.face = "@Arial Unicode MS", .sizePt = 9.75, .bold = true};

constexpr const char* kMass1Caption = "Masa del Bloque 1";
constexpr const char* kMass2Caption = "Masa del Bloque 2";
constexpr const char* kFrictionCaption = "Coeficiente de fricción";
constexpr const char* kAccelerationCaption = "Aceleración de los Bloques";
constexpr const char* kTimeCaption = "Tiempo de Simulación";
constexpr const char* kDistanceCaption = "Distancia";
constexpr const char* kTensionCaption = "Tensión";

// The pulley: centre and radius as fractions of W and H.
constexpr double kPulleyX = 0.873;
constexpr double kPulleyY = 0.1565;
constexpr double kPulleyRadius = 0.03;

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

HorizontalScreen::HorizontalScreen() : Screen("Form3", "Plano Horizontal.") {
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
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Command3.onClick = [this] { Command3_Click(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };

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
    Command3.setEnabled(false);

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
    drawBlockOutline(s.block1, canvas::kBlue);
    drawString1(s.block1, canvas::kBlack);

    // The forces of the bars as laid out: 50 kg, 50 kg and no friction.
    drawForceArrow(ArrowKind::TensionOnBlock1, s.block1.centreX(), s.block1.centreY(),
                   kForceScale * W() * 245, true, canvas::kRed);
    drawForceArrow(ArrowKind::FrictionOnBlock1, s.block1.centreX(), s.block1.centreY(),
                   kForceScale * W() * mass1() * frictionSteps() * kGravityHundredth, false,
                   canvas::kYellow);

    s.block2 = loadBlock2(W(), H());
    s.motionRefY = s.block2.bottom;
    drawBlockOutline(s.block2, canvas::kBlue);
    drawString2(s.block2, canvas::kBlack);

    drawForceArrow(ArrowKind::TensionOnBlock2, s.block2.centreX(), s.block2.centreY(),
                   kForceScale * H() * 245, true, canvas::kRed);
    drawForceArrow(ArrowKind::WeightOfBlock2, s.block2.centreX(), s.block2.centreY(),
                   kForceScale * H() * 490, true, canvas::kGreen);

    drawPulley();

    s.drawnBlock1 = s.block1;
    s.drawnBlock2 = s.block2;
    s.redrawOnStart = 1;
    s.drawnFrictionSteps = 0;
    s.drawnMass1 = 50;
    s.drawnMass2 = 50;
    s.acceleration = 4.9;
    s.drawnTension = 245;
    describePicture(Moment::AtRest);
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
    eraseScene();
    placeBlocksAtHome();
    drawScene();
    recordDrawnState();
    state_.redrawOnStart = 0;
    describePicture(Moment::AtRest);
}

void HorizontalScreen::Command1_Click() {
    State& s = state_;
    // A set-up that cannot move starts nothing; its verdict is already shown.
    if (!canMove(setup())) return;
    computeResults(canvas::format3);
    Timer1.setEnabled(true);
    Timer1.setInterval(canvas::kTickIntervalMs);
    s.simTime = 0;
    s.prevSimTime = 0;
    eraseMarkerStrips();
    if (s.redrawOnStart == 1) {
        eraseScene();
        placeBlocksAtHome();
        drawScene();
        // A change before the first tick must erase this figure, not the one it replaced.
        recordDrawnState();
    }
    describePicture(Moment::Started);
}

void HorizontalScreen::Timer1_Timer() {
    State& s = state_;
    if (tickEndsRun(setup(), s.block2, H())) {
        endRun();
        return;
    }
    s.simTime = s.simTime + canvas::kTimeStepS;
    Text4.setText(canvas::format3(s.simTime));
    s.drawnBlock1 = s.block1;
    s.drawnBlock2 = s.block2;
    eraseFigure(false);
    applyMotion(tickMotion(setup(), W(), H(), s.motionRefY, s.simTime, s.prevSimTime), s.block1,
                s.block2);
    drawScene();
    if (canvas::isTenthTick(s.simTime)) {
        Picture1.circle(s.block1.right, 0.05 * H(), kDotRadiusTwips, canvas::kBlue);
        Picture1.circle(0.8 * W(), s.block2.bottom, kDotRadiusTwips, canvas::kBlue);
    }
    s.prevSimTime = s.simTime;
    s.distance = distanceTravelled(setup(), s.simTime);
    Text6.setText(canvas::format3(s.distance));
    enableSettings(false);
    Command3.setEnabled(true);
}

void HorizontalScreen::endRun() {
    Timer1.setEnabled(false);
    state_.redrawOnStart = 1;
    enableSettings(true);
    Command3.setEnabled(false);
    recordDrawnState();
    describePicture(Moment::Ended);
}

void HorizontalScreen::describePicture(Moment moment) {
    const Setup now = setup();
    std::string text = "Bloque 1 de " + canvas::textOfInteger(now.mass1) +
                       " kg sobre la mesa y bloque 2 de " + canvas::textOfInteger(now.mass2) +
                       " kg colgando de la polea, con coeficiente de fricción " +
                       canvas::textOfDouble(now.frictionSteps * kFrictionScale) + ".";
    // A run that ends or stops before its first tick leaves the blocks where they were.
    if ((moment == Moment::Ended || moment == Moment::Stopped) && state_.simTime == 0) {
        moment = Moment::AtRest;
    }
    switch (moment) {
        case Moment::AtRest:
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
        case Moment::Started:
            text += " El bloque 2 baja y arrastra al bloque 1 por la mesa.";
            break;
        case Moment::Stopped:
            text += " Los bloques se detuvieron tras recorrer " + canvas::format3(state_.distance) +
                    " m en " + canvas::format3(state_.simTime) + " s.";
            break;
        case Moment::Ended:
            text += " El bloque 2 llegó abajo: los bloques recorrieron " +
                    canvas::format3(state_.distance) + " m en " + canvas::format3(state_.simTime) +
                    " s.";
            break;
    }
    Picture1.setAccessibleDescription(text);
}

void HorizontalScreen::Command3_Click() {
    Timer1.setEnabled(false);
    state_.redrawOnStart = 1;
    Command1.setEnabled(true);
    Command3.setEnabled(false);
    HScroll1.setEnabled(true);
    HScroll2.setEnabled(true);
    HScroll3.setEnabled(true);
    recordDrawnState();
    describePicture(Moment::Stopped);
}

void HorizontalScreen::Command2_Click() {
    State& s = state_;
    Command1.setEnabled(true);
    Command3.setEnabled(false);
    HScroll1.setEnabled(true);
    HScroll2.setEnabled(true);
    HScroll3.setEnabled(true);
    Timer1.setEnabled(false);
    // The clock and the distance start again from 0, so the blocks must too.
    s.redrawOnStart = 1;
    s.drawnBlock1 = s.block1;
    s.drawnBlock2 = s.block2;
    switchTo("Form7");
}

void HorizontalScreen::Form_Unload() {
    Timer1.setEnabled(false);
    endProgram();
}

void HorizontalScreen::enableSettings(bool enabled) {
    HScroll1.setEnabled(enabled);
    HScroll2.setEnabled(enabled);
    HScroll3.setEnabled(enabled);
    Command1.setEnabled(enabled);
}

void HorizontalScreen::drawBlockOutline(const BlockRect& b, canvas::Rgb colour) {
    Picture1.line(b.left, b.top, b.right, b.top, colour);
    Picture1.line(b.left, b.bottom, b.right, b.bottom, colour);
    Picture1.line(b.left, b.top, b.left, b.bottom, colour);
    Picture1.line(b.right, b.top, b.right, b.bottom, colour);
}

void HorizontalScreen::drawString1(const BlockRect& block1, canvas::Rgb colour) {
    Picture1.line(block1.right, block1.centreY(), kPulleyX * W(), block1.centreY(), colour);
}

void HorizontalScreen::drawString2(const BlockRect& block2, canvas::Rgb colour) {
    Picture1.line(block2.centreX(), kPulleyY * H(), block2.centreX(), block2.top, colour);
}

void HorizontalScreen::drawForceArrow(ArrowKind kind, double cx, double cy, double lengthTwips,
                                      bool head, canvas::Rgb colour) {
    const ArrowShape a = arrowShape(kind, cx, cy, lengthTwips, head, state_.piValue);
    Picture1.line(a.fromX, a.fromY, a.tipX, a.tipY, colour);
    if (a.head) {
        Picture1.arc(a.arcX, a.arcY, kHeadRadiusTwips, colour, a.startRad, a.endRad);
    } else {
        Picture1.circle(a.tipX, a.tipY, kDotRadiusTwips, colour);
    }
}

void HorizontalScreen::drawPulley() {
    Picture1.circle(kPulleyX * W(), kPulleyY * H(), kPulleyRadius * H());
    Picture1.line(0.8 * W(), 0.2 * H(), kPulleyX * W(), kPulleyY * H());
}

void HorizontalScreen::eraseMarkerStrips() {
    Picture1.fillRect(0.1 * W(), 0.04 * H(), 0.9 * W(), 0.06 * H(), canvas::kBackground);
    // Block 2's marks start at its home bottom, which for a light block lies above 0.3 H; the
    // strip also stays clear of block 2's left side at 0.85 W.
    Picture1.fillRect(0.75 * W(), 0.26 * H(), 0.84 * W(), 0.9 * H(), canvas::kBackground);
}

void HorizontalScreen::eraseFigure(bool withString2) {
    const State& s = state_;
    constexpr canvas::Rgb erase = canvas::kBackground;
    drawBlockOutline(s.drawnBlock1, erase);
    drawBlockOutline(s.drawnBlock2, erase);
    drawString1(s.drawnBlock1, erase);
    if (withString2) {
        Picture1.line(s.drawnBlock2.centreX(), s.drawnBlock2.top, s.drawnBlock2.centreX(),
                      kPulleyY * H(), erase);
    }
    const Setup drawn{
        .mass1 = s.drawnMass1, .mass2 = s.drawnMass2, .frictionSteps = s.drawnFrictionSteps};
    const double cx1 = s.drawnBlock1.centreX();
    const double cy1 = s.drawnBlock1.centreY();
    const double cx2 = s.drawnBlock2.centreX();
    const double cy2 = s.drawnBlock2.centreY();
    drawForceArrow(ArrowKind::TensionOnBlock1, cx1, cy1,
                   tensionOnBlock1LengthTwips(W(), s.drawnTension), s.drawnTension != 0, erase);
    drawForceArrow(ArrowKind::TensionOnBlock2, cx2, cy2,
                   tensionOnBlock2LengthTwips(H(), s.drawnTension), s.drawnTension != 0, erase);
    drawForceArrow(ArrowKind::FrictionOnBlock1, cx1, cy1, frictionLengthTwips(W(), drawn),
                   s.drawnFrictionSteps != 0, erase);
    drawForceArrow(ArrowKind::WeightOfBlock2, cx2, cy2, weightLengthTwips(H(), s.drawnMass2),
                   s.drawnMass2 != 0, erase);
}

void HorizontalScreen::placeBlocksAtHome() {
    state_.block1 = homeBlock1(W(), H(), mass1());
    state_.block2 = homeBlock2(W(), H(), mass2());
}

void HorizontalScreen::drawScene() {
    const State& s = state_;
    const Setup now = setup();
    drawBlockOutline(s.block1, canvas::kBlue);
    drawString1(s.block1, canvas::kBlack);
    drawBlockOutline(s.block2, canvas::kBlue);
    drawString2(s.block2, canvas::kBlack);
    const double cx1 = s.block1.centreX();
    const double cy1 = s.block1.centreY();
    const double cx2 = s.block2.centreX();
    const double cy2 = s.block2.centreY();
    drawForceArrow(ArrowKind::TensionOnBlock1, cx1, cy1, tensionOnBlock1LengthTwips(W(), s.tension),
                   s.tension != 0, canvas::kRed);
    drawForceArrow(ArrowKind::TensionOnBlock2, cx2, cy2, tensionOnBlock2LengthTwips(H(), s.tension),
                   s.tension != 0, canvas::kRed);
    drawForceArrow(ArrowKind::FrictionOnBlock1, cx1, cy1, frictionLengthTwips(W(), now),
                   now.frictionSteps != 0, canvas::kYellow);
    drawForceArrow(ArrowKind::WeightOfBlock2, cx2, cy2, weightLengthTwips(H(), now.mass2),
                   now.mass2 != 0, canvas::kGreen);
    // Erasing the blocks and arrows can cut the pulley and its arm (block 1 crosses the arm at
    // the end of a run with a light hanging block), so every pass draws them again on top.
    drawPulley();
}

void HorizontalScreen::recordDrawnState() {
    State& s = state_;
    const Setup now = setup();
    s.drawnBlock1 = s.block1;
    s.drawnBlock2 = s.block2;
    s.drawnTension = s.tension;
    s.drawnMass1 = static_cast<std::int16_t>(now.mass1);
    s.drawnMass2 = static_cast<std::int16_t>(now.mass2);
    s.drawnFrictionSteps = static_cast<std::int16_t>(now.frictionSteps);
}

}  // namespace horizontal
