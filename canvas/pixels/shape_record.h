// SPDX-License-Identifier: GPL-3.0-or-later
// What a picture needs to be drawn again at another device pixel ratio: the drawing calls since
// its first, less those that no longer decide a pixel. Replayed in order on a fresh PixelSurface
// of any ratio of at least kSmallestReachRatio, the calls kept give exactly the pixels all the
// calls would have given there. A call is dead, and forgotten, when it is:
// - one that a later call of the same shape follows (its arguments but the colour): which pixels
//   a call sets depends only on its shape, so the later one sets the same pixels again;
// - an upright or level segment that a later one from the same end, with the same pen and in
//   the same direction, reaches at least as far as (a rope that grows): the later one sets
//   every pixel of it, by the same arithmetic;
// - one that lies wholly inside a later filled rectangle, half a device pixel in from its edges,
//   which it sets all the pixels of;
// - one in the background colour that no earlier call still kept, other than in the background
//   colour, may meet (pixel_reach.h): every pixel it sets has the background colour already.
// So an erased figure goes with its erasure, unless the erasure cut into something else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "canvas/device_pixels.h"
#include "canvas/pixels/pixel_reach.h"
#include "canvas/surface.h"

namespace canvas::pixels {

class ShapeRecord final : public Surface {
  public:
    // interior: the picture's drawable area in device-independent pixels, over which the record
    // keeps an index of where each call reaches; background: the colour of a fresh picture.
    ShapeRecord(DipSize interior, Rgb background);
    ShapeRecord(const ShapeRecord&) = delete;
    ShapeRecord& operator=(const ShapeRecord&) = delete;

    void line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) override;
    void fillRect(float x1, float y1, float x2, float y2, Rgb colour) override;
    void circle(float cx, float cy, float radius, Rgb colour, int penWidth) override;
    void arc(float cx, float cy, float radius, double startRad, double endRad, Rgb colour,
             int penWidth) override;
    void text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) override;

    // Draws the calls kept, in the order of their last drawing.
    void replay(Surface& surface) const;

    // The calls kept, and every call recorded.
    std::size_t kept() const { return entries_.size(); }
    std::size_t recorded() const { return recorded_; }
    // The bytes the calls kept take, their text and the record's own bookkeeping included.
    std::size_t bytes() const;

  private:
    struct Call {
        enum class Kind : std::uint8_t { Line, FillRect, Circle, Arc, Text };
        Kind kind = Kind::Line;
        std::array<float, 4> coordinates{};
        // An arc's start and end; a text's size in points.
        std::array<double, 2> measures{};
        int penWidth = 0;
        Rgb colour;
        std::string text;
    };
    struct Entry {
        Call call;
        Reach reach;
        // When it was drawn, counted in calls recorded.
        std::uint64_t order = 0;
        bool erases = false;
        // The cells of the index it is listed in, first and last column and row.
        int column0 = 0, row0 = 0, column1 = -1, row1 = -1;
        // The last search that looked at it.
        std::uint64_t seen = 0;
        std::list<Entry>::iterator self;
        // An upright or level segment is listed under its first end, pen and direction.
        bool inRun = false;
    };
    using Entries = std::list<Entry>;
    // Calls by their shape: every argument but the colour, compared bit for bit.
    struct ShapeHash {
        std::size_t operator()(Entries::iterator entry) const;
    };
    struct SameShape {
        bool operator()(Entries::iterator a, Entries::iterator b) const;
    };

    // Segments from one end, with one pen, all upright or all level.
    struct RunKey {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        int penWidth = 0;
        bool upright = false;
        bool operator==(const RunKey&) const = default;
    };
    struct RunHash {
        std::size_t operator()(const RunKey& key) const;
    };
    static bool runKeyOf(const Call& call, RunKey& key);

    void keep(Call call, const Reach& reach);
    // The entries whose reach lies within the area a filled rectangle certainly covers.
    std::vector<Entry*> coveredBy(const Entry& fill);
    void index(Entry& entry);
    void unindex(Entry& entry);
    void remove(Entries::iterator entry);
    // The entries listed in the cells `entry` is listed in, each once.
    std::vector<Entry*> near(const Entry& entry);
    bool erasesNothing(const Entry& erasure);
    // Whether an erasure of a run meets no drawing before it past `from`, where a later, shorter
    // erasure of the run ends; coordinate `along` of its calls is the one the run grows along.
    bool erasesNothingPast(const Entry& erasure, float from, std::size_t along);
    // Forgets the erasures after `drawing` that erase nothing once it is gone.
    void forgetErasuresFreedBy(const Entry& drawing);

    Rgb background_;
    int columns_ = 0;
    int rows_ = 0;
    // The index: for each cell of kCellPx square, the entries whose reach may lie in it.
    std::vector<std::vector<Entry*>> cells_;
    Entries entries_;
    std::unordered_set<Entries::iterator, ShapeHash, SameShape> shapes_;
    std::unordered_map<RunKey, std::vector<Entry*>, RunHash> runs_;
    std::size_t recorded_ = 0;
    std::uint64_t searches_ = 0;
};

}  // namespace canvas::pixels
