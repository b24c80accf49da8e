// SPDX-License-Identifier: GPL-3.0-or-later
// Form6, "Máquina de Atwood.": two blocks on one string over a fixed pulley. The student sets both
// masses, reads the signed accelerations and the tension, and runs a slow-motion animation that
// leaves marker rings every tenth of a simulated second.
#pragma once

#include "atwood/atwood_figure.h"
#include "atwood/atwood_physics.h"
#include "canvas/simulation_screen.h"

namespace atwood {

// Everything the screen remembers between events. Twips for coordinates, seconds, newtons.
struct AtwoodState {
    AtwoodScene scene;         // where the blocks and their arrows are now
    AtwoodFigure drawnFigure;  // what is on the picture; erasing draws it in the background
    double acceleration = 0;   // m/s^2, magnitude
    double tension = 0;        // N
    double distance = 0;       // m
    double pulleyX = 0;
    double pulleyY = 0;
    // Home bottom edges of the first showing; the motion is scaled from them.
    double motionRefY1 = 0;
    double motionRefY2 = 0;
    // 1 while the picture may show the figure away from home, so that Start redraws it first.
    int redrawOnStart = 0;
    double piValue = 0;
};

class AtwoodScreen final : public canvas::SimulationScreen {
  public:
    AtwoodScreen();

    canvas::Label Label1{"Label1"};
    canvas::HScrollBar HScroll1{"HScroll1"};
    canvas::TextBox Text1{"Text1"};
    canvas::Label Label2{"Label2"};
    canvas::HScrollBar HScroll2{"HScroll2"};
    canvas::TextBox Text2{"Text2"};
    canvas::Label Label3{"Label3"};
    canvas::TextBox Text3{"Text3"};
    canvas::Label Label4{"Label4"};
    canvas::TextBox Text4{"Text4"};
    canvas::Label Label7{"Label7"};
    canvas::TextBox Text7{"Text7"};
    canvas::Label Label5{"Label5"};
    canvas::TextBox Text5{"Text5"};
    canvas::Label Label6{"Label6"};
    canvas::TextBox Text6{"Text6"};
    canvas::CommandButton Command1{"Command1"};
    canvas::CommandButton Command3{"Command3"};
    canvas::CommandButton Command2{"Command2"};
    canvas::PictureBox Picture1{"Picture1"};
    canvas::Timer Timer1{"Timer1"};

    const AtwoodState& state() const { return state_; }

  protected:
    void Form_Load() override;
    bool startRun() override;
    canvas::TickStep nextTick() override;
    void moveOneTick() override;
    void runOver(canvas::PictureMoment how) override;
    void leaving() override;

  private:
    void HScroll1_Change();
    void HScroll2_Change();

    void computeResults();
    void placeSceneAtHome();
    void refreshScene();

    // What the picture shows, in words for a screen reader: written at a change, a start, a
    // stop and the end of a run, never at a tick.
    void describePicture(canvas::PictureMoment moment);

    // The figure of the scene with the current masses and tension: a ring for a force of zero.
    AtwoodFigure currentFigure() const;
    // Draws the scene in the order of `order` and records what it drew.
    void drawScene(std::span<const AtwoodPart> order);
    void eraseScene();
    void eraseMarkerStrips();

    double W() const { return Picture1.Width(); }
    double H() const { return Picture1.Height(); }

    AtwoodState state_;
};

}  // namespace atwood
