// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet of a run on each screen: its set-up and results are the labels and boxes the
// student sees, in the screen's reading order; its picture, replayed from the picture's record at
// print resolution, is pixel for pixel the picture that every call would have drawn at that
// resolution from the first; the page's parts lie inside its margins without overlapping; a run
// too long for the table prints its start, its end and the marks of a round spacing, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "canvas/device_pixels.h"
#include "canvas/numbers.h"
#include "canvas/pixels/picture_buffer.h"
#include "canvas/pixels/pixel_surface.h"
#include "canvas/tee_surface.h"
#include "lesson/run_graph.h"
#include "lesson/worksheet.h"
#include "run/simulation_screen.h"
#include "shell/navigation.h"
#include "tests/support/driving.h"
#include "tests/support/pixel_pictures.h"

namespace {

using canvas::MmRect;
using canvas::pixels::PictureBuffer;
using canvas::pixels::PixelSurface;

// The label and the box of a line, by their names on the form.
struct Pair {
    const char* label;  // the caption as printed
    const char* box;
};

struct ScreenCase {
    const char* form;
    std::vector<int> bars;  // in the screen's reading order
    std::vector<Pair> setup;
    std::vector<Pair> results;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.form;
}

const ScreenCase kScreens[] = {
    {"Form2",
     {30, 200},
     {{"Ángulo de Inclinación", "Text1"}, {"Coeficiente de Fricción", "Text2"}},
     {{"Aceleración del Bloque", "Text3"},
      {"Tiempo de Deslizamiento", "Text4"},
      {"Distancia Recorrida", "Text5"}}},
    {"Form3",
     {21, 10, 11},
     {{"Masa del Bloque 1", "Text1"},
      {"Coeficiente de fricción", "Text3"},
      {"Masa del Bloque 2", "Text2"}},
     {{"Aceleración de los Bloques", "Text5"},
      {"Tiempo de Simulación", "Text4"},
      {"Distancia", "Text6"},
      {"Tensión", "Text7"}}},
    {"Form6",
     {31, 21},
     {{"Masa 1", "Text1"}, {"Masa 2", "Text2"}},
     {{"Tiempo de Simulación", "Text3"},
      {"Aceleración Masa 1", "Text4"},
      {"Aceleración Masa 2", "Text7"},
      {"Tensión", "Text5"},
      {"Distancia", "Text6"}}},
};

// A simulation screen made by its name, loaded, its picture drawing into the pixel buffer a
// binding keeps and, at the same time, into a fresh buffer at the worksheet's ratio.
class PrintedScreen {
  public:
    explicit PrintedScreen(const std::string& form) {
        made_ = shell::makeProgramScreen(form);
        screen = dynamic_cast<canvas::SimulationScreen*>(made_.get());
        auto& box = screen->control<canvas::PictureBox>("Picture1");
        interior = canvas::pictureInteriorDip(box.geometry());
        printed = canvas::fittedPicture(canvas::worksheetLayout().pictureBox, interior);
        buffer = std::make_unique<PictureBuffer>(interior, 1.0, box.BackColor);
        atPrintRatio = std::make_unique<PixelSurface>(
            interior, canvas::printRatio(printed.width, interior.width), box.BackColor);
        tee = std::make_unique<canvas::TeeSurface>(*buffer, *atPrintRatio);
        box.setSurface(tee.get());
        screen->setNavigator(&navigator);
        screen->raiseLoad();
    }
    ~PrintedScreen() { screen->control<canvas::PictureBox>("Picture1").setSurface(nullptr); }

    void run(const std::vector<int>& bars) {
        testing_support::bringBarsTo(*screen, bars);
        screen->control<canvas::CommandButton>("Command1").click();
        testing_support::runToEnd(screen->control<canvas::Timer>("Timer1"));
    }
    std::string box(const char* name) const {
        return screen->control<canvas::TextBox>(name).Text();
    }

    canvas::SimulationScreen* screen = nullptr;
    canvas::DipSize interior;
    MmRect printed;
    std::unique_ptr<PictureBuffer> buffer;
    std::unique_ptr<PixelSurface> atPrintRatio;
    std::unique_ptr<canvas::TeeSurface> tee;
    testing_support::NavigatorStub navigator;

  private:
    std::unique_ptr<canvas::Screen> made_;
};

class WorksheetOfScreen : public ::testing::TestWithParam<ScreenCase> {
  protected:
    void TearDown() override { canvas::setNumberLocale({}); }
};

TEST_P(WorksheetOfScreen, HoldsTheLabelsAndTheBoxesAsShownAfterARun) {
    canvas::setNumberLocale({",", "."});
    const ScreenCase& c = GetParam();
    PrintedScreen printed(c.form);
    printed.run(c.bars);
    const canvas::Worksheet sheet =
        canvas::worksheetOf(*printed.screen, printed.screen->runRecord(), printed.interior);
    EXPECT_EQ(sheet.title + ".", printed.screen->caption());
    std::vector<canvas::WorksheetLine> setup;
    for (const Pair& p : c.setup) setup.push_back({p.label, printed.box(p.box)});
    std::vector<canvas::WorksheetLine> results;
    for (const Pair& p : c.results) results.push_back({p.label, printed.box(p.box)});
    EXPECT_EQ(sheet.setup, setup);
    EXPECT_EQ(sheet.results, results);
    for (const canvas::WorksheetLine& line : sheet.results) EXPECT_NE(line.text, "") << line.label;
    // A run of a few seconds prints every row, the end's as the boxes show it.
    const canvas::RunTable table = canvas::runTableOf(printed.screen->runRecord());
    EXPECT_EQ(sheet.columns, table.columns);
    EXPECT_EQ(sheet.rows, table.marks);
    EXPECT_EQ(sheet.tableHeading, "Tabla del movimiento");
    ASSERT_FALSE(sheet.rows.empty());
    EXPECT_EQ(sheet.rows.back()[3], "Fin");
    EXPECT_EQ(sheet.observationsHeading, "Observaciones");
    EXPECT_GE(sheet.observationLines, 4);
}

TEST_P(WorksheetOfScreen, ItsPictureIsThePictureDrawnAtPrintResolutionNotAnEnlargement) {
    PrintedScreen printed(GetParam().form);
    printed.run(GetParam().bars);
    const canvas::Worksheet sheet =
        canvas::worksheetOf(*printed.screen, printed.screen->runRecord(), printed.interior);
    ASSERT_EQ(sheet.picture.width, printed.printed.width);
    const auto& box = printed.screen->control<canvas::PictureBox>("Picture1");
    const PixelSurface image = canvas::worksheetPicture(printed.buffer->record(), printed.interior,
                                                        box.BackColor, sheet.picture);
    EXPECT_GE(image.width() / (sheet.picture.width / canvas::kMmPerInch), canvas::kWorksheetDpi);
    EXPECT_GE(image.height() / (sheet.picture.height / canvas::kMmPerInch), canvas::kWorksheetDpi);
    ASSERT_EQ(image.width(), printed.atPrintRatio->width());
    ASSERT_EQ(image.height(), printed.atPrintRatio->height());
    EXPECT_EQ(testing_support::differingPixels(image, *printed.atPrintRatio), 0)
        << testing_support::saveForInspection(image, std::string("worksheet_") + GetParam().form);
    // More device pixels than the picture on the screen, by the ratio of the print.
    EXPECT_GT(image.width(), 2 * printed.buffer->width());

    const PixelSurface graph =
        canvas::worksheetGraph(printed.screen->runRecord(), canvas::worksheetLayout().graph);
    const MmRect& graphBox = canvas::worksheetLayout().graph;
    EXPECT_GE(graph.width() / (graphBox.width / canvas::kMmPerInch), canvas::kWorksheetDpi);
    EXPECT_GE(graph.height() / (graphBox.height / canvas::kMmPerInch), canvas::kWorksheetDpi);
}

INSTANTIATE_TEST_SUITE_P(Screens, WorksheetOfScreen, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.form); });

bool overlap(const MmRect& a, const MmRect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

TEST(WorksheetLayout, ItsPartsLieInsideTheMarginsOfAnA4PageAndApart) {
    const canvas::WorksheetLayout& layout = canvas::worksheetLayout();
    EXPECT_EQ(layout.paper.width, 210);
    EXPECT_EQ(layout.paper.height, 297);
    const std::vector<std::pair<const char*, MmRect>> parts{
        {"title", layout.title}, {"picture", layout.pictureBox},
        {"setup", layout.setup}, {"results", layout.results},
        {"graph", layout.graph}, {"observations", layout.observations},
        {"table", layout.table}};
    const double m = layout.marginMm;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& [name, r] = parts[i];
        SCOPED_TRACE(name);
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
        EXPECT_GE(r.left, m);
        EXPECT_GE(r.top, m);
        EXPECT_LE(r.right(), layout.paper.width - m + 1e-9);
        EXPECT_LE(r.bottom(), layout.paper.height - m + 1e-9);
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(overlap(r, parts[j].second)) << "and " << parts[j].first;
        }
    }
    // The set-up's and the results' lines, the heading's included, fit their columns: the most a
    // screen has are three settings and five results.
    EXPECT_GE(layout.setup.height, 4 * layout.lineMm);
    EXPECT_GE(layout.results.height, 6 * layout.lineMm);
    // The graph keeps its proportions.
    EXPECT_DOUBLE_EQ(layout.graph.width * canvas::kRunGraphSize.height,
                     layout.graph.height * canvas::kRunGraphSize.width);
    // The table's blocks and rows, and the blank lines, fit their boxes.
    EXPECT_LE(
        layout.tableBlocks * layout.tableBlockMm() + (layout.tableBlocks - 1) * layout.tableGapMm,
        layout.table.width + 1e-9);
    EXPECT_LE(
        layout.tableHeadingMm + layout.tableHeadMm + layout.rowsPerBlock() * layout.tableRowMm,
        layout.table.height);
    EXPECT_GE(layout.rowsPerBlock(), 10);
    EXPECT_LE(layout.observationHeadingMm + layout.observationLines() * layout.observationLineMm,
              layout.observations.height);
}

TEST(WorksheetLayout, EachScreensPictureFitsItsBoxInItsProportions) {
    const MmRect& box = canvas::worksheetLayout().pictureBox;
    for (const char* form : {"Form2", "Form3", "Form6"}) {
        SCOPED_TRACE(form);
        const auto screen = shell::makeProgramScreen(form);
        const canvas::DipSize size =
            canvas::pictureInteriorDip(screen->control<canvas::PictureBox>("Picture1").geometry());
        const MmRect fitted = canvas::fittedPicture(box, size);
        EXPECT_GE(fitted.left, box.left);
        EXPECT_LE(fitted.right(), box.right() + 1e-9);
        EXPECT_EQ(fitted.top, box.top);
        EXPECT_LE(fitted.bottom(), box.bottom() + 1e-9);
        // It fills the box one way.
        EXPECT_TRUE(fitted.width == box.width || fitted.height == box.height);
        EXPECT_NEAR(fitted.width / fitted.height, static_cast<double>(size.width) / size.height,
                    1e-12);
    }
}

// The rows of a run `ticks` moving ticks long, as a screen records them.
std::vector<canvas::RunMark> marksOf(int ticks) {
    std::vector<canvas::RunMark> marks{{0, 0, 0, canvas::RunMoment::Start}};
    double t = 0;
    for (int tick = 1; tick <= ticks; ++tick) {
        t = t + 0.01;
        if (tick % 10 == 0) marks.push_back({t, t, t, canvas::RunMoment::Tenth});
    }
    if (ticks % 10 == 0) {
        marks.back().moment = canvas::RunMoment::Ended;
    } else {
        marks.push_back({t, t, t, canvas::RunMoment::Ended});
    }
    return marks;
}

struct RowsCase {
    int ticks;
    long spacing;  // hundredths
    std::size_t shown;
};

TEST(WorksheetRows, ALongRunKeepsItsStartItsEndAndTheMarksOfTheLeastRoundSpacingThatFits) {
    const RowsCase cases[] = {
        {250, 10, 26},    // every row: the start and 25 marks, the last the end's
        {383, 20, 21},    // 40 rows, one too many for 39 at every mark
        {1003, 50, 22},   // 0.5 s: the start, 20 marks, the end
        {3800, 100, 39},  // 1 s fills the table exactly, the end on a mark
        {3905, 200, 21},  // 1 s would take 41 rows
        {0, 10, 1},       // the start only
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.ticks);
        const std::vector<canvas::RunMark> marks = marksOf(c.ticks);
        const canvas::ShownRows shown = canvas::worksheetRows(marks, 39);
        EXPECT_EQ(shown.spacingHundredths, c.spacing);
        ASSERT_EQ(shown.indices.size(), c.shown);
        EXPECT_EQ(shown.indices.front(), 0u);
        EXPECT_EQ(shown.indices.back(), marks.size() - 1);
        for (const std::size_t i : shown.indices) {
            if (marks[i].moment == canvas::RunMoment::Tenth) {
                EXPECT_EQ(canvas::hundredthsOf(marks[i].timeS) % c.spacing, 0) << i;
            }
        }
    }
}

TEST(WorksheetRows, ARunTooLongForTheTableSaysWhichRowsItPrints) {
    canvas::setNumberLocale({",", "."});
    PrintedScreen printed("Form2");
    // A slow slide, close to the friction's hold: longer than the table.
    printed.run({30, 570});
    const canvas::RunRecord& record = printed.screen->runRecord();
    const canvas::Worksheet sheet = canvas::worksheetOf(*printed.screen, record, printed.interior);
    ASSERT_GT(record.marks.size(),
              static_cast<std::size_t>(canvas::worksheetLayout().tableCapacity()));
    EXPECT_EQ(sheet.runRows, record.marks.size());
    EXPECT_LE(sheet.rows.size(),
              static_cast<std::size_t>(canvas::worksheetLayout().tableCapacity()));
    EXPECT_EQ(sheet.rows.front()[3], "Inicio");
    EXPECT_EQ(sheet.rows.back()[3], "Fin");
    EXPECT_EQ(sheet.rows.back()[1], printed.box("Text5"));
    const std::string spacing =
        canvas::formatFixed(static_cast<double>(sheet.markSpacingHundredths) / 100,
                            sheet.markSpacingHundredths % 100 == 0 ? 0 : 1);
    EXPECT_EQ(sheet.tableHeading, "Tabla del movimiento, cada " + spacing + " s (" +
                                      std::to_string(sheet.rows.size()) + " de " +
                                      std::to_string(record.marks.size()) +
                                      " filas; «Guardar datos…» las guarda todas)");
    canvas::setNumberLocale({});
}

// An Atwood machine's series of `runs` runs, mass 1 growing by one kilogram a run.
canvas::RunSeries atwoodSeries(int runs) {
    canvas::RunSeries series("Form6");
    for (int i = 0; i < runs; ++i) {
        canvas::RunRecord record{"Máquina de Atwood",
                                 {{{"Masa 1", "kg", 10.0 + i}, {"Masa 2", "kg", 20}},
                                  {{"Aceleración Masa 1", "m/s²", 1.5},
                                   {"Aceleración Masa 2", "m/s²", -1.5},
                                   {"Tensión", "N", 100}},
                                  1.5},
                                 {}};
        series.add(record, {1, 1, 3});
    }
    return series;
}

TEST(SeriesSheet, HoldsTheSeriesAsItsWindowShowsItAndItsNewestRunsWhenNotAllFit) {
    const canvas::SeriesSheetLayout& layout = canvas::seriesSheetLayout();
    const auto fit = static_cast<std::size_t>(layout.tableRows());
    ASSERT_GE(fit, 10u);
    for (const std::size_t runs : {std::size_t{3}, fit, fit + 7}) {
        SCOPED_TRACE(runs);
        const canvas::RunSeries series = atwoodSeries(static_cast<int>(runs));
        const canvas::SeriesSheet sheet = canvas::seriesSheetOf(series, {1, 4});
        EXPECT_EQ(sheet.title, "Serie: Máquina de Atwood");
        EXPECT_EQ(sheet.note, canvas::seriesNote(series));
        EXPECT_EQ(sheet.axes.x, 1u);
        EXPECT_EQ(sheet.axes.y, 4u);
        ASSERT_EQ(sheet.columns.size(), series.columns().size());
        for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
            EXPECT_EQ(sheet.columns[c], series.columns()[c].head);
        }
        const std::vector<canvas::RunTable::Row> shown = canvas::shownSeriesRows(series);
        EXPECT_EQ(sheet.seriesRows, runs);
        ASSERT_EQ(sheet.rows.size(), std::min(runs, fit));
        // The newest runs, in their order: the last row is the last run.
        EXPECT_TRUE(std::equal(sheet.rows.rbegin(), sheet.rows.rend(), shown.rbegin()));
        EXPECT_EQ(sheet.tableHeading,
                  runs <= fit ? "Tabla de la serie"
                              : "Tabla de la serie: las " + std::to_string(fit) +
                                    " corridas más recientes de " + std::to_string(runs) +
                                    " («Guardar serie…» las guarda todas)");
    }
}

TEST(SeriesSheet, ItsPartsLieInsideTheMarginsApartAndItsGraphIsDrawnAtPrintResolution) {
    const canvas::SeriesSheetLayout& layout = canvas::seriesSheetLayout();
    const std::vector<MmRect> parts{layout.title, layout.note, layout.graph, layout.table,
                                    layout.observations};
    const double m = canvas::worksheetLayout().marginMm;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(parts[i].left, m);
        EXPECT_GE(parts[i].top, m);
        EXPECT_LE(parts[i].right(), 210 - m + 1e-9);
        EXPECT_LE(parts[i].bottom(), 297 - m + 1e-9);
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(parts[i], parts[j])) << j;
    }
    EXPECT_DOUBLE_EQ(layout.graph.width * canvas::kSeriesGraphSize.height,
                     layout.graph.height * canvas::kSeriesGraphSize.width);
    EXPECT_LE(layout.tableHeadingMm + layout.tableHeadMm + layout.tableRows() * layout.tableRowMm,
              layout.table.height);
    const PixelSurface graph = canvas::seriesSheetGraph(atwoodSeries(3), {}, layout.graph);
    EXPECT_GE(graph.width() / (layout.graph.width / canvas::kMmPerInch), canvas::kWorksheetDpi);
}

}  // namespace
