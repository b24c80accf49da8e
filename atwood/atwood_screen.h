// SPDX-License-Identifier: GPL-3.0-or-later
// Form6, "Máquina de Atwood.": two blocks on one string over a fixed pulley. The student sets both
// masses, reads the signed accelerations and the tension, and runs a slow-motion animation that
// leaves marker rings every tenth of a simulated second.
#pragma once

#include <span>

#include "atwood/atwood_figure.h"
#include "atwood/atwood_physics.h"
#include "lesson/link_words.h"
#include "run/simulation_screen.h"

namespace atwood {

// Everything the screen keeps between events. Twips for coordinates, seconds, newtons.
struct AtwoodState {
    AtwoodScene scene;         // where the blocks and their arrows are now
    AtwoodFigure drawnFigure;  // what is on the picture; erasing draws it in the background
    double piValue = 0;
    double acceleration = 0;  // m/s^2, magnitude
    double tension = 0;       // N
    double distance = 0;      // m
    double pulleyX = 0;
    double pulleyY = 0;
    // Home bottom edges of the first showing; the motion is scaled from them.
    double motionRefY1 = 0;
    double motionRefY2 = 0;
    // True while the picture may show the figure away from home, so that Start redraws it first.
    bool redrawOnStart = false;
};

class AtwoodScreen final : public canvas::SimulationScreen {
  public:
    AtwoodScreen();

    // How a set-up in words names this screen and its bars: "maquina-de-atwood?masa1=50&
    // masa2=50" (atwood_screen.cpp, beside the bars' ranges).
    static const canvas::LinkScreen kLink;

    // The controls, each named by its role and created with its name on the form, which stays
    // its object name for the tests, the probes and screen readers.
    canvas::Label mass1Label{"Label1"};
    canvas::HScrollBar mass1Bar{"HScroll1"};  // kg + 1, block 1 on the left
    canvas::TextBox mass1Box{"Text1"};
    canvas::Label mass2Label{"Label2"};
    canvas::HScrollBar mass2Bar{"HScroll2"};  // kg + 1, block 2 on the right
    canvas::TextBox mass2Box{"Text2"};
    canvas::Label timeLabel{"Label3"};
    canvas::TextBox timeBox{"Text3"};
    canvas::Label acceleration1Label{"Label4"};
    canvas::TextBox acceleration1Box{"Text4"};  // m/s^2, upwards positive
    canvas::Label acceleration2Label{"Label7"};
    canvas::TextBox acceleration2Box{"Text7"};  // m/s^2, upwards positive
    canvas::Label tensionLabel{"Label5"};
    canvas::TextBox tensionBox{"Text5"};
    canvas::Label distanceLabel{"Label6"};
    canvas::TextBox distanceBox{"Text6"};
    canvas::CommandButton startButton{"Command1"};
    canvas::CommandButton stopButton{"Command3"};
    canvas::CommandButton backButton{"Command2"};
    canvas::PictureBox picture{"Picture1"};
    canvas::Timer timer{"Timer1"};

    const AtwoodState& state() const { return state_; }

  protected:
    void onLoad() override;
    bool startRun() override;
    canvas::TickStep nextTick() override;
    void moveOneTick() override;
    void runOver(canvas::PictureMoment how) override;
    canvas::RunQuantities runQuantities() const override;
    canvas::RunEnd runEnd() const override;
    void leaving() override;

  private:
    void onMass1Change();
    void onMass2Change();

    Setup setup() const;
    // The picture's size in twips, read afresh at every use.
    double W() const { return picture.Width(); }
    double H() const { return picture.Height(); }

    void computeResults();
    // What the two bars' Change events share once each has written its own box.
    void refreshScene();

    // What the picture shows, in words for a screen reader: written at a change, a start, a
    // stop and the end of a run, never at a tick.
    void describePicture(canvas::PictureMoment moment);

    void eraseMarkerStrips();
    void eraseScene(std::span<const AtwoodPart> order);
    // Draws the scene with the current masses and tension in the order of `order`, and records
    // what it drew.
    void drawScene(std::span<const AtwoodPart> order);

    AtwoodState state_;
};

}  // namespace atwood
