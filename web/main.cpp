// SPDX-License-Identifier: GPL-3.0-or-later
// The program in a web page: the page starts it once its fonts are in (page.js), and starts it
// afresh after it has ended; numbers take the separators of the reader's language. The lesson's
// requests (lesson/web/lesson_requests.h) answer from the program running now.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "canvas/numbers.h"
#include "canvas/web/web_host.h"
#include "lesson/picture_menu_entries.h"
#include "lesson/run_series.h"
#include "lesson/run_graph.h"
#include "lesson/series_graph.h"
#include "lesson/web/json_text.h"
#include "lesson/web/lesson_requests.h"
#include "shell/navigation.h"

namespace {

using shell::jsonString;

// What the page says of its own (web/lesson.js), besides the program's lines about an address.
struct PageWord {
    const char* key;
    const char* text;
};
constexpr PageWord kPageSaid[] = {
    {"linkCopied", canvas::copiedText(canvas::PictureMenuEntry::CopyLink)},
    {"dataCopied", canvas::copiedText(canvas::PictureMenuEntry::CopyData)},
    {"seriesCopied", canvas::copiedText(canvas::PictureMenuEntry::CopySeries)},
    {"pictureCopied", canvas::copiedText(canvas::PictureMenuEntry::CopyPicture)},
    // Where the clipboard is refused: what to do instead; %1 is an entry of the picture's menu.
    {"noClipboard", "El navegador no deja copiar aquí: "},
    {"linkInstead", "copie el enlace de la barra de direcciones."},
    {"noPictureClipboard", "El navegador no deja copiar la imagen aquí: "},
    {"useInstead", "use «%1»."},
    {"dismiss", "Cerrar el aviso"},
    // The labels of the series panel's choices of the graph's columns, as the desktop's window
    // says them (without its mnemonics).
    {"seriesAcross", canvas::kSeriesAcrossLabel},
    {"seriesUp", canvas::kSeriesUpLabel},
    {"seriesPrint", canvas::kSeriesPrintLabel},
};
// The word of a close box, heard after its mark (a screen's title bar, the graph's panel).
constexpr const char* kCloseWord = "Cerrar";

const char* entryName(canvas::PictureMenuEntry entry) {
    switch (entry) {
        case canvas::PictureMenuEntry::CopyLink:
            return "CopyLink";
        case canvas::PictureMenuEntry::CopyData:
            return "CopyData";
        case canvas::PictureMenuEntry::SaveData:
            return "SaveData";
        case canvas::PictureMenuEntry::CopyPicture:
            return "CopyPicture";
        case canvas::PictureMenuEntry::SavePicture:
            return "SavePicture";
        case canvas::PictureMenuEntry::ShowGraph:
            return "ShowGraph";
        case canvas::PictureMenuEntry::ShowSeries:
            return "ShowSeries";
        case canvas::PictureMenuEntry::CopySeries:
            return "CopySeries";
        case canvas::PictureMenuEntry::SaveSeries:
            return "SaveSeries";
        case canvas::PictureMenuEntry::ClearSeries:
            return "ClearSeries";
        case canvas::PictureMenuEntry::PrintSheet:
            return "PrintSheet";
    }
    return "";
}

// What the page takes from the program before its start (web/bridge.js, `words`): the faces'
// family, the close box's word, what the page says, the picture menu's entries in their order,
// each by its name, with its text, whether it waits for a run or for a row in the series and
// whether a separator follows it, and the hint that the picture has that menu.
std::string pageWords() {
    std::string json = "{\"face\":" + jsonString(canvas::web::kPageFaceFamily);
    json += ",\"close\":" + jsonString(kCloseWord) + ",\"said\":{";
    for (const PageWord& word : kPageSaid) {
        json +=
            (&word == kPageSaid ? "" : ",") + jsonString(word.key) + ":" + jsonString(word.text);
    }
    json += "},\"menu\":[";
    for (const canvas::PictureMenuText& item : canvas::kPictureMenu) {
        json += (&item == canvas::kPictureMenu ? "{" : ",{");
        json += "\"entry\":" + jsonString(entryName(item.entry));
        json += ",\"text\":" + jsonString(item.text);
        json += std::string(",\"needsRun\":") + (item.needsRun ? "true" : "false");
        json += std::string(",\"needsSeries\":") + (item.needsSeries ? "true" : "false");
        json += std::string(",\"separatorAfter\":") + (item.separatorAfter ? "true" : "false");
        json += "}";
    }
    return json + "],\"menuHint\":" + jsonString(canvas::kPictureMenuHint) + "}";
}

struct Program {
    canvas::web::WebScreenHost host;
    shell::Shell shell{host};
    // The worksheet's picture is drawn afresh from the record of the buffer the page shows.
    shell::LessonRequests lesson{
        shell, [this](const canvas::SimulationScreen& screen) {
            return host.pictureOf(screen.control<canvas::PictureBox>("Picture1"));
        }};
};

// The separators of the reader's language, from the browser's number library (page.js), which
// takes milliseconds to start: asked only when the first number is shown, never before the title
// screen is painted. Each fits with room to spare (at most 4 bytes of UTF-8 each).
// clang-format off
EM_JS(void, pageSeparators, (char* decimal, char* group, int size), {
    var separators = Module.page.separators(navigator.language);
    stringToUTF8(separators.decimal, decimal, size);
    stringToUTF8(separators.group, group, size);
});
// clang-format on

canvas::NumberLocale readersLocale() {
    char decimal[16] = {};
    char group[16] = {};
    pageSeparators(decimal, group, sizeof decimal);
    return {decimal, group};
}

std::unique_ptr<Program> program;
// The device pixels of the graph last drawn, and of the series' graph last drawn.
int graphWidth = 0;
int graphHeight = 0;
int seriesGraphWidth = 0;
int seriesGraphHeight = 0;
// The device pixels of the sheet's image last handed over.
int sheetImageWidth = 0;
int sheetImageHeight = 0;

void begin() {
    // The screens and their panels go before a new program's are made.
    program.reset();
    program = std::make_unique<Program>();
    shell::addProgramScreens(program->shell);
    program->shell.start("Form1");
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void movarel_start() {
    canvas::setNumberLocaleSource(readersLocale);
    begin();
}

EMSCRIPTEN_KEEPALIVE void movarel_restart() {
    begin();
}

// The lesson's requests. A text comes back as UTF-8 in the module's heap and stays there until
// the same request is made again; an address goes in as `bytes` of UTF-8 in the heap.

EMSCRIPTEN_KEEPALIVE const char* movarel_setup_address() {
    return program ? program->lesson.setupAddress().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* movarel_open_setup(const char* address, int bytes) {
    if (!program || bytes < 0) return "";
    const std::string& line =
        program->lesson.openSetup(std::string_view(address, static_cast<std::size_t>(bytes)));
    program->host.paintDirty();
    return line.c_str();
}

// The page's words (pageWords), JSON in UTF-8; asked for once, before the start.
EMSCRIPTEN_KEEPALIVE const char* movarel_page_words() {
    static const std::string words = pageWords();
    return words.c_str();
}

// csv: 0 for the clipboard's tab-separated text, 1 for a CSV file.
EMSCRIPTEN_KEEPALIVE const char* movarel_run_data(int csv) {
    return program ? program->lesson.runData(csv != 0).c_str() : "";
}

// picture: 0 for the data's file, 1 for the picture's.
EMSCRIPTEN_KEEPALIVE const char* movarel_file_name(int picture) {
    return program ? program->lesson.fileName(picture != 0).c_str() : "";
}

EMSCRIPTEN_KEEPALIVE double movarel_run_version() {
    return program ? static_cast<double>(program->lesson.runVersion()) : 0;
}

// The graph's RGBA rows at the ratio, movarel_graph_width() x movarel_graph_height() device
// pixels, shown at movarel_graph_css_width() x movarel_graph_css_height() CSS pixels; null on the
// title and the menu.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* movarel_graph(double devicePixelRatio) {
    if (!program) return nullptr;
    const canvas::pixels::PixelSurface* graph = program->lesson.graph(devicePixelRatio);
    graphWidth = graph ? graph->width() : 0;
    graphHeight = graph ? graph->height() : 0;
    return graph ? graph->rgba() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int movarel_graph_width() {
    return graphWidth;
}

EMSCRIPTEN_KEEPALIVE int movarel_graph_height() {
    return graphHeight;
}

EMSCRIPTEN_KEEPALIVE int movarel_graph_css_width() {
    return canvas::kRunGraphSize.width;
}

EMSCRIPTEN_KEEPALIVE int movarel_graph_css_height() {
    return canvas::kRunGraphSize.height;
}

EMSCRIPTEN_KEEPALIVE const char* movarel_graph_title() {
    return program ? program->lesson.graphTitle().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* movarel_graph_points_name() {
    return canvas::kRunGraphPointsName;
}

EMSCRIPTEN_KEEPALIVE const char* movarel_graph_description() {
    return program ? program->lesson.graphDescription().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* movarel_graph_points() {
    return program ? program->lesson.graphPoints().c_str() : "";
}

// The shown simulation's series of runs. csv: 0 for the clipboard's tab-separated text, 1 for a
// CSV file; empty while the series is.
EMSCRIPTEN_KEEPALIVE const char* movarel_series_data(int csv) {
    return program ? program->lesson.seriesData(csv != 0).c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* movarel_series_file_name() {
    return program ? program->lesson.seriesFileName().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* movarel_series_note() {
    return program ? program->lesson.seriesNote().c_str() : "";
}

// A line for each column: "ajuste" or "resultado", a tab, the head with its unit.
EMSCRIPTEN_KEEPALIVE const char* movarel_series_columns() {
    return program ? program->lesson.seriesColumns().c_str() : "";
}

// The heads, then a line for each run as the panel shows it, cells between tabs.
EMSCRIPTEN_KEEPALIVE const char* movarel_series_rows() {
    return program ? program->lesson.seriesRows().c_str() : "";
}

// The series' graph of column `up` against column `across` (indices of movarel_series_columns'
// lines; -1 for the first of its kind) as RGBA rows at the ratio,
// movarel_series_graph_width() x movarel_series_graph_height() device pixels, shown at
// movarel_series_graph_css_width() x movarel_series_graph_css_height() CSS pixels; null on the
// title and the menu.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* movarel_series_graph(double devicePixelRatio, int across,
                                                              int up) {
    if (!program) return nullptr;
    const canvas::pixels::PixelSurface* graph =
        program->lesson.seriesGraph(devicePixelRatio, across, up);
    seriesGraphWidth = graph ? graph->width() : 0;
    seriesGraphHeight = graph ? graph->height() : 0;
    return graph ? graph->rgba() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int movarel_series_graph_width() {
    return seriesGraphWidth;
}

EMSCRIPTEN_KEEPALIVE int movarel_series_graph_height() {
    return seriesGraphHeight;
}

EMSCRIPTEN_KEEPALIVE int movarel_series_graph_css_width() {
    return canvas::kSeriesGraphSize.width;
}

EMSCRIPTEN_KEEPALIVE int movarel_series_graph_css_height() {
    return canvas::kSeriesGraphSize.height;
}

EMSCRIPTEN_KEEPALIVE const char* movarel_series_graph_title() {
    return program ? program->lesson.seriesGraphTitle().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* movarel_series_graph_description(int across, int up) {
    return program ? program->lesson.seriesGraphDescription(across, up).c_str() : "";
}

EMSCRIPTEN_KEEPALIVE void movarel_clear_series() {
    if (program) program->lesson.clearSeries();
}

// The shown simulation's name, under which the page keeps its series, and the series' storage
// text; both empty on the title and the menu.
EMSCRIPTEN_KEEPALIVE const char* movarel_series_screen() {
    return program ? program->lesson.seriesScreen().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* movarel_series_storage() {
    return program ? program->lesson.seriesStorage().c_str() : "";
}

// Reads a storage text (`bytes` of UTF-8 in the heap) back into the series of the screen it
// names; the one line that says what was refused or dropped, or an empty text.
EMSCRIPTEN_KEEPALIVE const char* movarel_restore_series(const char* stored, int bytes) {
    if (!program || bytes < 0) return "";
    return program->lesson.restoreSeries(std::string_view(stored, static_cast<std::size_t>(bytes)))
        .c_str();
}

// The shown simulation's worksheet, or its series' sheet of column `up` against column `across`
// (as movarel_series_graph), as the page prints it: JSON of its texts, rules and image boxes in
// mm (shell::LessonRequests::worksheet); empty when there is none to print.
EMSCRIPTEN_KEEPALIVE const char* movarel_worksheet() {
    return program ? program->lesson.worksheet().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* movarel_series_sheet(int across, int up) {
    return program ? program->lesson.seriesSheet(across, up).c_str() : "";
}

// An image of the sheet asked for last, drawn at print resolution, as RGBA rows of
// movarel_sheet_image_width() x movarel_sheet_image_height() device pixels; null past its last.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* movarel_sheet_image(int index) {
    const canvas::pixels::PixelSurface* image =
        program ? program->lesson.sheetImage(index) : nullptr;
    sheetImageWidth = image ? image->width() : 0;
    sheetImageHeight = image ? image->height() : 0;
    return image ? image->rgba() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int movarel_sheet_image_width() {
    return sheetImageWidth;
}

EMSCRIPTEN_KEEPALIVE int movarel_sheet_image_height() {
    return sheetImageHeight;
}
}
