// SPDX-License-Identifier: GPL-3.0-or-later
// The same numbers and the same pixels on every platform: walks every setting of every simulation
// screen at rest, then the runs at the edges of their settings tick by tick, and prints hashes of
// every drawing call (its arguments exactly as handed to the surface), of every text shown after
// each event, and of the pixel buffer after the settings and after the runs. The desktop and the
// web build must print the same lines.
//
//   movarel_determinism                  prints the hashes
//   movarel_determinism --expect FILE    compares them with FILE; exit status 1 when they differ
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/pixels/pixel_surface.h"
#include "canvas/screen.h"
#include "canvas/surface.h"
#include "shell/navigation.h"
#include "tests/support/pixel_pictures.h"

namespace {

// 64-bit FNV-1a over bytes: simple, and the same on every platform.
class Hash {
  public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ p[i]) * 0x100000001b3ULL;
        }
    }
    template <typename T>
    void add(T value) {
        bytes(&value, sizeof value);
    }
    void add(const std::string& s) {
        add(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// Hashes each call's kind and arguments, then hands the call on to the pixel buffer.
class HashingSurface final : public canvas::Surface {
  public:
    explicit HashingSurface(canvas::Surface& next) : next_(next) {}

    void line(float x1, float y1, float x2, float y2, canvas::Rgb colour, int pen) override {
        start('L', colour);
        hash_.add(x1), hash_.add(y1), hash_.add(x2), hash_.add(y2), hash_.add(pen);
        next_.line(x1, y1, x2, y2, colour, pen);
    }
    void fillRect(float x1, float y1, float x2, float y2, canvas::Rgb colour) override {
        start('R', colour);
        hash_.add(x1), hash_.add(y1), hash_.add(x2), hash_.add(y2);
        next_.fillRect(x1, y1, x2, y2, colour);
    }
    void circle(float cx, float cy, float radius, canvas::Rgb colour, int pen) override {
        start('C', colour);
        hash_.add(cx), hash_.add(cy), hash_.add(radius), hash_.add(pen);
        next_.circle(cx, cy, radius, colour, pen);
    }
    void arc(float cx, float cy, float radius, double startRad, double endRad, canvas::Rgb colour,
             int pen) override {
        start('A', colour);
        hash_.add(cx), hash_.add(cy), hash_.add(radius), hash_.add(startRad), hash_.add(endRad);
        hash_.add(pen);
        next_.arc(cx, cy, radius, startRad, endRad, colour, pen);
    }
    void text(float x, float y, const std::string& utf8, canvas::Rgb colour,
              double sizePt) override {
        start('T', colour);
        hash_.add(x), hash_.add(y), hash_.add(utf8), hash_.add(sizePt);
        next_.text(x, y, utf8, colour, sizePt);
    }

    std::uint64_t value() const { return hash_.value(); }
    long calls() const { return calls_; }

  private:
    void start(char kind, canvas::Rgb colour) {
        ++calls_;
        hash_.add(kind);
        hash_.add(colour.r), hash_.add(colour.g), hash_.add(colour.b);
    }

    canvas::Surface& next_;
    Hash hash_;
    long calls_ = 0;
};

// One simulation screen as the walk drives it: by the names of its controls only.
class Walked {
  public:
    // Twips already fall between device pixels at ratio 1; higher ratios only cost time.
    static constexpr double kPixelRatio = 1.0;

    explicit Walked(const std::string& name) : screen_(shell::makeProgramScreen(name)) {
        auto& picture = screen_->control<canvas::PictureBox>("Picture1");
        pixels_ = testing_support::attach<canvas::pixels::PixelSurface>(picture, kPixelRatio);
        surface_ = std::make_unique<HashingSurface>(*pixels_);
        picture.setSurface(surface_.get());
        screen_->raiseLoad();
        hashTexts();
    }

    canvas::HScrollBar& bar(const std::string& name) {
        return screen_->control<canvas::HScrollBar>(name);
    }

    // The texts of every box and label, in reading order.
    void hashTexts() {
        ++events_;
        for (const canvas::Control* c : screen_->controls()) {
            if (const auto* box = dynamic_cast<const canvas::TextBox*>(c)) texts_.add(box->Text());
            if (const auto* label = dynamic_cast<const canvas::Label*>(c)) {
                texts_.add(label->Caption());
            }
        }
    }

    void setBar(canvas::HScrollBar& bar, int value) {
        bar.setValue(value);
        hashTexts();
    }

    // Brings the bars to `values` by scroll changes (each bar moved at least once), starts, and
    // ticks until the run ends by itself.
    void run(const std::vector<std::string>& bars, const std::vector<int>& values) {
        for (std::size_t i = 0; i < bars.size(); ++i) {
            canvas::HScrollBar& b = bar(bars[i]);
            if (b.Value() == values[i]) setBar(b, values[i] == b.Min() ? values[i] + 1 : b.Min());
            setBar(b, values[i]);
        }
        screen_->control<canvas::CommandButton>("Command1").click();
        hashTexts();
        auto& timer = screen_->control<canvas::Timer>("Timer1");
        // Far beyond the longest run of any setting.
        constexpr long kGiveUp = 100000;
        for (long ticks = 0; timer.ticking() && ticks < kGiveUp; ++ticks) {
            timer.fire();
            ++ticks_;
            hashTexts();
        }
    }

    std::string line(const std::string& part) const {
        Hash pixels;
        pixels.bytes(pixels_->rgba(), pixels_->rgbaSize());
        char out[200];
        std::snprintf(out, sizeof out,
                      "%s %s: events %ld ticks %ld calls %ld | calls %016llx texts %016llx "
                      "pixels %016llx",
                      screen_->name().c_str(), part.c_str(), events_, ticks_, surface_->calls(),
                      static_cast<unsigned long long>(surface_->value()),
                      static_cast<unsigned long long>(texts_.value()),
                      static_cast<unsigned long long>(pixels.value()));
        return out;
    }

  private:
    std::unique_ptr<canvas::Screen> screen_;
    std::unique_ptr<canvas::pixels::PixelSurface> pixels_;
    std::unique_ptr<HashingSurface> surface_;
    Hash texts_;
    long events_ = 0;
    long ticks_ = 0;
};

// Visits every value of the bars, the last fastest, sweeping each back and forth so that every
// step is one scroll change.
void sweep(Walked& screen, const std::vector<std::string>& names, std::size_t level,
           std::vector<int>& direction) {
    canvas::HScrollBar& bar = screen.bar(names[level]);
    const int span = bar.Max() - bar.Min() + 1;
    for (int k = 0; k < span; ++k) {
        if (k > 0) screen.setBar(bar, bar.Value() + direction[level]);
        if (level + 1 < names.size()) sweep(screen, names, level + 1, direction);
    }
    direction[level] = -direction[level];
}

struct ScreenWalk {
    const char* screen;
    std::vector<std::string> bars;
    // Bar positions of the runs, at the edges of the settings: no masses, the largest values,
    // the slowest and the longest runs, and set-ups on either side of moving.
    std::vector<std::vector<int>> runs;
};

const std::vector<ScreenWalk>& walks() {
    static const std::vector<ScreenWalk> all{
        {"Form2",
         {"HScroll1", "HScroll2"},
         {{0, 0}, {90, 0}, {90, 1000}, {1, 0}, {1, 17}, {1, 18}, {45, 1000}, {44, 965}, {89, 0}}},
        {"Form3",
         {"HScroll1", "HScroll2", "HScroll3"},
         {{1, 1, 0},
          {1, 101, 0},
          {1, 2, 0},
          {101, 101, 0},
          {101, 101, 99},
          {101, 101, 100},
          {101, 2, 0},
          {92, 82, 89}}},
        {"Form6",
         {"HScroll1", "HScroll2"},
         {{1, 1}, {101, 101}, {101, 1}, {1, 101}, {2, 1}, {101, 100}, {52, 51}, {2, 26}}},
    };
    return all;
}

std::string report() {
    std::string out =
        "# SPDX-License-Identifier: GPL-3.0-or-later\n"
        "# Hashes of every drawing call, text and pixel of every setting and edge run.\n"
        "# When pictures or texts change on purpose, rewrite this file with the desktop build:\n"
        "#   build/tests/determinism/movarel_determinism > tests/determinism/expected_hashes.txt\n";
    for (const ScreenWalk& walk : walks()) {
        Walked screen(walk.screen);
        for (const std::string& name : walk.bars) {
            canvas::HScrollBar& bar = screen.bar(name);
            screen.setBar(bar, bar.Min() + 1);
            screen.setBar(bar, bar.Min());
        }
        std::vector<int> direction(walk.bars.size(), +1);
        sweep(screen, walk.bars, 0, direction);
        out += screen.line("settings") + "\n";
        for (const std::vector<int>& values : walk.runs) screen.run(walk.bars, values);
        out += screen.line("runs") + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string hashes = report();
    std::fputs(hashes.c_str(), stdout);
    if (argc == 3 && std::strcmp(argv[1], "--expect") == 0) {
        std::ifstream file(argv[2], std::ios::binary);
        const std::string expected{std::istreambuf_iterator<char>(file), {}};
        if (expected != hashes) {
            std::fprintf(stderr, "The hashes differ from %s, which holds:\n%s", argv[2],
                         expected.c_str());
            return 1;
        }
    }
    return 0;
}
