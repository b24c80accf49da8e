// SPDX-License-Identifier: GPL-3.0-or-later
// Form3, "Plano Horizontal.": block 1 on a table with friction, tied over a pulley to hanging
// block 2. Three bars set the masses and the friction; the screen shows the acceleration and the
// tension, draws the four force arrows, and runs the motion ten times slower than real time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "canvas/simulation_screen.h"
#include "horizontal/horizontal_figure.h"
#include "horizontal/horizontal_physics.h"

namespace horizontal {

class HorizontalScreen final : public canvas::SimulationScreen {
  public:
    HorizontalScreen();

    // Everything the handlers keep between events.
    struct State {
        double piValue = 0;
        BlockRect block1;
        BlockRect block2;
        // What is on the picture now, so that the next erase removes exactly that.
        HorizontalFigure drawnFigure;
        double acceleration = 0;  // m/s^2
        double tension = 0;       // N
        double distance = 0;      // m
        double motionRefY = 0;    // twips, block 2's bottom when first drawn
        // 1 when the next start must erase the blocks and begin again from home.
        std::int16_t redrawOnStart = 0;
    };
    const State& state() const { return state_; }

    canvas::Label Label1{"Label1"};
    canvas::HScrollBar HScroll1{"HScroll1"};
    canvas::TextBox Text1{"Text1"};
    canvas::Label Label2{"Label2"};
    canvas::HScrollBar HScroll2{"HScroll2"};
    canvas::TextBox Text2{"Text2"};
    canvas::Label Label3{"Label3"};
    canvas::HScrollBar HScroll3{"HScroll3"};
    canvas::TextBox Text3{"Text3"};
    canvas::Label Label5{"Label5"};
    canvas::TextBox Text5{"Text5"};
    canvas::Label Label4{"Label4"};
    canvas::TextBox Text4{"Text4"};
    canvas::Label Label6{"Label6"};
    canvas::TextBox Text6{"Text6"};
    canvas::Label Label7{"Label7"};
    canvas::TextBox Text7{"Text7"};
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
    void leaving() override;

  private:
    using AccelerationFormat = std::string (*)(double);

    void HScroll1_Change();
    void HScroll2_Change();
    void HScroll3_Change();

    int mass1() const { return setup().mass1; }
    int mass2() const { return setup().mass2; }
    int frictionSteps() const { return setup().frictionSteps; }
    Setup setup() const;
    // The picture's size in twips, read afresh at every use.
    double W() const { return Picture1.Width(); }
    double H() const { return Picture1.Height(); }

    void computeResults(AccelerationFormat accelerationFormat);
    // What the three bars' Change events share once each has written its own box.
    void refreshScene(AccelerationFormat accelerationFormat);

    // What the picture shows, in words for a screen reader: written at a change, a start, a
    // stop and the end of a run, never at a tick.
    void describePicture(canvas::PictureMoment moment);

    void eraseMarkerStrips();
    void eraseScene(std::span<const HorizontalPart> order);
    void placeBlocksAtHome();
    // Draws the blocks where they stand with the current forces, and records what it drew.
    void drawScene();

    State state_;
};

}  // namespace horizontal
