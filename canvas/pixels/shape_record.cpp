// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/pixels/shape_record.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace canvas::pixels {

namespace {

// Keeps drawing calls in the order they were made, drops those that later calls make needless, and
// plays the rest back on another surface. Each drawing method packs its arguments into a Call,
// works out its reach and hands both to keep, where entries are added and pruning starts. An entry
// lives in entries_ and is also found by shape in shapes_, by place in cells_ and, if it is an
// upright or level line, by its first end in runs_; remove takes it out of all of them. The list's
// nodes never move, so the pointers and iterators held elsewhere stay good until then.
template <typename T>
auto bitsOf(T value) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    // Working on bits keeps hashing and equality in agreement: 0.0 and -0.0 are different shapes,
    // and a NaN equals another with the same bits.
    Bits bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::size_t mixed(std::size_t seed, std::uint64_t value) {
    // The combination of boost's hash_combine, widened.
    return seed ^
           (std::hash<std::uint64_t>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// The index's cells, device-independent pixels square.
constexpr int kCellPx = 16;

// Clamps to the border cells, so what lies outside the picture is still listed and found there.
// With 25 cells, -3 gives 0, 40 gives 2 and 400 gives 24. The negated tests also send a NaN to
// cell 0, before a cast that would be undefined for it.
int cellOf(double dip, int cells) {
    if (!(dip >= 0)) return 0;
    if (!(dip < static_cast<double>(cells) * kCellPx)) return cells - 1;
    return static_cast<int>(dip / kCellPx);
}

}  // namespace

// The colour is left out, here and in SameShape, so that an erasure finds the figure it was drawn
// over. Both must look at the same fields, or equal shapes could land in different buckets.
std::size_t ShapeRecord::ShapeHash::operator()(Entries::iterator entry) const {
    const Call& call = entry->call;
    std::size_t seed = static_cast<std::size_t>(call.kind);
    for (const float c : call.coordinates) seed = mixed(seed, bitsOf(c));
    for (const double m : call.measures) seed = mixed(seed, bitsOf(m));
    seed = mixed(seed, static_cast<std::uint64_t>(call.penWidth));
    return mixed(seed, std::hash<std::string>{}(call.text));
}

bool ShapeRecord::SameShape::operator()(Entries::iterator a, Entries::iterator b) const {
    const Call& x = a->call;
    const Call& y = b->call;
    if (x.kind != y.kind || x.penWidth != y.penWidth || x.text != y.text) return false;
    for (std::size_t i = 0; i < x.coordinates.size(); ++i) {
        if (bitsOf(x.coordinates[i]) != bitsOf(y.coordinates[i])) return false;
    }
    for (std::size_t i = 0; i < x.measures.size(); ++i) {
        if (bitsOf(x.measures[i]) != bitsOf(y.measures[i])) return false;
    }
    return true;
}

std::size_t ShapeRecord::RunHash::operator()(const RunKey& key) const {
    std::size_t seed = mixed(key.x, key.y);
    return mixed(mixed(seed, static_cast<std::uint64_t>(key.penWidth)), key.upright ? 1 : 0);
}

// Fills key only when it returns true. Slanted lines and single points have no run, since neither
// or both of their coordinates stay the same.
bool ShapeRecord::runKeyOf(const Call& call, RunKey& key) {
    if (call.kind != Call::Kind::Line) return false;
    const auto& [x1, y1, x2, y2] = call.coordinates;
    const bool upright = x1 == x2 && y1 != y2;
    const bool level = y1 == y2 && x1 != x2;
    if (!upright && !level) return false;
    key = {bitsOf(x1), bitsOf(y1), call.penWidth, upright};
    return true;
}

// Columns and rows are set before cells_, whose size is their product. An interior 396 wide gives
// 397 / 16 + 1 = 25 columns, which cover 400 pixels.
ShapeRecord::ShapeRecord(DipSize interior, Rgb background)
    : background_(background),
      // A device pixel more than the interior: the buffer is its size rounded up.
      columns_(std::max(1, (interior.width + 1) / kCellPx + 1)),
      rows_(std::max(1, (interior.height + 1) / kCellPx + 1)),
      cells_(static_cast<std::size_t>(columns_) * rows_) {}

void ShapeRecord::index(Entry& entry) {
    const Reach::Bounds r = entry.reach.bounds();
    entry.column0 = cellOf(r.left, columns_);
    entry.column1 = cellOf(r.right, columns_);
    entry.row0 = cellOf(r.top, rows_);
    entry.row1 = cellOf(r.bottom, rows_);
    for (int row = entry.row0; row <= entry.row1; ++row) {
        for (int column = entry.column0; column <= entry.column1; ++column) {
            cells_[static_cast<std::size_t>(row) * columns_ + column].push_back(&entry);
        }
    }
}

// The entry must be listed in every cell of its range, as the result of find is used unchecked.
// The last pointer fills the gap, so the order within a cell means nothing.
void ShapeRecord::unindex(Entry& entry) {
    for (int row = entry.row0; row <= entry.row1; ++row) {
        for (int column = entry.column0; column <= entry.column1; ++column) {
            auto& cell = cells_[static_cast<std::size_t>(row) * columns_ + column];
            const auto at = std::find(cell.begin(), cell.end(), &entry);
            *at = cell.back();
            cell.pop_back();
        }
    }
    // An empty range makes a second call, or a search from this entry, visit no cell.
    entry.column1 = entry.row1 = -1;
}

// The entry has to outlive the first three steps: its call gives the run key and the hash that
// shapes_ looks it up by. Its list node therefore goes last.
void ShapeRecord::remove(Entries::iterator entry) {
    if (RunKey key; entry->inRun && runKeyOf(entry->call, key)) {
        auto& run = runs_[key];
        run.erase(std::find(run.begin(), run.end(), &*entry));
        if (run.empty()) runs_.erase(key);
    }
    unindex(*entry);
    shapes_.erase(entry);
    entries_.erase(entry);
}

std::vector<ShapeRecord::Entry*> ShapeRecord::near(const Entry& entry) {
    // A new number for each search marks what was already found, so an entry listed in six cells
    // is returned once and no marks need clearing.
    const std::uint64_t search = ++searches_;
    std::vector<Entry*> found;
    for (int row = entry.row0; row <= entry.row1; ++row) {
        for (int column = entry.column0; column <= entry.column1; ++column) {
            for (Entry* other : cells_[static_cast<std::size_t>(row) * columns_ + column]) {
                if (other->seen == search || other == &entry) continue;
                other->seen = search;
                found.push_back(other);
            }
        }
    }
    return found;
}

// Only earlier drawings count: later ones paint over the erasure anyway, and other erasures leave
// nothing to erase. Removing one erasure therefore never changes the answer for another.
bool ShapeRecord::erasesNothing(const Entry& erasure) {
    for (const Entry* other : near(erasure)) {
        if (!other->erases && other->order < erasure.order &&
            mayMeet(other->reach, erasure.reach)) {
            return false;
        }
    }
    return true;
}

bool ShapeRecord::erasesNothingPast(const Entry& erasure, float from, std::size_t along) {
    // The segment from `from` to the erasure's far end holds every pixel the erasure sets and
    // the shorter one does not: its band reaches as far on every side.
    std::array<float, 4> past = erasure.call.coordinates;
    // Moves the first end up to `from` along the run. A level erasure from (0, 0) to (100, 0) with
    // `from` 60 has `along` 2, so index 0 changes and the segment from (60, 0) to (100, 0) is
    // tested.
    past[along - 2] = from;
    const Reach beyond = lineReach(past[0], past[1], past[2], past[3], erasure.call.penWidth);
    for (const Entry* other : near(erasure)) {
        if (!other->erases && other->order < erasure.order && mayMeet(other->reach, beyond)) {
            return false;
        }
    }
    return true;
}

void ShapeRecord::forgetErasuresFreedBy(const Entry& drawing) {
    std::vector<Entry*> freed;
    for (Entry* other : near(drawing)) {
        if (other->erases && other->order > drawing.order && mayMeet(other->reach, drawing.reach)) {
            freed.push_back(other);
        }
    }
    for (Entry* erasure : freed) {
        if (erasesNothing(*erasure)) remove(erasure->self);
    }
}

// The fill must be indexed already, because near reads its cell range.
std::vector<ShapeRecord::Entry*> ShapeRecord::coveredBy(const Entry& fill) {
    // The rectangle sets every pixel whose centre lies half a device pixel inside its edges.
    const double inset = 0.5 / kSmallestReachRatio;
    std::vector<Entry*> covered;
    if (fill.reach.kind != Reach::Kind::Box) return covered;
    const Reach::Bounds r = fill.reach.bounds();
    for (Entry* other : near(fill)) {
        const Reach::Bounds o = other->reach.bounds();
        if (o.left >= r.left + inset && o.right <= r.right - inset && o.top >= r.top + inset &&
            o.bottom <= r.bottom - inset) {
            covered.push_back(other);
        }
    }
    return covered;
}

void ShapeRecord::keep(Call call, const Reach& reach) {
    const std::uint64_t order = recorded_++;
    // A call that sets no pixel decides none.
    if (reach.kind == Reach::Kind::Nowhere) return;
    const bool erases = call.colour == background_;
    entries_.push_back({std::move(call), reach, order, erases, 0, 0, -1, -1, 0, {}, false});
    const auto latest = std::prev(entries_.end());
    latest->self = latest;
    // The calls whose every pixel the latest sets again.
    std::vector<Entry> gone;
    if (const auto same = shapes_.find(latest); same != shapes_.end()) {
        gone.push_back(**same);
        remove(*same);
    }
    RunKey key;
    const bool inRun = runKeyOf(latest->call, key);
    if (inRun) {
        // Ordered from the first end, the segments of a run differ in their second end only.
        const std::size_t along = key.upright ? 3 : 2;
        const float reaches = latest->call.coordinates[along];
        // Collected first, since remove edits the run's vector and may delete it from runs_. For
        // the same reason runs_[key] is looked up anew each time.
        std::vector<Entry*> shorter;
        for (Entry* other : runs_[key]) {
            if (other->call.coordinates[along] <= reaches) shorter.push_back(other);
        }
        for (Entry* other : shorter) {
            gone.push_back(*other);
            remove(other->self);
        }
        // A rope that shortens is erased from its fixed end at every step: an earlier erasure
        // reaching further decides, beyond the latest's end, only the pixels of drawings before
        // it there, and the latest erases everything else of it again.
        if (erases) {
            std::vector<Entry*> longer;
            for (Entry* other : runs_[key]) {
                if (other->erases && other->call.coordinates[along] > reaches) {
                    longer.push_back(other);
                }
            }
            for (Entry* other : longer) {
                // These need no place in `gone`: the loss of an erasure frees no other.
                if (erasesNothingPast(*other, reaches, along)) remove(other->self);
            }
        }
    }
    if (latest->call.kind == Call::Kind::FillRect) {
        // Listed just for the search. It must be out of the index again before the loop over
        // `gone`, which could otherwise remove the latest call itself and leave the iterator
        // dangling.
        index(*latest);
        for (Entry* other : coveredBy(*latest)) {
            gone.push_back(*other);
            remove(other->self);
        }
        unindex(*latest);
    }
    // With a drawing gone, erasures made after it may have nothing left to erase. This waits until
    // every covered call is removed, so that none of them still counts as a reason to keep an
    // erasure.
    for (const Entry& earlier : gone) {
        if (!earlier.erases) forgetErasuresFreedBy(earlier);
    }
    shapes_.insert(latest);
    index(*latest);
    if (inRun) {
        runs_[key].push_back(&*latest);
        latest->inRun = true;
    }
    // A red line followed by the same line in the background colour ends here: the red one went as
    // the same shape, and if the erasure meets no other earlier drawing it goes too, leaving
    // nothing kept from two calls recorded.
    if (erases && erasesNothing(*latest)) remove(latest);
}

// Ends are ordered by x, then by y. A level or upright segment thus has its larger changing
// coordinate second, which keep relies on when it compares how far the segments of a run reach.
void ShapeRecord::line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) {
    // A segment sets the same pixels whichever end comes first: one shape either way round.
    if (std::pair(x2, y2) < std::pair(x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    keep({Call::Kind::Line, {x1, y1, x2, y2}, {}, penWidth, colour, {}},
         lineReach(x1, y1, x2, y2, penWidth));
}

void ShapeRecord::fillRect(float x1, float y1, float x2, float y2, Rgb colour) {
    keep({Call::Kind::FillRect, {x1, y1, x2, y2}, {}, 0, colour, {}},
         fillRectReach(x1, y1, x2, y2));
}

void ShapeRecord::circle(float cx, float cy, float radius, Rgb colour, int penWidth) {
    // Unused coordinates and measures are set to zero, as they take part in the hash and the
    // comparison.
    keep({Call::Kind::Circle, {cx, cy, radius, 0}, {}, penWidth, colour, {}},
         circleReach(cx, cy, radius, penWidth));
}

void ShapeRecord::arc(float cx, float cy, float radius, double startRad, double endRad, Rgb colour,
                      int penWidth) {
    // The reach is found without the angles, so an erasure may be kept because of an arc elsewhere
    // on the same circle. That costs memory but no pixel.
    keep({Call::Kind::Arc, {cx, cy, radius, 0}, {startRad, endRad}, penWidth, colour, {}},
         arcReach(cx, cy, radius, penWidth));
}

void ShapeRecord::text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) {
    keep({Call::Kind::Text, {x, y, 0, 0}, {sizePt, 0}, 0, colour, utf8},
         textReach(x, y, utf8, sizePt));
}

// Entries are only ever appended, so the list runs from oldest to latest and later calls paint
// over earlier ones as they did at first. The surface must not be this record, whose list would
// change during the walk.
void ShapeRecord::replay(Surface& surface) const {
    for (const Entry& entry : entries_) {
        const Call& call = entry.call;
        const auto& [a, b, c, d] = call.coordinates;
        switch (call.kind) {
            case Call::Kind::Line:
                surface.line(a, b, c, d, call.colour, call.penWidth);
                break;
            case Call::Kind::FillRect:
                surface.fillRect(a, b, c, d, call.colour);
                break;
            case Call::Kind::Circle:
                surface.circle(a, b, c, call.colour, call.penWidth);
                break;
            case Call::Kind::Arc:
                surface.arc(a, b, c, call.measures[0], call.measures[1], call.colour,
                            call.penWidth);
                break;
            case Call::Kind::Text:
                surface.text(a, b, call.text, call.colour, call.measures[0]);
                break;
        }
    }
}

std::size_t ShapeRecord::bytes() const {
    // A list node holds the call and two links; a set node the iterator, a link and the hash,
    // and each bucket a pointer.
    constexpr std::size_t kListNode = sizeof(Entry) + 2 * sizeof(void*);
    constexpr std::size_t kSetNode =
        sizeof(Entries::iterator) + sizeof(void*) + sizeof(std::size_t);
    std::size_t total = entries_.size() * (kListNode + kSetNode) +
                        shapes_.bucket_count() * sizeof(void*) +
                        cells_.size() * sizeof(cells_.front());
    for (const auto& cell : cells_) total += cell.capacity() * sizeof(Entry*);
    for (const Entry& entry : entries_) {
        // Text past the string's own small buffer is on the heap.
        const std::string& text = entry.call.text;
        // The added byte is for the terminating null.
        if (text.capacity() > std::string().capacity()) total += text.capacity() + 1;
    }
    return total;
}

}  // namespace canvas::pixels
