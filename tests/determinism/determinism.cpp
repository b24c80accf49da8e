// SPDX-License-Identifier: GPL-3.0-or-later
// The same numbers and the same pixels on every platform: walks every setting of every simulation
// screen at rest, then the runs at the edges of their settings tick by tick, and prints hashes of
// every drawing call (its arguments exactly as handed to the surface), of every text shown after
// each event, and of the pixel buffer: one line per screen for its settings and one for its runs,
// then one line per part of the walk (the load, each position of the first bar, each run) with
// the hash of its calls after each of its first 32 calls, then after 64, 128, 256... of them,
// a line for how every caption of every screen is fitted, and one per screen for what its runs
// leave for the lesson: the graph's pixels at ratios 1 and 2, the data table and the set-up's
// words. The desktop and the web build must
// print the same lines.
//
//   movarel_determinism                  prints the hashes
//   movarel_determinism --expect FILE    compares them with FILE; exit status 1 when they differ,
//                                        naming each part that differs and, for the first, where
//                                        its first differing call lies and this build's calls there
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/caption.h"
#include "canvas/pixels/pixel_surface.h"
#include "canvas/screen.h"
#include "canvas/surface.h"
#include "lesson/run_graph.h"
#include "lesson/run_table.h"
#include "run/simulation_screen.h"
#include "shell/navigation.h"
#include "shell/setup_link.h"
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

std::string hex(std::uint64_t value) {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(value));
    return out;
}

// The calls of a part after which its hash is noted: each of the first 32, then 64, 128, 256...
// The first call that differs is found exactly among the first 32, and between two of the
// later ones after that.
constexpr long kEachOfTheFirst = 32;
bool isCheckpoint(long call) {
    return call <= kEachOfTheFirst || (call & (call - 1)) == 0;
}
long checkpointCall(std::size_t index) {
    const long i = static_cast<long>(index);
    return i < kEachOfTheFirst ? i + 1 : kEachOfTheFirst << (i - kEachOfTheFirst + 1);
}
// A checkpoint as written: the low 16 bits of the hash, enough to tell two apart.
std::string checkpointText(std::uint64_t value) {
    char out[5];
    std::snprintf(out, sizeof out, "%04x", static_cast<unsigned>(value & 0xffff));
    return out;
}

std::string colourText(canvas::Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The same bytes into the walk's hash and into the hash of the part under way.
class TwoHashes {
  public:
    template <typename T>
    void add(const T& value) {
        whole_.add(value);
        part_.add(value);
    }
    void startPart() { part_ = Hash(); }
    std::uint64_t whole() const { return whole_.value(); }
    std::uint64_t part() const { return part_.value(); }

  private:
    Hash whole_;
    Hash part_;
};

// Hashes each call's kind and arguments, then hands the call on to the pixel buffer. Within a
// part it counts the calls, notes the part's hash after 1, 2, 4, 8... calls, and can write down
// the calls of a range as text.
class HashingSurface final : public canvas::Surface {
  public:
    explicit HashingSurface(canvas::Surface& next) : next_(next) {}

    void line(float x1, float y1, float x2, float y2, canvas::Rgb colour, int pen) override {
        start('L', colour);
        hash_.add(x1), hash_.add(y1), hash_.add(x2), hash_.add(y2), hash_.add(pen);
        finish([&] { return describe("line", {x1, y1, x2, y2}, colour, pen); });
        next_.line(x1, y1, x2, y2, colour, pen);
    }
    void fillRect(float x1, float y1, float x2, float y2, canvas::Rgb colour) override {
        start('R', colour);
        hash_.add(x1), hash_.add(y1), hash_.add(x2), hash_.add(y2);
        finish([&] { return describe("fillRect", {x1, y1, x2, y2}, colour, 0); });
        next_.fillRect(x1, y1, x2, y2, colour);
    }
    void circle(float cx, float cy, float radius, canvas::Rgb colour, int pen) override {
        start('C', colour);
        hash_.add(cx), hash_.add(cy), hash_.add(radius), hash_.add(pen);
        finish([&] { return describe("circle", {cx, cy, radius}, colour, pen); });
        next_.circle(cx, cy, radius, colour, pen);
    }
    void arc(float cx, float cy, float radius, double startRad, double endRad, canvas::Rgb colour,
             int pen) override {
        start('A', colour);
        hash_.add(cx), hash_.add(cy), hash_.add(radius), hash_.add(startRad), hash_.add(endRad);
        hash_.add(pen);
        finish([&] { return describe("arc", {cx, cy, radius, startRad, endRad}, colour, pen); });
        next_.arc(cx, cy, radius, startRad, endRad, colour, pen);
    }
    void text(float x, float y, const std::string& utf8, canvas::Rgb colour,
              double sizePt) override {
        start('T', colour);
        hash_.add(x), hash_.add(y), hash_.add(utf8), hash_.add(sizePt);
        finish([&] { return describe("text \"" + utf8 + "\"", {x, y, sizePt}, colour, 0); });
        next_.text(x, y, utf8, colour, sizePt);
    }

    std::uint64_t value() const { return hash_.whole(); }
    long calls() const { return calls_; }

    void startPart() {
        hash_.startPart();
        partCalls_ = 0;
        checkpoints_.clear();
    }
    std::uint64_t partValue() const { return hash_.part(); }
    long partCalls() const { return partCalls_; }
    // The part's hash after each checkpoint call.
    const std::vector<std::uint64_t>& checkpoints() const { return checkpoints_; }

    // Writes down calls first..last of the parts from now on (counted from 1), with `where`.
    void record(long first, long last, std::vector<std::string>* into, const std::string* where) {
        recordFirst_ = first;
        recordLast_ = last;
        recorded_ = into;
        where_ = where;
    }

  private:
    void start(char kind, canvas::Rgb colour) {
        ++calls_;
        ++partCalls_;
        hash_.add(kind);
        hash_.add(colour.r), hash_.add(colour.g), hash_.add(colour.b);
    }
    template <typename Describe>
    void finish(const Describe& describeCall) {
        if (isCheckpoint(partCalls_)) checkpoints_.push_back(hash_.part());
        if (recorded_ && partCalls_ >= recordFirst_ && partCalls_ <= recordLast_) {
            recorded_->push_back("call " + std::to_string(partCalls_) + " (" + *where_ +
                                 "): " + describeCall());
        }
    }
    static std::string describe(const std::string& what, std::vector<double> numbers,
                                canvas::Rgb colour, int pen) {
        std::string out = what;
        for (double n : numbers) {
            char text[40];
            std::snprintf(text, sizeof text, " %.9g", n);
            out += text;
        }
        out += " colour " + colourText(colour);
        if (pen != 0) out += " pen " + std::to_string(pen);
        return out;
    }

    canvas::Surface& next_;
    TwoHashes hash_;
    long calls_ = 0;
    long partCalls_ = 0;
    std::vector<std::uint64_t> checkpoints_;
    long recordFirst_ = 0;
    long recordLast_ = -1;
    std::vector<std::string>* recorded_ = nullptr;
    const std::string* where_ = nullptr;
};

// What one part of the walk drew and showed.
struct PartLine {
    std::string name;
    long calls = 0;
    std::uint64_t callsHash = 0;
    std::uint64_t textsHash = 0;
    std::uint64_t pixelsHash = 0;
    std::vector<std::uint64_t> checkpoints;

    std::string text() const {
        // Appended piece by piece: GCC 12 at -O3 takes "text" + std::string for an overlapping
        // copy.
        std::string out = name;
        out.append(": calls ").append(std::to_string(calls)).append(" | calls ");
        out.append(hex(callsHash)).append(" texts ").append(hex(textsHash));
        out.append(" pixels ").append(hex(pixelsHash)).append(" | after");
        for (std::uint64_t c : checkpoints) out.append(" ").append(checkpointText(c));
        return out;
    }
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
    }

    const std::string& name() const { return screen_->name(); }
    HashingSurface& surface() { return *surface_; }

    void load() {
        screen_->raiseLoad();
        hashTexts();
    }

    canvas::HScrollBar& bar(const std::string& name) {
        return screen_->control<canvas::HScrollBar>(name);
    }

    // The texts of every box and label, in reading order.
    void hashTexts() {
        ++events_;
        noteWhere();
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

    // What the run just ended leaves for the lesson: its graph at ratios 1 and 2, its data table
    // and the set-up's words.
    void hashLesson() {
        const auto& simulation = dynamic_cast<const canvas::SimulationScreen&>(*screen_);
        const canvas::RunRecord& record = simulation.runRecord();
        lessonRuns_ += 1;
        marks_ += static_cast<long>(record.marks.size());
        for (const double ratio : {1.0, 2.0}) {
            canvas::pixels::PixelSurface graph(canvas::kRunGraphSize, ratio,
                                               canvas::kRunGraphBackground);
            canvas::drawRunGraph(graph, record);
            graphs_.bytes(graph.rgba(), graph.rgbaSize());
        }
        tables_.add(canvas::tabSeparated(canvas::runTableOf(record)));
        links_.add(shell::setupAddressOf(*screen_));
    }

    std::string lessonLine() const {
        char out[200];
        std::snprintf(out, sizeof out,
                      "%s lesson: runs %ld marks %ld | graphs %s tables %s links %s",
                      screen_->name().c_str(), lessonRuns_, marks_, hex(graphs_.value()).c_str(),
                      hex(tables_.value()).c_str(), hex(links_.value()).c_str());
        return out;
    }

    void startPart() {
        surface_->startPart();
        texts_.startPart();
        partStartEvents_ = events_;
        noteWhere();
    }
    const std::string& where() const { return where_; }

    PartLine endPart(const std::string& name) const {
        return {name,          surface_->partCalls(), surface_->partValue(),
                texts_.part(), pixelsHash(),          surface_->checkpoints()};
    }

    std::string line(const std::string& part) const {
        char out[200];
        std::snprintf(
            out, sizeof out, "%s %s: events %ld ticks %ld calls %ld | calls %s texts %s pixels %s",
            screen_->name().c_str(), part.c_str(), events_, ticks_, surface_->calls(),
            hex(surface_->value()).c_str(), hex(texts_.whole()).c_str(), hex(pixelsHash()).c_str());
        return out;
    }

  private:
    // Where the calls to come belong: a part's events are the load, the bar changes, the start
    // and the ticks, each followed by the hashing of the texts.
    void noteWhere() { where_ = "event " + std::to_string(events_ - partStartEvents_ + 1); }

    std::uint64_t pixelsHash() const {
        Hash pixels;
        pixels.bytes(pixels_->rgba(), pixels_->rgbaSize());
        return pixels.value();
    }

    std::unique_ptr<canvas::Screen> screen_;
    std::unique_ptr<canvas::pixels::PixelSurface> pixels_;
    std::unique_ptr<HashingSurface> surface_;
    TwoHashes texts_;
    long events_ = 0;
    long ticks_ = 0;
    long partStartEvents_ = 0;
    std::string where_;
    long lessonRuns_ = 0;
    long marks_ = 0;
    Hash graphs_;
    Hash tables_;
    Hash links_;
};

// Visits every value of the bars from `level` on, the last fastest, sweeping each back and forth
// so that every step is one scroll change.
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

// Calls first..last of one part of a walk to write down.
struct Recording {
    std::string part;
    long first = 0;
    long last = 0;
    std::vector<std::string> calls;
};

struct WalkResult {
    std::vector<std::string> summaries;
    std::vector<PartLine> parts;
};

// The walk of one screen: its load with every bar moved off its minimum and back, the sweep of
// every setting at each position of the first bar, then the runs.
WalkResult walk(const ScreenWalk& w, Recording* recording = nullptr) {
    WalkResult result;
    Walked screen(w.screen);
    std::string part;
    const auto begin = [&](const std::string& name) {
        part = name;
        screen.startPart();
        if (recording && recording->part == name) {
            screen.surface().record(recording->first, recording->last, &recording->calls,
                                    &screen.where());
        } else {
            screen.surface().record(0, -1, nullptr, nullptr);
        }
    };
    const auto end = [&] { result.parts.push_back(screen.endPart(part)); };

    begin(screen.name() + " load");
    screen.load();
    for (const std::string& name : w.bars) {
        canvas::HScrollBar& bar = screen.bar(name);
        screen.setBar(bar, bar.Min() + 1);
        screen.setBar(bar, bar.Min());
    }
    end();
    std::vector<int> direction(w.bars.size(), +1);
    canvas::HScrollBar& first = screen.bar(w.bars.front());
    const int span = first.Max() - first.Min() + 1;
    for (int k = 0; k < span; ++k) {
        begin(screen.name() + " settings " + w.bars.front() + " " +
              std::to_string(first.Min() + k));
        if (k > 0) screen.setBar(first, first.Value() + direction[0]);
        if (w.bars.size() > 1) sweep(screen, w.bars, 1, direction);
        end();
    }
    result.summaries.push_back(screen.line("settings"));
    for (const std::vector<int>& values : w.runs) {
        std::string name = screen.name() + " run";
        for (std::size_t i = 0; i < values.size(); ++i) {
            name += " " + w.bars[i] + " " + std::to_string(values[i]);
        }
        begin(name);
        screen.run(w.bars, values);
        end();
        screen.hashLesson();
    }
    result.summaries.push_back(screen.line("runs"));
    result.summaries.push_back(screen.lessonLine());
    return result;
}

// Every caption's size, line height, place and lines on every screen, as both bindings draw them.
std::string captionsLine() {
    Hash hash;
    long captions = 0;
    for (const char* name : {"Form1", "Form7", "Form2", "Form3", "Form6"}) {
        const std::unique_ptr<canvas::Screen> screen = shell::makeProgramScreen(name);
        for (const canvas::Control* control : screen->controls()) {
            if (!canvas::shownCaption(*control).text) continue;
            ++captions;
            const canvas::CaptionLayout layout = canvas::fitCaption(*control);
            hash.add(control->name());
            hash.add(layout.sizePx), hash.add(layout.lineHeightPx);
            hash.add(layout.room.left), hash.add(layout.room.top);
            hash.add(layout.room.right), hash.add(layout.room.bottom), hash.add(layout.blockTop);
            for (const canvas::CaptionLine& line : layout.lines) {
                hash.add(static_cast<std::uint64_t>(line.begin)), hash.add(line.text);
                hash.add(line.advance), hash.add(line.left), hash.add(line.baseline);
            }
        }
    }
    char out[120];
    std::snprintf(out, sizeof out, "captions: %ld | fits %016llx", captions,
                  static_cast<unsigned long long>(hash.value()));
    return out;
}

const char* const kHeader =
    "# SPDX-License-Identifier: GPL-3.0-or-later\n"
    "# Hashes of every drawing call, text and pixel of every setting and edge run, the same from\n"
    "# the desktop and the web build. A hash changes only with a deliberate change of what a\n"
    "# screen draws or writes; a difference that nobody meant is a fault to find, never a\n"
    "# reason to write this file anew. After a deliberate change, write it with the desktop\n"
    "# build and check that the web build agrees:\n"
    "#   build/tests/determinism/movarel_determinism > tests/determinism/expected_hashes.txt\n";

// The lines of a report, by their name (what comes before the first ": ").
std::map<std::string, std::string> byName(const std::string& report) {
    std::map<std::string, std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) lines[line.substr(0, colon)] = line;
    }
    return lines;
}

// The field after `key` in a part's line.
std::string field(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + " ");
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

// The checkpoints of a part's line.
std::vector<std::string> checkpointsOf(const std::string& line) {
    std::vector<std::string> out;
    const std::size_t at = line.find("| after");
    if (at == std::string::npos) return out;
    std::istringstream in(line.substr(at + 7));
    for (std::string c; in >> c;) out.push_back(c);
    return out;
}

// What differs in a part, and between which calls the first differing call lies.
std::string differenceIn(const PartLine& actual, const std::string& expected, long* first,
                         long* last) {
    std::string what;
    const std::string expectedCalls = field(expected, "calls");
    if (expectedCalls != std::to_string(actual.calls)) {
        what += " " + std::to_string(actual.calls) + " calls where " + expectedCalls +
                " were expected;";
    }
    const std::vector<std::string> want = checkpointsOf(expected);
    const std::vector<std::string> got = checkpointsOf(actual.text());
    *first = 0;
    *last = 0;
    long before = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const long at = checkpointCall(i);
        if (i >= want.size() || want[i] != got[i]) {
            *first = before + 1;
            *last = at;
            break;
        }
        before = at;
    }
    if (*first == 0 && field(expected, "| calls") != hex(actual.callsHash)) {
        // Every checkpoint agrees: the difference comes after the last one.
        *first = before + 1;
        *last = actual.calls;
    }
    if (*first > 0) {
        what += *first == *last ? " the first call that differs is call " + std::to_string(*first)
                                : " the first call that differs is one of calls " +
                                      std::to_string(*first) + " to " + std::to_string(*last);
        what += ";";
    }
    const std::size_t bar = expected.find("| calls ");
    const std::string expectedHashes = bar == std::string::npos ? "" : expected.substr(bar);
    if (expectedHashes.find("texts " + hex(actual.textsHash)) == std::string::npos) {
        what += " the texts differ;";
    }
    if (expectedHashes.find("pixels " + hex(actual.pixelsHash)) == std::string::npos) {
        what += *first == 0 ? " the pixels differ with the same calls (the rasteriser);"
                            : " the pixels differ;";
    }
    return what;
}

int compare(const std::string& path, const std::vector<const ScreenWalk*>& order,
            const std::vector<WalkResult>& results) {
    std::ifstream file(path, std::ios::binary);
    const std::string expectedText{std::istreambuf_iterator<char>(file), {}};
    const std::map<std::string, std::string> expected = byName(expectedText);
    std::string report;
    // The parts that differ, the first few in full.
    constexpr int kPartsInFull = 12;
    int differingParts = 0;
    const ScreenWalk* firstWalk = nullptr;
    Recording recording;
    for (std::size_t s = 0; s < results.size(); ++s) {
        for (const std::string& summary : results[s].summaries) {
            const auto it = expected.find(summary.substr(0, summary.find(": ")));
            if (it == expected.end() || it->second != summary) {
                report += "  " + summary + "\n    expected " +
                          (it == expected.end() ? std::string("no such line") : it->second) + "\n";
            }
        }
        for (const PartLine& part : results[s].parts) {
            const auto it = expected.find(part.name);
            if (it != expected.end() && it->second == part.text()) continue;
            if (++differingParts > kPartsInFull) continue;
            if (it == expected.end()) {
                report += "  " + part.name + ": not in " + path + "\n";
                continue;
            }
            long first = 0;
            long last = 0;
            report += "  " + part.name + ":" + differenceIn(part, it->second, &first, &last) + "\n";
            if (!firstWalk && first > 0) {
                firstWalk = order[s];
                recording = {part.name, first, std::min(last, first + 7), {}};
            }
        }
    }
    if (differingParts > kPartsInFull) {
        report += "  and " + std::to_string(differingParts - kPartsInFull) + " more parts\n";
    }
    if (report.empty()) return 0;
    std::fprintf(stderr,
                 "The hashes differ from %s:\n%s"
                 "A hash changes only with a deliberate change of what a screen draws or writes.\n",
                 path.c_str(), report.c_str());
    if (firstWalk) {
        walk(*firstWalk, &recording);
        std::fprintf(stderr, "This build's calls of %s from call %ld on:\n", recording.part.c_str(),
                     recording.first);
        for (const std::string& call : recording.calls)
            std::fprintf(stderr, "  %s\n", call.c_str());
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const ScreenWalk*> order;
    std::vector<WalkResult> results;
    for (const ScreenWalk& w : walks()) {
        order.push_back(&w);
        results.push_back(walk(w));
    }
    // The captions are no walk: one summary line, and no parts to look into.
    order.push_back(nullptr);
    results.push_back({{captionsLine()}, {}});
    std::string hashes = kHeader;
    for (const WalkResult& r : results) {
        for (const std::string& summary : r.summaries) hashes += summary + "\n";
    }
    hashes +=
        "# Each part of the walk: the load, each position of the first bar, each run; after its\n"
        "# hashes, the low 16 bits of its calls' hash after each of its first 32 calls, then\n"
        "# after 64, 128, 256... of them.\n";
    for (const WalkResult& r : results) {
        for (const PartLine& part : r.parts) hashes += part.text() + "\n";
    }
    std::fputs(hashes.c_str(), stdout);
    if (argc == 3 && std::strcmp(argv[1], "--expect") == 0) return compare(argv[2], order, results);
    return 0;
}
