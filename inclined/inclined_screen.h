// SPDX-License-Identifier: GPL-3.0-or-later
// Form2, "Plano Inclinado.": a block on a plane whose angle and friction the student sets, its
// acceleration, and a slow-motion slide that reports time and distance.
#pragma once

#include <span>

#include "canvas/simulation_screen.h"
#include "inclined/incline_figure.h"
#include "inclined/incline_physics.h"

namespace inclined {

class InclinedScreen final : public canvas::SimulationScreen {
  public:
    InclinedScreen();

    canvas::Label Label1{"Label1"};
    canvas::HScrollBar HScroll1{"HScroll1"};  // plane angle, degrees
    canvas::TextBox Text1{"Text1"};
    canvas::Label Label2{"Label2"};
    canvas::HScrollBar HScroll2{"HScroll2"};  // friction coefficient, thousandths
    canvas::TextBox Text2{"Text2"};
    canvas::Label Label3{"Label3"};
    canvas::TextBox Text3{"Text3"};  // acceleration, m/s^2
    canvas::Label Label4{"Label4"};
    canvas::TextBox Text4{"Text4"};  // simulated time of the run, s
    canvas::Label Label5{"Label5"};
    canvas::TextBox Text5{"Text5"};  // distance travelled, m
    canvas::CommandButton Command1{"Command1"};
    canvas::CommandButton Command3{"Command3"};
    canvas::CommandButton Command2{"Command2"};
    canvas::PictureBox Picture1{"Picture1"};
    canvas::Timer Timer1{"Timer1"};

  protected:
    void Form_Load() override;
    bool startRun() override;
    canvas::TickStep nextTick() override;
    void moveOneTick() override;
    void runOver(canvas::PictureMoment how) override;

  private:
    void HScroll1_Change();
    void HScroll2_Change();

    int planeAngleDeg() const { return HScroll1.Value(); }
    double W() const { return Picture1.Width(); }
    double H() const { return Picture1.Height(); }

    void computeScene();
    void showAcceleration(bool fromAngleBar);
    bool canSlide() const;
    double distanceAt(double simTimeS) const;
    void refreshScene(bool fromAngleBar);
    void eraseScene(std::span<const InclinePart> order);
    // Draws the figure of the scene at the bar's angle, and records what it drew.
    void drawScene();
    void clearTraceStrips();
    void slideScene();
    void drawTraceMarks();

    // What the picture shows, in words for a screen reader: written at a change, a start, a
    // stop and the end of a run, never at a tick.
    void describePicture(canvas::PictureMoment moment);

    double frictionCoef = 0;
    double piValue = 0;
    // Where the block is, and the figure now on the picture.
    InclineScene scene;
    InclineFigure drawnFigure;
};

}  // namespace inclined
