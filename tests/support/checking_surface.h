// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing sink that checks every call's arguments: coordinates and radii finite, radii not
// negative, arc angles within 0..2pi. It draws nothing and counts what it refused.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/surface.h"

namespace testing_support {

class CheckingSurface final : public canvas::Surface {
  public:
    void line(float x1, float y1, float x2, float y2, canvas::Rgb, int penWidth) override {
        ++calls;
        check(finite(x1, y1, x2, y2) && penWidth > 0, "line");
    }
    void fillRect(float x1, float y1, float x2, float y2, canvas::Rgb) override {
        ++calls;
        check(finite(x1, y1, x2, y2), "fillRect");
    }
    void circle(float cx, float cy, float radius, canvas::Rgb, int penWidth) override {
        ++calls;
        check(finite(cx, cy, radius, 0) && radius >= 0 && penWidth > 0, "circle");
    }
    void arc(float cx, float cy, float radius, double startRad, double endRad, canvas::Rgb,
             int penWidth) override {
        ++calls;
        constexpr double kFullTurn = 2 * std::numbers::pi;
        check(finite(cx, cy, radius, 0) && radius >= 0 && penWidth > 0 && startRad >= 0 &&
                  startRad <= kFullTurn && endRad >= 0 && endRad <= kFullTurn,
              "arc");
    }
    void text(float x, float y, const std::string&, canvas::Rgb, double sizePt) override {
        ++calls;
        check(finite(x, y, 0, 0) && sizePt > 0, "text");
    }

    long calls = 0;
    std::vector<std::string> refused;

  private:
    static bool finite(float a, float b, float c, float d) {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
    }
    void check(bool ok, const char* what) {
        if (!ok && refused.size() < 20) refused.emplace_back(what);
    }
};

// Division by zero, invalid operations and overflow raise SIGFPE while an instance lives.
class FloatingPointTraps {
  public:
    FloatingPointTraps();
    ~FloatingPointTraps();
    FloatingPointTraps(const FloatingPointTraps&) = delete;
    FloatingPointTraps& operator=(const FloatingPointTraps&) = delete;
};

}  // namespace testing_support
