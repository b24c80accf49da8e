// SPDX-License-Identifier: GPL-3.0-or-later
// What the web page asks of the running program for the lesson, on the whole program: the
// address follows the shown set-up and opens one, the data and the file names are the shown
// screen's, the version moves with its run, the graph is the core's drawing of that run, and the
// sheets printed are the core's pages with their images at print resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "canvas/device_pixels.h"
#include "canvas/pixels/picture_buffer.h"
#include "canvas/pixels/pixel_surface.h"
#include "lesson/run_graph.h"
#include "lesson/run_series.h"
#include "lesson/run_table.h"
#include "lesson/series_graph.h"
#include "lesson/web/json_text.h"
#include "lesson/web/lesson_requests.h"
#include "lesson/worksheet.h"
#include "run/simulation_screen.h"
#include "shell/navigation.h"
#include "tests/support/headless_host.h"

namespace {

// Runs the lesson's requests against a whole program on a headless host, with nothing replaced
// between the screens and the answers. A test opens a set-up by its address, which shows a screen,
// then plays a run to its end by firing the screen's timer by hand. The answers are compared with
// what the core's own functions give for the same record, series or picture, so a test fails when
// the two part ways. The three members are shared by the helpers and the tests: the program is
// built on the host and the requests on the program, so their order of declaration matters.
class LessonRequestsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The screens are added first, since start names one of them.
        shell::addProgramScreens(program);
        program.start("Form1");
    }
    canvas::SimulationScreen& shown() {
        // A cast to a reference throws std::bad_cast when the visible form is no simulation
        // screen, so a test opens a set-up before it calls this.
        return dynamic_cast<canvas::SimulationScreen&>(*program.visible());
    }
    // Returns once the program has stopped its own timer, so the run is complete and no real time
    // is waited for.
    void run() {
        shown().control<canvas::CommandButton>("Command1").click();
        auto& timer = shown().control<canvas::Timer>("Timer1");
        while (timer.ticking()) timer.fire();
    }

    testing_support::HeadlessHost host;
    shell::Shell program{host};
    shell::LessonRequests lesson{program};
};

TEST_F(LessonRequestsTest, TheTitleHasNoSetUpNoDataAndNoGraph) {
    EXPECT_EQ(lesson.setupAddress(), "");
    EXPECT_EQ(lesson.runData(false), "");
    EXPECT_EQ(lesson.fileName(true), "");
    EXPECT_EQ(lesson.graph(1), nullptr);
    EXPECT_EQ(lesson.graphTitle(), "");
}

TEST_F(LessonRequestsTest, TheAddressOpensAndFollowsTheShownSetUp) {
    // One bad value does not spoil the address: the angle of 30 is taken, while a friction of 2 is
    // reported and stays at 0, as the next answer shows.
    EXPECT_EQ(lesson.openSetup("#plano-inclinado?angulo=30&friccion=2"),
              "«friccion=2» se ignora: friccion va de 0 a 1.");
    EXPECT_EQ(lesson.setupAddress(), "plano-inclinado?angulo=30&friccion=0");
    // Moving the bar changes the answer, so the address is read from the controls and is not the
    // text that was opened.
    shown().control<canvas::HScrollBar>("HScroll2").userStepLarge(+1);
    EXPECT_EQ(lesson.setupAddress(), "plano-inclinado?angulo=30&friccion=0.05");
    // Opens without the leading "#" as well, and from another screen. The mass left out of the
    // address is still named in the answer, with the value it has.
    EXPECT_EQ(lesson.openSetup("maquina-de-atwood?masa2=3"), "");
    EXPECT_EQ(lesson.setupAddress(), "maquina-de-atwood?masa1=50&masa2=3");
}

TEST_F(LessonRequestsTest, TheDataAndTheFilesAreTheShownScreensLastRun) {
    lesson.openSetup("plano-horizontal?masa1=10&masa2=40");
    EXPECT_EQ(lesson.runData(false), "") << "no run yet";
    // File names need no run: before the first one they come from the set-up.
    EXPECT_EQ(lesson.fileName(false), "Plano Horizontal 10 kg 40 kg 0.csv");
    EXPECT_EQ(lesson.fileName(true), "Plano Horizontal 10 kg 40 kg 0.png");
    run();
    const canvas::RunTable table = canvas::runTableOf(shown().runRecord());
    EXPECT_EQ(lesson.runData(false), canvas::tabSeparated(table));
    EXPECT_EQ(lesson.runData(true), canvas::commaSeparated(table));
    const std::string points = lesson.graphPoints();
    // The graph's table has the data's column heads and rows.
    std::string rows = lesson.runData(false);
    // Drops the lines above the column heads. The formula line also speaks of "tiempo", but in
    // lower case and without the unit, so the search passes over it.
    rows = rows.substr(rows.find("Tiempo (s)"));
    EXPECT_EQ(points, rows);
    EXPECT_EQ(points.substr(0, points.find('\n')),
              "Tiempo (s)\tDistancia (m)\tVelocidad (m/s)\tMomento");
    EXPECT_EQ(lesson.graphTitle(), "Gráfica: Plano Horizontal");
    EXPECT_EQ(lesson.graphDescription(), canvas::describeRunGraph(shown().runRecord()));
    // The data are the run's, the picture the set-up the bars now show.
    shown().control<canvas::HScrollBar>("HScroll3").userSetValue(35);
    // The bar's 35 stands for a friction of 0.35. The finished run had 0, and its data keep that
    // name.
    EXPECT_EQ(lesson.fileName(false), "Plano Horizontal 10 kg 40 kg 0.csv");
    EXPECT_EQ(lesson.fileName(true), "Plano Horizontal 10 kg 40 kg 0.35.png");
}

TEST_F(LessonRequestsTest, TheVersionMovesWithTheRunAndTheShownScreen) {
    lesson.openSetup("plano-inclinado?angulo=40");
    long version = lesson.runVersion();
    // Compares with the version seen at the previous call and then remembers the new one, so each
    // call answers for the steps since the last. Two steps without a call between them would count
    // as one change.
    const auto moved = [&] {
        const long now = lesson.runVersion();
        const bool changed = now != version;
        version = now;
        return changed;
    };
    shown().control<canvas::CommandButton>("Command1").click();
    EXPECT_TRUE(moved()) << "a start";
    auto& timer = shown().control<canvas::Timer>("Timer1");
    // A step is 0.01 s, so the tenth tick reaches 0.10 s, the first mark. The eight ticks between
    // must leave the version alone, hence EXPECT_EQ with the condition and not EXPECT_TRUE.
    for (int tick = 1; tick <= 10; ++tick) {
        timer.fire();
        EXPECT_EQ(moved(), tick == 1 || tick == 10) << "the first tick and the first mark";
    }
    // The run on the first screen is still unfinished here; changing the screen is enough to move
    // the version.
    lesson.openSetup("maquina-de-atwood");
    EXPECT_TRUE(moved()) << "another screen";
}

TEST_F(LessonRequestsTest, TheGraphIsTheCoresDrawingAtTheRatio) {
    lesson.openSetup("maquina-de-atwood?masa1=90&masa2=10");
    run();
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const canvas::pixels::PixelSurface* graph = lesson.graph(ratio);
        ASSERT_NE(graph, nullptr);
        // Size, ratio and background must match the request's, as all three shape the pixels.
        canvas::pixels::PixelSurface expected(canvas::kRunGraphSize, ratio,
                                              canvas::kRunGraphBackground);
        canvas::drawRunGraph(expected, shown().runRecord());
        EXPECT_EQ(graph->width(), expected.width());
        // This has to be an ASSERT: std::equal with three iterators reads as many bytes from the
        // second buffer as the first one has, and would run past a shorter one.
        ASSERT_EQ(graph->rgbaSize(), expected.rgbaSize());
        EXPECT_TRUE(std::equal(graph->rgba(), graph->rgba() + graph->rgbaSize(), expected.rgba()));
    }
}

TEST_F(LessonRequestsTest, TheSeriesIsTheShownScreensTableGraphAndStorage) {
    EXPECT_EQ(lesson.seriesStorage(), "") << "the title has no series";
    EXPECT_EQ(lesson.seriesGraph(1, 0, 0), nullptr);
    lesson.openSetup("plano-inclinado?angulo=30");
    EXPECT_EQ(lesson.seriesData(false), "") << "no run yet";
    EXPECT_EQ(lesson.seriesScreen(), "Form2");
    EXPECT_EQ(lesson.seriesFileName(), "Serie Plano Inclinado.csv");
    run();
    // The same screen with another angle: its series goes on, and the second run becomes its
    // second row.
    lesson.openSetup("plano-inclinado?angulo=60");
    run();
    // A reference into the program, so it also shows the clearing at the end of the test.
    const canvas::RunSeries& series = program.series("Form2");
    ASSERT_EQ(series.rows().size(), 2u);
    const canvas::RunTable table = canvas::seriesTableOf(series);
    EXPECT_EQ(lesson.seriesData(false), canvas::tabSeparated(table));
    EXPECT_EQ(lesson.seriesData(true), canvas::commaSeparated(table));
    EXPECT_EQ(lesson.seriesNote(), canvas::seriesNote(series));
    // Each line is a kind, a tab and a head. Their order gives the indices used below: 0 and 1 are
    // settings, 2 to 4 outcomes.
    EXPECT_EQ(lesson.seriesColumns(),
              "ajuste\tÁngulo de Inclinación (grados)\najuste\tCoeficiente de Fricción\n"
              "resultado\tAceleración del Bloque (m/s²)\nresultado\tTiempo final (s)\n"
              "resultado\tDistancia final (m)\n");
    const std::string rows = lesson.seriesRows();
    // Skips the line of heads; the first cell after it is the first run's angle.
    EXPECT_EQ(rows.substr(rows.find('\n') + 1, 3), "30\t");
    // One line of heads and two runs.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3);

    // The graph of the chosen columns; a negative choice is the first of its kind.
    for (const auto& [across, up, shown] :
         {std::tuple{0, 3, canvas::SeriesAxes{0, 3}}, std::tuple{-1, -1, canvas::SeriesAxes{0, 2}},
          std::tuple{4, 1, canvas::SeriesAxes{0, 2}}}) {
        SCOPED_TRACE(across);
        // The last pair is the wrong way about: 4 is an outcome asked for the horizontal axis and
        // 1 a setting for the vertical, so both fall back, to 0 and 2. In this loop, shown is the
        // expected pair of columns and hides the fixture's method.
        const canvas::pixels::PixelSurface* graph = lesson.seriesGraph(2, across, up);
        ASSERT_NE(graph, nullptr);
        canvas::pixels::PixelSurface expected(canvas::kSeriesGraphSize, 2,
                                              canvas::kSeriesGraphBackground);
        canvas::drawSeriesGraph(expected, series, shown);
        ASSERT_EQ(graph->rgbaSize(), expected.rgbaSize());
        EXPECT_TRUE(std::equal(graph->rgba(), graph->rgba() + graph->rgbaSize(), expected.rgba()));
        EXPECT_EQ(lesson.seriesGraphDescription(across, up),
                  canvas::describeSeriesGraph(series, shown));
    }
    EXPECT_EQ(lesson.seriesGraphTitle(), "Serie: Plano Inclinado");

    // The next visit: a new program reads the stored text back before the screen is ever shown.
    const std::string stored = lesson.seriesStorage();
    EXPECT_EQ(stored, canvas::seriesStorageText(series));
    // A host and a shell of their own, so the stored text is the only thing that passes from one
    // program to the other.
    testing_support::HeadlessHost otherHost;
    shell::Shell other{otherHost};
    shell::addProgramScreens(other);
    other.start("Form1");
    shell::LessonRequests otherLesson{other};
    EXPECT_EQ(otherLesson.restoreSeries(stored), "");
    // Opens with an angle that neither run had: the restored rows must not depend on the set-up
    // shown.
    otherLesson.openSetup("plano-inclinado?angulo=45");
    EXPECT_EQ(otherLesson.seriesData(true), canvas::commaSeparated(table));

    lesson.clearSeries();
    EXPECT_TRUE(series.empty());
    EXPECT_EQ(lesson.seriesData(false), "");
}

TEST_F(LessonRequestsTest, AStoredSeriesOfNoScreenOrDamagedIsRefusedAndLosesNothingElse) {
    lesson.openSetup("plano-horizontal?masa1=10&masa2=40");
    run();
    // Taken while the horizontal plane is shown, so this is the text of Form3's series, compared
    // again at the end.
    const std::string kept = lesson.seriesStorage();
    lesson.openSetup("plano-inclinado?angulo=30");
    run();
    std::string elsewhere = lesson.seriesStorage();
    // Only the screen's name changes, so the unknown screen is the one reason to refuse the text.
    // If the name were not found, replace would throw std::out_of_range.
    elsewhere.replace(elsewhere.find("Form2"), 5, "Form9");
    EXPECT_EQ(lesson.restoreSeries(elsewhere),
              "La serie guardada es de una pantalla que este programa no tiene («Form9») y se "
              "descartó.");
    EXPECT_EQ(lesson.restoreSeries("movarel-serie 7\n"),
              "La serie guardada es de otra versión del programa (7) y no se puede leer; la "
              "serie empieza vacía.");
    // Form2 is the shown screen during both refusals, and it keeps its one run; Form3's series
    // still gives the same text.
    EXPECT_EQ(program.series("Form2").rows().size(), 1u);
    EXPECT_EQ(canvas::seriesStorageText(program.series("Form3")), kept);
}

// The sizes are compared first, and && stops at a difference, so std::equal does not read past the
// end of b.
bool samePixels(const canvas::pixels::PixelSurface& a, const canvas::pixels::PixelSurface& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.rgba(), a.rgba() + a.rgbaSize(), b.rgba());
}

TEST_F(LessonRequestsTest, TheSheetsAreTheCoresPagesWithTheirImagesDrawnAfreshAtPrintResolution) {
    // The picture's buffer, as the page's binding keeps one for the shown screen.
    std::unique_ptr<canvas::pixels::PictureBuffer> buffer;
    // The lambda holds the pointer by reference and looks at it on each request, so this one
    // object sees no buffer at first and the real one once it is made below.
    shell::LessonRequests printing{program,
                                   [&](const canvas::SimulationScreen&) { return buffer.get(); }};
    EXPECT_EQ(printing.worksheet(), "") << "the title has nothing to print";
    printing.openSetup("plano-inclinado?angulo=30&friccion=0.2");
    // The conditions are met one at a time: first a simulation screen, then a buffer for its
    // picture, then a finished run. Each empty answer is therefore due to the next one still
    // lacking.
    EXPECT_EQ(printing.worksheet(), "") << "no buffer of the picture";
    auto& picture = shown().control<canvas::PictureBox>("Picture1");
    buffer = std::make_unique<canvas::pixels::PictureBuffer>(
        canvas::pictureInteriorDip(picture.geometry()), 1, picture.BackColor);
    // From here the picture box draws into the buffer, so this comes before the run whose picture
    // is printed.
    picture.setSurface(buffer.get());
    EXPECT_EQ(printing.worksheet(), "") << "no run yet";
    EXPECT_EQ(printing.sheetImage(0), nullptr);
    EXPECT_EQ(printing.seriesSheet(-1, -1), "") << "an empty series";
    run();

    const std::string json = printing.worksheet();
    // Built from the same screen, record and buffer as the request, with nothing changed in
    // between.
    const canvas::PrintableWorksheet expected =
        canvas::printableWorksheet(shown(), shown().runRecord(), *buffer);
    const canvas::PrintedSheet page = canvas::printedWorksheet(expected.sheet);
    // rfind from position 0 can match only at the very start, so this tests the beginning of the
    // text.
    EXPECT_EQ(json.rfind("{\"title\":\"Plano Inclinado\",\"paper\":[0,0,210,297],", 0), 0u) << json;
    // Every text of the core's page, in its order.
    std::size_t at = 0;
    for (const canvas::PrintText& text : page.texts) {
        // Each search starts one past the last match, so the texts must come in the page's order,
        // and a text that occurs twice must be found twice.
        at = json.find(shell::jsonString(text.text), at);
        ASSERT_NE(at, std::string::npos) << text.text;
        ++at;
    }
    // Image 0 is the picture and image 1 the graph; an index past them gives null.
    ASSERT_NE(printing.sheetImage(0), nullptr);
    ASSERT_NE(printing.sheetImage(1), nullptr);
    EXPECT_TRUE(samePixels(*printing.sheetImage(0), expected.picture));
    EXPECT_TRUE(samePixels(*printing.sheetImage(1), expected.graph));
    EXPECT_EQ(printing.sheetImage(2), nullptr);
    // Drawn for the paper: 300 dots per inch of the printed width, not the screen's pixels.
    EXPECT_GE(printing.sheetImage(0)->width() / (page.images[0].width / canvas::kMmPerInch), 299.0);
    // The buffer was made at a ratio of 1, so even its double would be narrower than the printed
    // picture.
    EXPECT_GT(printing.sheetImage(0)->width(), 2 * buffer->width());

    // The sheet's images are replaced along with it: index 0 is now the series' graph, and index
    // 1, the run's graph a moment ago, is null.
    const std::string series = printing.seriesSheet(-1, -1);
    EXPECT_EQ(series.rfind("{\"title\":\"Serie: Plano Inclinado\",", 0), 0u) << series;
    ASSERT_NE(printing.sheetImage(0), nullptr);
    EXPECT_EQ(printing.sheetImage(1), nullptr);
    const canvas::RunSeries& runs = program.series("Form2");
    // The columns 0 and 2 are the first setting and the first outcome, which the two negative
    // choices stand for.
    EXPECT_TRUE(samePixels(*printing.sheetImage(0),
                           canvas::seriesSheetGraph(runs, canvas::seriesAxesOf(runs, {0, 2}),
                                                    canvas::seriesSheetLayout().graph)));
    // The buffer is a local of this test and is destroyed before the fixture's program, so the
    // picture box must let go of it first.
    picture.setSurface(nullptr);
}

}  // namespace
