// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet on paper, read back by poppler's tools as a reader of the PDF would: one A4 page
// that holds the screen's title, its set-up's and results' labels and texts, the table and the
// observations as text, and the picture and the graph as images of at least 200 dots per inch of
// their printed size; and "Imprimir hoja…", which waits for a run and prints the same page
// through the print dialog; and the series' sheet, printed from its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "canvas/qt/picture_menu.h"
#include "canvas/qt/picture_widget.h"
#include "canvas/qt/qt_host.h"
#include "canvas/qt/screen_window.h"
#include "canvas/qt/series_window.h"
#include "canvas/qt/worksheet_print.h"
#include "lesson/run_series.h"
#include "lesson/run_table.h"
#include "lesson/worksheet.h"
#include "shell/navigation.h"
#include "shell/setup_link.h"

namespace {

class WorksheetPrintTest : public ::testing::TestWithParam<const char*> {
  protected:
    void open(const std::string& address) {
        program.emplace(host);
        shell::addProgramScreens(*program);
        program->start("Form1");
        shell::openSetup(*program, shell::resolveSetup(shell::wordsOfAddress(address)));
        screen = dynamic_cast<canvas::SimulationScreen*>(program->visible());
        window = host.window(*screen);
        picture = dynamic_cast<canvas::qt::PictureWidget*>(window->widgetFor("Picture1"));
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void runToEnd() {
        screen->control<canvas::CommandButton>("Command1").click();
        auto& timer = screen->control<canvas::Timer>("Timer1");
        while (timer.ticking()) timer.fire();
        QApplication::processEvents();
    }
    std::string box(const char* name) const {
        return screen->control<canvas::TextBox>(name).Text();
    }

    canvas::qt::QtScreenHost host;
    std::optional<shell::Shell> program;
    canvas::SimulationScreen* screen = nullptr;
    canvas::qt::ScreenWindow* window = nullptr;
    canvas::qt::PictureWidget* picture = nullptr;
};

// What one of poppler's tools writes on its standard output for the file.
QString poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed (poppler-utils, scripts/setup): "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the PDF back: one A4 page; the title, the headings, every box's label and text as the
// screen shows them, the table's heads and moments, as text; and two images, the picture and the
// graph, lossless, at 200 dots per inch or more and with more pixels than the screen's picture.
void checkWorksheetPdf(const QString& path, const canvas::SimulationScreen& screen,
                       const canvas::pixels::PictureBuffer& picture) {
    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(
        QStringLiteral("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();

    // pdftotext's lines, their runs of spaces made one.
    const QString text =
        poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    const canvas::Worksheet sheet =
        canvas::worksheetOf(screen, screen.runRecord(), picture.interior());
    std::vector<std::string> expected{sheet.title,
                                      canvas::kSetupHeading,
                                      canvas::kResultsHeading,
                                      "Observaciones",
                                      "Tabla del movimiento",
                                      "Inicio",
                                      "Fin"};
    for (const canvas::Control* control : screen.controls()) {
        if (control->kind() != canvas::ControlKind::TextBox) continue;
        const auto& shownBox = static_cast<const canvas::TextBox&>(*control);
        expected.push_back(
            QString::fromStdString(shownBox.accessibleName()).simplified().toStdString());
        expected.push_back(shownBox.Text());
    }
    for (const std::string& head : canvas::runColumns()) {
        for (const QString& word : QString::fromStdString(head).split(QLatin1Char(' '))) {
            expected.push_back(word.toStdString());
        }
    }
    for (const std::string& piece : expected) {
        EXPECT_TRUE(text.contains(QString::fromStdString(piece))) << piece;
    }

    // pdfimages -list: a header of two lines, then a line an image, its width and height in
    // pixels (columns 4 and 5), its encoding (column 9) and its dots per inch each way (columns
    // 13 and 14).
    const QStringList lines = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cells = lines[i].simplified().split(QLatin1Char(' '));
        ASSERT_GE(cells.size(), 14) << lines[i].toStdString();
        SCOPED_TRACE(lines[i].toStdString());
        EXPECT_EQ(cells[2], QStringLiteral("image"));
        // Kept lossless: a JPEG's blur would undo the resolution.
        EXPECT_EQ(cells[8], QStringLiteral("image"));
        EXPECT_GE(cells[12].toDouble(), 200);
        EXPECT_GE(cells[13].toDouble(), 200);
        // Drawn at the core's print ratio, not the screen's.
        EXPECT_GT(cells[3].toInt(), 2 * picture.width());
    }
}

TEST_P(WorksheetPrintTest, ThePdfIsOneA4PageWithTheTextsAsTextAndTheImagesAtPrintResolution) {
    open(GetParam());
    runToEnd();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hoja.pdf"));
    ASSERT_TRUE(canvas::qt::writeWorksheetPdf(path, *screen, picture->surface()));
    // A copy to look at, when asked for.
    if (const QString keep = qEnvironmentVariable("TEST_OUTPUT_DIR"); !keep.isEmpty()) {
        const QString kept = QDir(keep).filePath(QStringLiteral("worksheet_%1_%2.pdf")
                                                     .arg(screen->name().c_str())
                                                     .arg(screen->runRecord().marks.size()));
        QFile::remove(kept);
        QFile::copy(path, kept);
    }
    checkWorksheetPdf(path, *screen, picture->surface());
}

INSTANTIATE_TEST_SUITE_P(Screens, WorksheetPrintTest,
                         ::testing::Values("#plano-inclinado?angulo=30&friccion=0.2",
                                           "#plano-horizontal?masa1=20&masa2=10&friccion=0.1",
                                           "#maquina-de-atwood?masa1=30&masa2=20",
                                           // A slow slide: more rows than the table holds.
                                           "#plano-inclinado?angulo=30&friccion=0.57"),
                         [](const auto& info) { return std::to_string(info.index); });

// What the print dialog showed, and whether it printed to the file.
struct Dialog {
    QString title;
    bool a4Portrait = false;
    bool toFile = false;
};

// Does `act`, which opens the print dialog, and answers the modal dialog once it shows: read,
// then accepted with its printer set to write a PDF at `path`, as the student's "print to file"
// does. Where the dialog offers a real printer first, it is cancelled instead, and nothing is
// printed.
Dialog printThroughDialog(const std::function<void()>& act, const QString& path,
                          const QString& picture) {
    Dialog seen;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr);
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        seen.title = dialog->windowTitle();
        if (const QString keep = qEnvironmentVariable("TEST_OUTPUT_DIR"); !keep.isEmpty()) {
            dialog->grab().save(QDir(keep).filePath(picture));
        }
        const QPageLayout layout = dialog->printer()->pageLayout();
        seen.a4Portrait = layout.pageSize().id() == QPageSize::A4 &&
                          layout.orientation() == QPageLayout::Portrait;
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        seen.toFile = dialog->printer()->outputFormat() == QPrinter::PdfFormat && file;
        if (!seen.toFile) {
            dialog->reject();
            return;
        }
        file->setText(path);
        dialog->accept();
    });
    act();
    return seen;
}

class WorksheetMenuTest : public WorksheetPrintTest {};

TEST_F(WorksheetMenuTest, ImprimirHojaWaitsForARunAndPrintsThroughThePrintDialog) {
    open("#plano-inclinado?angulo=30");
    canvas::qt::PictureMenu* menu = canvas::qt::pictureMenuOf(*window);
    ASSERT_NE(menu, nullptr);
    const auto printEntry = [&]() -> QAction* {
        QMenu* shown = menu->open(QPoint(10, 10));
        QApplication::processEvents();
        return shown->findChild<QAction*>(QStringLiteral("printSheet"));
    };
    QAction* entry = printEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Imprimir hoja…"));
    EXPECT_FALSE(entry->isEnabled()) << "no worksheet before a run";
    QApplication::activePopupWidget()->close();
    QApplication::processEvents();

    runToEnd();
    entry = printEntry();
    ASSERT_TRUE(entry->isEnabled());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("impresa.pdf"));
    const Dialog seen =
        printThroughDialog([&] { entry->trigger(); }, path, QStringLiteral("worksheet_dialog.png"));
    EXPECT_EQ(seen.title, QStringLiteral("Imprimir hoja"));
    EXPECT_TRUE(seen.a4Portrait);
    if (!seen.toFile) GTEST_SKIP() << "the dialog offers a printer, not a file";
    // The printer's page, full from the paper's corner, has the PDF writer's layout.
    checkWorksheetPdf(path, *screen, picture->surface());
}

TEST_F(WorksheetMenuTest, TheSeriesPrintsItsSheetFromItsWindow) {
    open("#maquina-de-atwood?masa1=30&masa2=20");
    canvas::qt::SeriesWindow& series = canvas::qt::pictureMenuOf(*window)->showSeries();
    QPushButton& print = series.printButton();
    EXPECT_EQ(print.text(), QStringLiteral("&Imprimir serie…"));
    EXPECT_FALSE(print.isEnabled()) << "an empty series";
    // Mass 1 at 30, 40 and 50 kg (the bar holds the mass plus 1).
    for (const int bar : {31, 41, 51}) {
        screen->control<canvas::HScrollBar>("HScroll1").userSetValue(bar);
        runToEnd();
    }
    ASSERT_EQ(screen->series().rows().size(), 3u);
    ASSERT_TRUE(print.isEnabled());
    // The tension against mass 1, as the window shows them.
    series.across().setCurrentIndex(0);
    series.up().setCurrentIndex(series.up().count() - 3);
    const canvas::SeriesAxes axes = series.axes();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("serie.pdf"));
    const Dialog seen =
        printThroughDialog([&] { print.click(); }, path, QStringLiteral("series_dialog.png"));
    EXPECT_EQ(seen.title, QStringLiteral("Imprimir serie"));
    EXPECT_TRUE(seen.a4Portrait);
    if (!seen.toFile) GTEST_SKIP() << "the dialog offers a printer, not a file";
    if (const QString keep = qEnvironmentVariable("TEST_OUTPUT_DIR"); !keep.isEmpty()) {
        QFile::remove(QDir(keep).filePath(QStringLiteral("series.pdf")));
        QFile::copy(path, QDir(keep).filePath(QStringLiteral("series.pdf")));
    }

    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n"))))
        << info.toStdString();
    const QString text =
        poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    const canvas::SeriesSheet sheet = canvas::seriesSheetOf(screen->series(), axes);
    std::vector<std::string> expected{"Serie: Máquina de Atwood",
                                      canvas::seriesNote(screen->series()), "Tabla de la serie",
                                      "Observaciones"};
    for (const canvas::RunTable::Row& row : canvas::shownSeriesRows(screen->series())) {
        expected.insert(expected.end(), row.begin(), row.end());
    }
    for (const canvas::SeriesColumn& column : screen->series().columns()) {
        for (const QString& word : QString::fromStdString(column.head).split(QLatin1Char(' '))) {
            expected.push_back(word.toStdString());
        }
    }
    for (const std::string& piece : expected) {
        EXPECT_TRUE(text.contains(QString::fromStdString(piece))) << piece;
    }
    // The graph of the window's columns, lossless and at print resolution.
    const QStringList lines = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    const QStringList cells = lines[2].simplified().split(QLatin1Char(' '));
    ASSERT_GE(cells.size(), 14);
    EXPECT_EQ(cells[8], QStringLiteral("image"));
    EXPECT_GE(cells[12].toDouble(), 200);
    EXPECT_GE(cells[13].toDouble(), 200);
    const canvas::pixels::PixelSurface graph =
        canvas::seriesSheetGraph(screen->series(), axes, canvas::seriesSheetLayout().graph);
    EXPECT_EQ(cells[3].toInt(), graph.width());
    EXPECT_EQ(cells[4].toInt(), graph.height());
}

}  // namespace
