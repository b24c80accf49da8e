// SPDX-License-Identifier: GPL-3.0-or-later
// Form2, "Plano Inclinado.": a block on a plane whose angle and friction the student sets, its
// acceleration, and a slow-motion slide that reports time and distance.
#pragma once

#include <span>

#include "inclined/inclined_figure.h"
#include "inclined/inclined_physics.h"
#include "lesson/link_words.h"
#include "run/simulation_screen.h"

namespace inclined {

// Everything the screen keeps between events. Twips for coordinates.
struct InclinedState {
    InclinedScene scene;         // where the block and its arrows are now
    InclinedFigure drawnFigure;  // what is on the picture; erasing draws it in the background
    double piValue = 0;
    // How far down the slope the drawn block is, m: a start puts the scene back at the top, but
    // the block is drawn there only by the first tick.
    double shownDistance = 0;
};

class InclinedScreen final : public canvas::SimulationScreen {
  public:
    InclinedScreen();

    // How a set-up in words names this screen and its bars: "plano-inclinado?angulo=30&
    // friccion=0.2" (inclined_screen.cpp, beside the bars' ranges).
    static const canvas::LinkScreen kLink;

    // The controls, each named by its role and created with its name on the form, which stays
    // its object name for the tests, the probes and screen readers.
    canvas::Label angleLabel{"Label1"};
    canvas::HScrollBar angleBar{"HScroll1"};  // degrees
    canvas::TextBox angleBox{"Text1"};
    canvas::Label frictionLabel{"Label2"};
    canvas::HScrollBar frictionBar{"HScroll2"};  // thousandths of the coefficient
    canvas::TextBox frictionBox{"Text2"};
    canvas::Label accelerationLabel{"Label3"};
    canvas::TextBox accelerationBox{"Text3"};  // m/s^2
    canvas::Label timeLabel{"Label4"};
    canvas::TextBox timeBox{"Text4"};  // simulated s
    canvas::Label distanceLabel{"Label5"};
    canvas::TextBox distanceBox{"Text5"};  // m
    canvas::CommandButton startButton{"Command1"};
    canvas::CommandButton stopButton{"Command3"};
    canvas::CommandButton backButton{"Command2"};
    canvas::PictureBox picture{"Picture1"};
    canvas::Timer timer{"Timer1"};

    const InclinedState& state() const { return state_; }

  protected:
    void onLoad() override;
    bool startRun() override;
    canvas::TickStep nextTick() override;
    void moveOneTick() override;
    void runOver(canvas::PictureMoment how) override;
    canvas::RunQuantities runQuantities() const override;
    canvas::RunEnd runEnd() const override;

  private:
    void onAngleChange();
    void onFrictionChange();

    Setup setup() const;
    // The picture's size in twips, read afresh at every use.
    double W() const { return picture.Width(); }
    double H() const { return picture.Height(); }

    void computeResults(bool fromAngleBar);
    // What the two bars' Change events share once each has written its own box.
    void refreshScene(bool fromAngleBar);

    // What the picture shows, in words for a screen reader: written at a change, a start, a
    // stop and the end of a run, never at a tick.
    void describePicture(canvas::PictureMoment moment);

    void eraseMarkerStrips();
    void eraseScene(std::span<const InclinedPart> order);
    // Draws the figure of the scene at the bar's angle in the order of `order`, and records what
    // it drew.
    void drawScene(std::span<const InclinedPart> order);

    InclinedState state_;
};

}  // namespace inclined
