// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/web/lesson_requests.h"

#include <cstdio>

#include "lesson/web/json_text.h"

#include "lesson/run_graph.h"
#include "lesson/run_series.h"
#include "lesson/run_table.h"
#include "lesson/series_graph.h"
#include "shell/navigation.h"
#include "shell/setup_link.h"

namespace shell {

namespace {

// Where each request keeps its answer.
enum Slot {
    // Each enumerator indexes text_, where a request stores its answer before returning a
    // reference to it. The reference keeps its text until a request writes the same slot again, so
    // answers of different slots can be held side by side.
    kAddress,
    kOpened,
    kData,
    kFile,
    kTitle,
    kDescription,
    kPoints,
    kSeriesData,
    kSeriesFile,
    kSeriesNote,
    kSeriesColumns,
    kSeriesRows,
    kSeriesTitle,
    kSeriesDescription,
    kSeriesScreen,
    kSeriesStorage,
    kSeriesRestored,
    // Both worksheet() and seriesSheet() write here, so the later of the two replaces the earlier
    // one's answer, just as it replaces the images in sheetImages_.
    kSheet
};

// Appended piece by piece: GCC 12 at -O3 warns falsely of an overlapping copy in a literal
// added to a temporary string.
std::string jsonBox(const canvas::MmRect& box) {
    // The order is left, top, width, height, not the right and bottom edges: a box at 10, 20 that
    // is 190 wide and 12 high becomes [10,20,190,12].
    std::string json = "[";
    json += jsonNumber(box.left);
    json += ',';
    json += jsonNumber(box.top);
    json += ',';
    json += jsonNumber(box.width);
    json += ',';
    json += jsonNumber(box.height);
    json += ']';
    return json;
}

std::string jsonColour(canvas::Rgb colour) {
    // Room for the hash sign, six hex digits and the terminating null. Padding to two digits keeps
    // the length fixed: 255, 128, 0 gives #ff8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return jsonString(text);
}

// `"name":value` after a comma, or after nothing for an object's first member.
void member(std::string& json, const char* name, const std::string& value, bool first = false) {
    // The value must already be JSON, from jsonString, jsonNumber or the like, since it is
    // appended as it is. The name is not escaped either, so it has to be a plain literal.
    if (!first) json += ',';
    json += '"';
    json += name;
    json += "\":";
    json += value;
}

std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

// Writes an image as its box alone; the page fetches the pixels separately through sheetImage().
std::string jsonOf(const canvas::PrintedSheet& sheet) {
    std::string json = "{";
    member(json, "title", jsonString(sheet.title), true);
    member(json, "paper", jsonBox(sheet.paper));
    member(json, "ink", jsonColour(canvas::kPrintInk));
    member(json, "frameMm", jsonNumber(sheet.frameMm));
    json += ",\"texts\":[";
    for (const canvas::PrintText& text : sheet.texts) {
        // The first element is recognised by its address, so the comma goes before each later one.
        // This needs the loop variable to be a reference: a copy would never have the address of
        // the first element.
        if (&text != sheet.texts.data()) json += ',';
        json += '{';
        member(json, "box", jsonBox(text.box), true);
        member(json, "text", jsonString(text.text));
        member(json, "pt", jsonNumber(text.pt));
        member(json, "bold", jsonBool(text.bold));
        // Alignment is reduced to a flag: whatever is not Right is written as false.
        member(json, "right", jsonBool(text.align == canvas::PrintAlign::Right));
        member(json, "wrap", jsonBool(text.wrap));
        json += '}';
    }
    json += "],\"rules\":[";
    for (const canvas::PrintRule& rule : sheet.rules) {
        if (&rule != sheet.rules.data()) json += ',';
        json += '{';
        member(json, "left", jsonNumber(rule.left), true);
        member(json, "top", jsonNumber(rule.top));
        member(json, "width", jsonNumber(rule.width));
        member(json, "colour", jsonColour(rule.colour));
        member(json, "mm", jsonNumber(rule.thicknessMm));
        json += '}';
    }
    json += "],\"images\":[";
    for (const canvas::MmRect& box : sheet.images) {
        if (&box != sheet.images.data()) json += ',';
        json += jsonBox(box);
    }
    json += "]}";
    return json;
}

}  // namespace

// Gives null both when no screen is visible and when the visible one is not a simulation, so
// callers need a single test before they use the result.
const canvas::SimulationScreen* LessonRequests::shownSimulation() const {
    return dynamic_cast<const canvas::SimulationScreen*>(shell_.visible());
}

const std::string& LessonRequests::setupAddress() {
    const canvas::Screen* shown = shell_.visible();
    return text_[kAddress] = shown ? setupAddressOf(*shown) : "";
}

const std::string& LessonRequests::openSetup(std::string_view address) {
    // The address is split into words, resolved to a set-up and opened, and what could not be used
    // comes back as a line of text. The shell:: qualifier is needed because this method's own name
    // hides the free function.
    return text_[kOpened] =
               ignoredLine(shell::openSetup(shell_, resolveSetup(wordsOfAddress(address))));
}

const std::string& LessonRequests::runData(bool csv) {
    const canvas::SimulationScreen* shown = shownSimulation();
    // An empty answer stands for both no simulation and a run not yet started. The null test has
    // to come first, as the second test dereferences the pointer.
    if (!shown || !shown->runRecord().started()) return text_[kData] = "";
    const canvas::RunTable table = canvas::runTableOf(shown->runRecord());
    return text_[kData] = csv ? canvas::commaSeparated(table) : canvas::tabSeparated(table);
}

const std::string& LessonRequests::fileName(bool picture) {
    const canvas::SimulationScreen* shown = shownSimulation();
    if (!shown) return text_[kFile] = "";
    return text_[kFile] =
               shown->fileName(picture ? canvas::RunFile::Picture : canvas::RunFile::Data);
}

long LessonRequests::runVersion() const {
    const canvas::SimulationScreen* shown = shownSimulation();
    // A screen's changes never go back while it lives, and each screen counts from 0: the
    // screen's place in the program's order keeps two screens' counts apart. One made afresh for
    // an address counts from 0 again, where its record is empty, as at any other 0.
    long screen = 0;
    const auto& names = programScreenNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (shell_.visible() && shell_.visible()->name() == names[i]) screen = static_cast<long>(i);
    }
    // Multiplying by 8 leaves the low three bits for the screen: 3 changes on the screen at index
    // 2 give 26, and a fourth gives 34. The numbers stay apart only while indices are below 8;
    // index 8 with no changes would equal index 0 with one.
    return (shown ? shown->runChanges() : 0) * 8 + screen;
}

const canvas::pixels::PixelSurface* LessonRequests::graph(double devicePixelRatio) {
    const canvas::SimulationScreen* shown = shownSimulation();
    if (!shown) return nullptr;
    // The surface is kept between calls and made anew only for a different ratio, which ends the
    // life of the one returned before.
    if (!graph_ || graph_->devicePixelRatio() != devicePixelRatio) {
        graph_ = std::make_unique<canvas::pixels::PixelSurface>(
            canvas::kRunGraphSize, devicePixelRatio, canvas::kRunGraphBackground);
    }
    // Drawn at each call, because the kept surface does not know which screen or which state of
    // the record it last showed.
    canvas::drawRunGraph(*graph_, shown->runRecord());
    return graph_.get();
}

const std::string& LessonRequests::graphTitle() {
    const canvas::SimulationScreen* shown = shownSimulation();
    return text_[kTitle] = shown ? canvas::runGraphTitle(shown->caption()) : "";
}

const std::string& LessonRequests::graphDescription() {
    const canvas::SimulationScreen* shown = shownSimulation();
    // Unlike runData(), this does not turn away a run that has not started; its record is
    // described as it stands.
    return text_[kDescription] = shown ? canvas::describeRunGraph(shown->runRecord()) : "";
}

const std::string& LessonRequests::graphPoints() {
    const canvas::SimulationScreen* shown = shownSimulation();
    if (!shown) return text_[kPoints] = "";
    return text_[kPoints] = canvas::tabSeparated(canvas::graphPointsOf(shown->runRecord()));
}

// The series belongs to the shell and is found by the screen's name. Null means no simulation is
// shown; a series without runs is still returned, so callers that need runs also test empty().
canvas::RunSeries* LessonRequests::shownSeries() {
    const canvas::SimulationScreen* shown = shownSimulation();
    return shown ? &shell_.series(shown->name()) : nullptr;
}

// The series graph, its description and the printed sheet all choose their axes here, so the same
// two numbers mean the same columns in each.
canvas::SeriesAxes LessonRequests::axesOf(const canvas::RunSeries& series, int across,
                                          int up) const {
    // A negative index is of no column: the first of its kind stands for it.
    const auto index = [&](int i) {
        // The column count is one past the last index: with 5 columns, -1 becomes 5. An index too
        // large is passed on unchanged for seriesAxesOf to settle.
        return i < 0 ? series.columns().size() : static_cast<std::size_t>(i);
    };
    return canvas::seriesAxesOf(series, {index(across), index(up)});
}

const std::string& LessonRequests::seriesData(bool csv) {
    const canvas::RunSeries* series = shownSeries();
    if (!series || series->empty()) return text_[kSeriesData] = "";
    const canvas::RunTable table = canvas::seriesTableOf(*series);
    return text_[kSeriesData] = csv ? canvas::commaSeparated(table) : canvas::tabSeparated(table);
}

const std::string& LessonRequests::seriesFileName() {
    const canvas::SimulationScreen* shown = shownSimulation();
    return text_[kSeriesFile] = shown ? canvas::seriesFileName(shown->caption()) : "";
}

const std::string& LessonRequests::seriesNote() {
    const canvas::RunSeries* series = shownSeries();
    return text_[kSeriesNote] = series ? canvas::seriesNote(*series) : "";
}

const std::string& LessonRequests::seriesColumns() {
    // The slot is emptied first because the loop appends to it; otherwise the lines of the
    // previous request would remain. Without a simulation it stays empty.
    std::string& out = text_[kSeriesColumns] = "";
    if (const canvas::RunSeries* series = shownSeries()) {
        for (const canvas::SeriesColumn& column : series->columns()) {
            // One line a column, its kind and its head parted by a tab, in the order that the axis
            // indices count.
            out += std::string(column.setting ? "ajuste" : "resultado") + "\t" + column.head + "\n";
        }
    }
    return out;
}

const std::string& LessonRequests::seriesRows() {
    const canvas::RunSeries* series = shownSeries();
    if (!series) return text_[kSeriesRows] = "";
    // Put together from the column heads and shownSeriesRows, whereas seriesData() takes its table
    // from seriesTableOf; a change to one does not carry over to the other.
    canvas::RunTable table;
    for (const canvas::SeriesColumn& column : series->columns()) {
        table.columns.push_back(column.head);
    }
    table.marks = canvas::shownSeriesRows(*series);
    return text_[kSeriesRows] = canvas::tabSeparated(table);
}

const canvas::pixels::PixelSurface* LessonRequests::seriesGraph(double devicePixelRatio, int across,
                                                                int up) {
    const canvas::RunSeries* series = shownSeries();
    if (!series) return nullptr;
    // Kept apart from the run graph's surface, so drawing one leaves a pointer to the other valid.
    if (!seriesGraph_ || seriesGraph_->devicePixelRatio() != devicePixelRatio) {
        seriesGraph_ = std::make_unique<canvas::pixels::PixelSurface>(
            canvas::kSeriesGraphSize, devicePixelRatio, canvas::kSeriesGraphBackground);
    }
    canvas::drawSeriesGraph(*seriesGraph_, *series, axesOf(*series, across, up));
    return seriesGraph_.get();
}

const std::string& LessonRequests::seriesGraphTitle() {
    const canvas::SimulationScreen* shown = shownSimulation();
    return text_[kSeriesTitle] = shown ? canvas::seriesGraphTitle(shown->caption()) : "";
}

const std::string& LessonRequests::seriesGraphDescription(int across, int up) {
    const canvas::RunSeries* series = shownSeries();
    return text_[kSeriesDescription] =
               series ? canvas::describeSeriesGraph(*series, axesOf(*series, across, up)) : "";
}

void LessonRequests::clearSeries() {
    if (canvas::RunSeries* series = shownSeries()) series->clear();
}

const std::string& LessonRequests::seriesScreen() {
    const canvas::SimulationScreen* shown = shownSimulation();
    return text_[kSeriesScreen] = shown ? shown->name() : "";
}

const std::string& LessonRequests::seriesStorage() {
    const canvas::RunSeries* series = shownSeries();
    return text_[kSeriesStorage] = series ? canvas::seriesStorageText(*series) : "";
}

// The series goes to the screen named in the stored text, whichever screen is visible. A text that
// yields no screen name changes nothing and answers with the reader's problem.
const std::string& LessonRequests::restoreSeries(std::string_view text) {
    canvas::SeriesReading reading = canvas::readSeriesStorage(text);
    const std::string& name = reading.series.screen();
    if (reading.series.screen().empty()) return text_[kSeriesRestored] = reading.problem;
    // The name comes from stored text, so it is matched against the known screens before the shell
    // is asked for a series under it.
    for (const canvas::LinkScreen& screen : linkScreens()) {
        if (name != screen.screen) continue;
        shell_.series(name).replaceWith(reading.series);
        // The reader's problem is returned even though the series has been replaced, so a
        // non-empty answer does not by itself mean that nothing was restored.
        return text_[kSeriesRestored] = reading.problem;
    }
    return text_[kSeriesRestored] =
               "La serie guardada es de una pantalla que este programa no tiene («" + name +
               "») y se descartó.";
}

const std::string& LessonRequests::worksheet() {
    // Emptied before any early return, so a request that yields no sheet leaves no images of an
    // earlier one behind.
    sheetImages_.clear();
    const canvas::SimulationScreen* shown = shownSimulation();
    const canvas::pixels::PictureBuffer* picture =
        shown && pictureOf_ ? pictureOf_(*shown) : nullptr;
    // The picture is null whenever no simulation is shown, so its test also covers the use of
    // shown that follows.
    if (!picture || !shown->runRecord().started()) return text_[kSheet] = "";
    canvas::PrintableWorksheet printable =
        canvas::printableWorksheet(*shown, shown->runRecord(), *picture);
    // The order fixes the indices for sheetImage(): 0 is the picture, 1 the graph. Only these two
    // are moved out; printable.sheet is still needed below.
    sheetImages_.push_back(std::move(printable.picture));
    sheetImages_.push_back(std::move(printable.graph));
    return text_[kSheet] = jsonOf(canvas::printedWorksheet(printable.sheet));
}

const std::string& LessonRequests::seriesSheet(int across, int up) {
    sheetImages_.clear();
    const canvas::RunSeries* series = shownSeries();
    if (!series || series->empty()) return text_[kSheet] = "";
    const canvas::SeriesSheet sheet = canvas::seriesSheetOf(*series, axesOf(*series, across, up));
    // The axes are taken from the sheet, so the graph matches what the sheet says of them. It is
    // the only image, at index 0.
    sheetImages_.push_back(
        canvas::seriesSheetGraph(*series, sheet.axes, canvas::seriesSheetLayout().graph));
    return text_[kSheet] = jsonOf(canvas::printedSeriesSheet(sheet));
}

// The pointer leads into sheetImages_ and lasts until the next worksheet() or seriesSheet(). After
// a series sheet index 0 has an image, while 1 and -1 give null.
const canvas::pixels::PixelSurface* LessonRequests::sheetImage(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= sheetImages_.size()) return nullptr;
    return &sheetImages_[static_cast<std::size_t>(index)];
}

}  // namespace shell
