// SPDX-License-Identifier: GPL-3.0-or-later
// Form3, "Plano Horizontal.": block 1 on a table with friction, tied over a pulley to hanging
// block 2. Three bars set the masses and the friction; the screen shows the acceleration and the
// tension, draws the four force arrows, and runs the motion ten times slower than real time.
#pragma once

#include <span>
#include <string>

#include "horizontal/horizontal_figure.h"
#include "horizontal/horizontal_physics.h"
#include "lesson/link_words.h"
#include "run/simulation_screen.h"

namespace horizontal {

// Everything the screen keeps between events. Twips for coordinates, seconds, newtons.
struct HorizontalState {
    HorizontalScene scene;         // where the blocks are now
    HorizontalFigure drawnFigure;  // what is on the picture; erasing draws it in the background
    double piValue = 0;
    double acceleration = 0;  // m/s^2
    double tension = 0;       // N
    double distance = 0;      // m
    double motionRefY = 0;    // block 2's bottom when first drawn; the motion is scaled from it
    // True while the picture may show the figure away from home, so that Start redraws it first.
    bool redrawOnStart = false;
};

class HorizontalScreen final : public canvas::SimulationScreen {
  public:
    HorizontalScreen();

    // How a set-up in words names this screen and its bars: "plano-horizontal?masa1=50&masa2=50&
    // friccion=0" (horizontal_screen.cpp, beside the bars' ranges).
    static const canvas::LinkScreen kLink;

    // The controls, each named by its role and created with its name on the form, which stays
    // its object name for the tests, the probes and screen readers.
    canvas::Label mass1Label{"Label1"};
    canvas::HScrollBar mass1Bar{"HScroll1"};  // kg + 1
    canvas::TextBox mass1Box{"Text1"};
    canvas::Label mass2Label{"Label2"};
    canvas::HScrollBar mass2Bar{"HScroll2"};  // kg + 1
    canvas::TextBox mass2Box{"Text2"};
    canvas::Label frictionLabel{"Label3"};
    canvas::HScrollBar frictionBar{"HScroll3"};  // hundredths of the coefficient
    canvas::TextBox frictionBox{"Text3"};
    canvas::Label accelerationLabel{"Label5"};
    canvas::TextBox accelerationBox{"Text5"};
    canvas::Label timeLabel{"Label4"};
    canvas::TextBox timeBox{"Text4"};
    canvas::Label distanceLabel{"Label6"};
    canvas::TextBox distanceBox{"Text6"};
    canvas::Label tensionLabel{"Label7"};
    canvas::TextBox tensionBox{"Text7"};
    canvas::CommandButton startButton{"Command1"};
    canvas::CommandButton stopButton{"Command3"};
    canvas::CommandButton backButton{"Command2"};
    canvas::PictureBox picture{"Picture1"};
    canvas::Timer timer{"Timer1"};

    const HorizontalState& state() const { return state_; }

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
    using AccelerationFormat = std::string (*)(double);

    void onMass1Change();
    void onMass2Change();
    void onFrictionChange();

    Setup setup() const;
    // The picture's size in twips, read afresh at every use.
    double W() const { return picture.Width(); }
    double H() const { return picture.Height(); }

    void computeResults(AccelerationFormat accelerationFormat);
    // What the three bars' Change events share once each has written its own box.
    void refreshScene(AccelerationFormat accelerationFormat);

    // What the picture shows, in words for a screen reader: written at a change, a start, a
    // stop and the end of a run, never at a tick.
    void describePicture(canvas::PictureMoment moment);

    void eraseMarkerStrips();
    void eraseScene(std::span<const HorizontalPart> order);
    // Draws the blocks where they stand with the current forces in the order of `order`, and
    // records what it drew.
    void drawScene(std::span<const HorizontalPart> order);

    HorizontalState state_;
};

}  // namespace horizontal
