// SPDX-License-Identifier: GPL-3.0-or-later
// What the student does to the Atwood machine before one more bar change, for the picture tests
// of the desktop image and of the pixel buffer alike.
#pragma once

#include "tests/support/history.h"

namespace atwood_testing {

using namespace testing_support::history_words;

inline constexpr const char* kScreenName = "Form6";

// The student drags a mass bar's thumb to the value.
inline HistoryStep bar1(int value) {
    return {HistoryStep::UserSetValue, "HScroll1", value};
}
inline HistoryStep bar2(int value) {
    return {HistoryStep::UserSetValue, "HScroll2", value};
}

inline const History kHistories[] = {
    {"RunToTheEnd", {bar1(61), bar2(41), kStart, kToEnd, bar2(45)}},
    {"StopMidRun", {bar2(71), kStart, ticks(37), kStop, bar1(30)}},
    {"ChangeAfterARedrawingStart", {bar1(81), kStart, ticks(25), kStop, kStart, bar2(60)}},
    {"ReturnDuringARunThenRunAgain",
     {bar1(20), kStart, ticks(15), kReturn, kStart, ticks(12), kStop, bar1(35)}},
    {"MasslessBlocks", {bar1(1), bar2(1), kStart, ticks(1), bar2(30), kStart, kToEnd, bar1(2)}},
    {"EqualMassesThenHeavy",
     {kStart, ticks(1), bar1(101), bar2(101), kStart, ticks(1), bar2(100), kStart, ticks(90), kStop,
      bar1(90)}},
    {"LightBlockRisesWithItsRings",
     {bar1(101), bar2(1), kStart, kToEnd, kStart, ticks(20), kStop, bar2(3)}},
    {"ChangeBetweenStartAndFirstTick", {kStart, bar1(60), bar2(40), ticks(30), kStop, bar2(39)}},
    {"RunAgainWithoutAChange",
     {bar2(2), bar1(26), kStart, kToEnd, kStart, ticks(50), kReturn, bar1(27)}},
    {"ZeroMassRingsRiseAndAreWiped",
     {bar1(1), bar2(1), bar2(31), kStart, ticks(30), kStop, bar1(2)}},
    {"ChangingAMassAndBack", {bar1(52), bar1(51)}},
};

}  // namespace atwood_testing
