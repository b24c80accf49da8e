// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's context menu on the real windows: opened by a right click on the picture and by
// the keyboard from anywhere in the window; the run's data on the clipboard and in a CSV file as
// the core writes them; the picture on the clipboard and in a PNG, pixel for pixel the retained
// image at the window's ratio (this test runs again at ratio 2); and the graph window, which
// shows the core's pixels and follows the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <optional>

#include "canvas/pixels/pixel_surface.h"
#include "canvas/qt/graph_window.h"
#include "canvas/qt/picture_menu.h"
#include "canvas/qt/picture_widget.h"
#include "canvas/qt/qt_host.h"
#include "canvas/qt/series_window.h"
#include "lesson/picture_menu_entries.h"
#include "lesson/run_graph.h"
#include "lesson/run_series.h"
#include "lesson/run_table.h"
#include "lesson/series_graph.h"
#include "shell/navigation.h"
#include "shell/setup_link.h"

namespace {

using canvas::qt::PictureMenu;

// Drives the whole program through its real windows and compares what comes out with what the core
// makes of the same run. open() must come first in a test: it builds the program, goes to the
// screen an address names and fills the pointers that the rest uses. runToEnd() then plays a run
// by firing the timer by hand, and entry() finds an action in the menu that is open at that
// moment, so each use of it follows an opening of the menu. The save dialogs are replaced through
// setAskPath(), which lets the tests choose the path and see what was proposed.
class PictureMenuTest : public ::testing::Test {
  protected:
    // The program on the screen of `address`.
    void open(const std::string& address) {
        // Replaces a program opened before, so the pointers set below belong to the latest open().
        program.emplace(host);
        shell::addProgramScreens(*program);
        program->start("Form1");
        // The address passes through three steps: its words, the setup they stand for, and the
        // screen opened with that setup. The shell has to be started by then.
        shell::openSetup(*program, shell::resolveSetup(shell::wordsOfAddress(address)));
        // The cast gives null for a screen that is not a simulation, and the next line
        // dereferences it: an address used here must lead to one.
        screen = dynamic_cast<canvas::SimulationScreen*>(program->visible());
        window = host.window(*screen);
        picture = dynamic_cast<canvas::qt::PictureWidget*>(window->widgetFor("Picture1"));
        menu = canvas::qt::pictureMenuOf(*window);
        // Keyboard focus, which some tests set, goes with the active window.
        QApplication::setActiveWindow(window);
        // An ASSERT_ returns from the function it stands in, which is why open() returns void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override {
        // A popup left open by a test that ended early would still be the application's active
        // popup in the next test, where shownMenu() would find it.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QApplication::processEvents();
    }

    void runToEnd() {
        // Command1 starts the run. Firing the timer in a loop, without waiting for it, makes a run
        // as quick as its computation and the same each time; the loop ends when the run itself
        // stops the timer, so the setup has to be one that reaches its end.
        screen->control<canvas::CommandButton>("Command1").click();
        auto& timer = screen->control<canvas::Timer>("Timer1");
        while (timer.ticking()) timer.fire();
    }

    // The menu that is open now, or null.
    static QMenu* shownMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // Finds an entry by its object name, not by its Spanish text. Null means that no menu is open
    // or that it has no such entry.
    static QAction* entry(const char* name) {
        QMenu* menu = shownMenu();
        return menu ? menu->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    }

    // Declared before the program that is built on it: members are destroyed in reverse order, so
    // the host outlives the program.
    canvas::qt::QtScreenHost host;
    std::optional<shell::Shell> program;
    // These four are borrowed: open() sets them and the fixture does not delete them.
    canvas::SimulationScreen* screen = nullptr;
    canvas::qt::ScreenWindow* window = nullptr;
    canvas::qt::PictureWidget* picture = nullptr;
    PictureMenu* menu = nullptr;
};

// QImage's comparison takes different formats as different images, and the clipboard or a PNG may
// give back another format than the picture's. Bringing both to RGB32 leaves the colours to be
// compared.
QImage asRgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST_F(PictureMenuTest, OpensByARightClickOnThePictureAndFromTheKeyboardAnywhere) {
    open("#plano-inclinado?angulo=30");
    ASSERT_NE(menu, nullptr);
    // One way to ask for the menu, with a name for the failure message and whether it should open.
    struct Way {
        const char* name;
        std::function<void()> act;
        bool opens;
    };
    auto* bar = window->widgetFor("HScroll1");
    // The click goes to the window and not to the widget, so the position is in the window's
    // coordinates, which is what geometry() gives for the widgets used here.
    const auto rightClick = [&](QPoint at) {
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    };
    const Way ways[] = {
        // Through the window, as the platform delivers a click, so that Qt makes it a context
        // menu event.
        {"right click on the picture", [&] { rightClick(picture->geometry().center()); }, true},
        {"right click on a button",
         [&] { rightClick(window->widgetFor("Command1")->geometry().center()); }, false},
        {"Shift+F10 on a bar",
         [&] {
             // The keys are tried on a scroll bar, far from the picture, to show that the menu
             // opens wherever the focus is.
             bar->setFocus();
             QTest::keyClick(bar, Qt::Key_F10, Qt::ShiftModifier);
         },
         true},
        {"F10 alone", [&] { QTest::keyClick(bar, Qt::Key_F10); }, false},
        {"the menu key on a bar, as the platform sends it",
         [&] {
             bar->setFocus();
             // The menu key's event carries its position twice, in the bar's coordinates and on
             // the screen, and the two have to name the same point.
             QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                     bar->mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(bar, &event);
         },
         true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.act();
        QApplication::processEvents();
        // Fatal, because the lines after it go through the open menu. It also checks the ways that
        // must leave no menu open.
        ASSERT_EQ(shownMenu() != nullptr, way.opens);
        if (!way.opens) continue;
        QStringList texts;
        for (QAction* action : shownMenu()->actions()) {
            // Separators have no text; where they stand is checked in a test of its own.
            if (!action->isSeparator()) texts << action->text();
        }
        EXPECT_EQ(texts, (QStringList{"Copiar datos", "Guardar datos…", "Copiar imagen",
                                      "Guardar imagen…", "Ver gráfica", "Imprimir hoja…",
                                      "Ver serie", "Copiar serie", "Guardar serie…",
                                      "Vaciar serie"}));
        EXPECT_FALSE(entry("copyData")->isEnabled()) << "no run yet";
        EXPECT_FALSE(entry("printSheet")->isEnabled()) << "no worksheet before a run";
        EXPECT_FALSE(entry("saveData")->isEnabled());
        // The picture can be copied before a run, since there is something drawn from the start;
        // the data need a run.
        EXPECT_TRUE(entry("copyPicture")->isEnabled());
        EXPECT_TRUE(entry("showSeries")->isEnabled());
        EXPECT_FALSE(entry("copySeries")->isEnabled()) << "no run in the series yet";
        EXPECT_FALSE(entry("saveSeries")->isEnabled());
        EXPECT_FALSE(entry("clearSeries")->isEnabled());
        // Each way must begin with no menu open, or one that opens nothing would find the menu of
        // the way before it.
        shownMenu()->close();
        QApplication::processEvents();
    }
    // The picture says it has a menu, in the words the page's picture says it with.
    EXPECT_EQ(picture->toolTip(), QString::fromUtf8(canvas::kPictureMenuHint));
    // The series entries become available too: a run that reaches its end is added to the series
    // by itself.
    runToEnd();
    menu->open(QPoint(10, 10));
    EXPECT_TRUE(entry("copyData")->isEnabled());
    EXPECT_TRUE(entry("saveData")->isEnabled());
    EXPECT_TRUE(entry("copySeries")->isEnabled());
    EXPECT_TRUE(entry("clearSeries")->isEnabled());
}

TEST_F(PictureMenuTest, TheDataGoToTheClipboardAndToAFileAsTheCoreWritesThem) {
    // Without friction the acceleration is 9.8 * sin 30° = 4.9 m/s², so the rows below can be
    // worked out by hand.
    open("#plano-inclinado?angulo=30&friccion=0");
    runToEnd();
    // One table is the measure for both outputs; the clipboard has it with tabs and the file with
    // commas.
    const canvas::RunTable table = canvas::runTableOf(screen->runRecord());
    menu->open(QPoint(10, 10));
    entry("copyData")->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied.toStdString(), canvas::tabSeparated(table));
    // The start, the first mark (0.0245 m, as the distance box would show it), the end as the
    // boxes show it when the run ends.
    EXPECT_TRUE(copied.contains("\n0.00\t0.00\t0.000\tInicio\n0.10\t0.02\t0.490\t\n"));
    // The run ends on a whole step of 0.01 s. At 0.64 s the distance is 4.9 * 0.64² / 2 = 1.0035,
    // shown as 1.00, and the speed 4.9 * 0.64 = 3.136, not the 3.130 of a stop at exactly 1 m.
    EXPECT_TRUE(copied.endsWith("\n0.64\t1.00\t3.136\tFin\n")) << copied.toStdString();

    QTemporaryDir folder;
    QString asked;
    // Stands in for the save dialog, which would wait for a user. It refers to locals of the test,
    // so nothing may save through the menu once the test's body has ended.
    menu->setAskPath([&](const QString& title, const QString& suggested, const QString&) {
        asked = title + " " + QFileInfo(suggested).fileName();
        return folder.filePath("datos.csv");
    });
    menu->open(QPoint(10, 10));
    entry("saveData")->trigger();
    // The proposed name is made of the screen's title and the run's setup, here the angle and the
    // friction.
    EXPECT_EQ(asked, "Guardar datos Plano Inclinado 30° 0.csv");
    QFile file(folder.filePath("datos.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), canvas::commaSeparated(table));
    // A folder that does not exist makes the save return false.
    EXPECT_FALSE(menu->saveData(folder.filePath("no/such/folder.csv")));
}

TEST_F(PictureMenuTest, TheLinkAndEveryCopySayTheyAreCopiedAndSavesKeepTheirFolder) {
    // The program hands the host the shell's link codec, as its start does.
    host.setLinkOf([](const canvas::Screen& shown) { return shell::setupLinkOf(shown); });
    // The friction is given so that the link copied below has both values to write back.
    open("#plano-inclinado?angulo=30&friccion=0.2");
    runToEnd();
    const struct {
        const char* entry;
        const char* said;
    } copies[] = {
        {"copyLink", "Enlace copiado."},
        {"copyData", "Datos copiados."},
        {"copyPicture", "Imagen copiada."},
        {"copySeries", "Serie copiada."},
    };
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.entry);
        // Clears the words of the entry before, so that the text read below is the answer to this
        // one.
        QToolTip::hideText();
        menu->open(QPoint(10, 10));
        ASSERT_NE(entry(copy.entry), nullptr);
        entry(copy.entry)->trigger();
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(copy.said));
    }
    // The link is copied again because the copies made in the loop have replaced it on the
    // clipboard.
    menu->open(QPoint(10, 10));
    entry("copyLink")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("movarel:plano-inclinado?angulo=30&friccion=0.2"));

    // Each save dialog opens where the last file went, whichever entry saved it.
    QTemporaryDir first;
    QTemporaryDir second;
    QString proposed;
    // The replaced dialog answers with whatever this holds at the time, so the test changes it
    // between saves.
    QString into = first.filePath("datos.csv");
    menu->setAskPath([&](const QString&, const QString& suggested, const QString&) {
        proposed = QFileInfo(suggested).absolutePath();
        return into;
    });
    menu->open(QPoint(10, 10));
    entry("saveData")->trigger();
    // This save goes to the second folder, but its dialog must still open in the first, where the
    // data went.
    into = second.filePath("dibujo.png");
    menu->open(QPoint(10, 10));
    entry("savePicture")->trigger();
    EXPECT_EQ(proposed, QFileInfo(first.path()).absoluteFilePath());
    // An empty path is what a cancelled file dialog gives. The proposed folder has been noted by
    // then, and that is all this last save is for.
    into = QString();
    menu->open(QPoint(10, 10));
    entry("saveSeries")->trigger();
    EXPECT_EQ(proposed, QFileInfo(second.path()).absoluteFilePath());
}

TEST_F(PictureMenuTest, ThePictureGoesOutPixelForPixelAtTheWindowsRatio) {
    open("#maquina-de-atwood?masa1=70&masa2=20");
    runToEnd();
    const QImage& shown = picture->image();
    const qreal ratio = window->devicePixelRatioF();
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    // When the variable is set, the window's ratio must match it; otherwise a run meant for ratio
    // 2 could pass at ratio 1 and prove nothing.
    if (const char* factor = std::getenv("QT_SCALE_FACTOR")) {
        EXPECT_EQ(ratio, std::atof(factor)) << "the ratio this run is for";
    }
    // The image covers the widget without 4 pixels in each direction. A widget of 304 by 204 would
    // have an image of 300 by 200 at ratio 1 and of 600 by 400 at ratio 2.
    const QSize interior = picture->size() - QSize(4, 4);
    EXPECT_EQ(shown.size(), interior * ratio);

    menu->open(QPoint(10, 10));
    entry("copyPicture")->trigger();
    EXPECT_EQ(asRgb(QGuiApplication::clipboard()->image()), asRgb(shown));

    QTemporaryDir folder;
    menu->setAskPath([&](const QString&, const QString& suggested, const QString&) {
        // Here the setup in the name is the two masses with their unit.
        EXPECT_EQ(QFileInfo(suggested).fileName(), "Máquina de Atwood 70 kg 20 kg.png");
        return folder.filePath("imagen.png");
    });
    menu->open(QPoint(10, 10));
    entry("savePicture")->trigger();
    QImage saved;
    // Naming the format makes the load fail if the file is anything but a PNG, whatever its
    // extension.
    ASSERT_TRUE(saved.load(folder.filePath("imagen.png"), "PNG"));
    // The size counts device pixels, so a picture saved at ratio 1 from a window at ratio 2 would
    // be half as wide and high.
    EXPECT_EQ(saved.size(), shown.size());
    EXPECT_EQ(asRgb(saved), asRgb(shown));
}

TEST_F(PictureMenuTest, TheGraphWindowShowsTheCoresPixelsAndFollowsTheRun) {
    open("#plano-horizontal?masa1=10&masa2=40&friccion=0.1");
    runToEnd();
    menu->open(QPoint(10, 10));
    entry("showGraph")->trigger();
    canvas::qt::GraphWindow* graph = menu->graph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->windowTitle(), "Gráfica: Plano Horizontal");
    // Draws the run once more on a surface of the same size, ratio and background and compares the
    // bytes. The sizes are compared first because std::equal reads as many bytes from the second
    // range as the first one has.
    const auto sameAsTheCore = [&] {
        canvas::pixels::PixelSurface expected(canvas::kRunGraphSize, graph->devicePixelRatioF(),
                                              canvas::kRunGraphBackground);
        canvas::drawRunGraph(expected, screen->runRecord());
        const canvas::pixels::PixelSurface& shown = graph->pixels();
        return shown.rgbaSize() == expected.rgbaSize() &&
               std::equal(shown.rgba(), shown.rgba() + shown.rgbaSize(), expected.rgba());
    };
    EXPECT_TRUE(sameAsTheCore());
    // The same table is read through the rest of the test: the open window must follow the new run
    // without being opened again.
    const QTableWidget& table = graph->table();
    // The table's rows are the run's data's, from the start to the end.
    const auto sameRowsAsTheData = [&] {
        const std::vector<canvas::RunTable::Row> rows =
            canvas::runTableOf(screen->runRecord()).marks;
        // With the row counts equal, the indexes below stay within both tables.
        if (table.rowCount() != static_cast<int>(rows.size())) return false;
        for (int row = 0; row < table.rowCount(); ++row) {
            for (int column = 0; column < canvas::kRunTableColumns; ++column) {
                if (table.item(row, column)->text().toStdString() !=
                    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
                    return false;
                }
            }
        }
        return true;
    };
    QStringList heads;
    for (int column = 0; column < table.columnCount(); ++column) {
        heads << table.horizontalHeaderItem(column)->text();
    }
    EXPECT_EQ(heads, (QStringList{"Tiempo (s)", "Distancia (m)", "Velocidad (m/s)", "Momento"}));
    EXPECT_TRUE(sameRowsAsTheData());
    EXPECT_EQ(table.item(table.rowCount() - 1, 3)->text(), "Fin");

    // A new run: the graph starts afresh with the start's row, gains a row at each mark, and
    // one where the run is stopped.
    screen->control<canvas::CommandButton>("Command1").click();
    // The rows of the finished run are gone as soon as the new one starts.
    EXPECT_EQ(table.rowCount(), 1);
    auto& timer = screen->control<canvas::Timer>("Timer1");
    for (int tick = 0; tick < 25; ++tick) timer.fire();
    // 25 ticks of 0.01 s bring the run to 0.25 s: the rows are the start and the marks at 0.10 and
    // 0.20.
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_TRUE(sameRowsAsTheData());
    EXPECT_TRUE(sameAsTheCore());
    screen->control<canvas::CommandButton>("Command3").click();  // Detener Movimiento
    // Stopping adds a row at 0.25 s, between two marks. The assertion is fatal because the checks
    // below read row 3, which would otherwise be a null item.
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_TRUE(sameRowsAsTheData());
    EXPECT_EQ(table.item(3, 0)->text(), "0.25");
    EXPECT_EQ(table.item(3, 3)->text(), "Detenido");
    EXPECT_TRUE(sameAsTheCore());
    // The drawing means nothing to a screen reader, so the graph's picture carries the core's
    // description in words, kept up to date with the run.
    EXPECT_EQ(graph->findChild<QWidget*>("GraphPicture")->accessibleDescription().toStdString(),
              canvas::describeRunGraph(screen->runRecord()));

    screen->control<canvas::CommandButton>("Command2").click();  // Regresar
    EXPECT_FALSE(graph->isVisible()) << "the graph goes with its screen";
}

TEST_F(PictureMenuTest, SeparatorsPartTheDataThePictureTheGraphAndWorksheetAndTheSeries) {
    open("#plano-inclinado");
    menu->open(QPoint(10, 10));
    QApplication::processEvents();
    ASSERT_NE(shownMenu(), nullptr);
    QStringList shown;
    for (QAction* action : shownMenu()->actions()) {
        // A dash stands for a separator, so one comparison covers the entries, their order and the
        // four groups.
        shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(shown, (QStringList{"Copiar datos", "Guardar datos…", "-", "Copiar imagen",
                                  "Guardar imagen…", "-", "Ver gráfica", "Imprimir hoja…", "-",
                                  "Ver serie",
                                  "Copiar serie", "Guardar serie…", "Vaciar serie"}));
}

TEST_F(PictureMenuTest, TheSeriesWindowShowsTheCoresSeriesFollowsItAndGoesOut) {
    open("#plano-inclinado?angulo=10");
    runToEnd();
    menu->open(QPoint(10, 10));
    entry("showSeries")->trigger();
    canvas::qt::SeriesWindow* series = menu->seriesWindow();
    ASSERT_NE(series, nullptr);
    EXPECT_TRUE(series->isVisible());
    EXPECT_EQ(series->windowTitle(), "Serie: Plano Inclinado");
    // Bound once and read to the end of the test: the checks after later runs and after clearing
    // rely on it showing the series as it is then.
    const canvas::RunSeries& core = screen->series();
    // The window's table and graph against the core's table and drawing of the same series.
    const auto sameAsTheCore = [&] {
        const std::vector<canvas::RunTable::Row> rows = canvas::shownSeriesRows(core);
        const QTableWidget& shown = series->table();
        // Equal counts keep the indexes below within the rows and columns.
        if (shown.rowCount() != static_cast<int>(rows.size()) ||
            shown.columnCount() != static_cast<int>(core.columns().size())) {
            return false;
        }
        for (int column = 0; column < shown.columnCount(); ++column) {
            // The head on two lines, the unit under the name.
            QString head = shown.horizontalHeaderItem(column)->text();
            // The line break in the window's head becomes a space again, because the core has name
            // and unit on one line.
            if (head.replace('\n', ' ').toStdString() !=
                core.columns()[static_cast<std::size_t>(column)].head) {
                return false;
            }
            for (int row = 0; row < shown.rowCount(); ++row) {
                if (shown.item(row, column)->text().toStdString() !=
                    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
                    return false;
                }
            }
        }
        canvas::pixels::PixelSurface expected(canvas::kSeriesGraphSize, series->devicePixelRatioF(),
                                              canvas::kSeriesGraphBackground);
        canvas::drawSeriesGraph(expected, core, series->axes());
        const canvas::pixels::PixelSurface& pixels = series->pixels();
        return pixels.rgbaSize() == expected.rgbaSize() &&
               std::equal(pixels.rgba(), pixels.rgba() + pixels.rgbaSize(), expected.rgba());
    };
    // The series has a row for each completed run, not one for each mark as the graph's table has.
    EXPECT_EQ(series->table().rowCount(), 1);
    EXPECT_TRUE(sameAsTheCore());

    // Two more slides follow in the open window; a stopped one adds nothing.
    auto& angle = screen->control<canvas::HScrollBar>("HScroll1");
    for (const int degrees : {30, 50}) {
        // Sets the bar as a user would, so the screen takes the new angle for the next run.
        angle.userSetValue(degrees);
        runToEnd();
    }
    angle.userSetValue(70);
    screen->control<canvas::CommandButton>("Command1").click();
    // 20 ticks take the run to 0.20 s, short of its end, so that Command3 stops it on the way.
    for (int tick = 0; tick < 20; ++tick) screen->control<canvas::Timer>("Timer1").fire();
    screen->control<canvas::CommandButton>("Command3").click();  // Detener Movimiento
    ASSERT_EQ(core.rows().size(), 3u);
    EXPECT_EQ(series->table().rowCount(), 3);
    // The last row is still that of 50 degrees: the run at 70 was stopped and left nothing.
    EXPECT_EQ(series->table().item(2, 0)->text(), "50");
    EXPECT_TRUE(sameAsTheCore());

    // The columns to draw, chosen by their heads; each choice draws the graph afresh.
    QStringList across, up;
    for (int i = 0; i < series->across().count(); ++i) across << series->across().itemText(i);
    for (int i = 0; i < series->up().count(); ++i) up << series->up().itemText(i);
    EXPECT_EQ(across, (QStringList{"Ángulo de Inclinación (grados)", "Coeficiente de Fricción"}));
    EXPECT_EQ(up, (QStringList{"Aceleración del Bloque (m/s²)", "Tiempo final (s)",
                               "Distancia final (m)"}));
    // The axis holds an index into all the columns, not into the list. The two setup columns come
    // first, so entry 0 of this list is column 2 and entry 1, chosen next, is column 3.
    EXPECT_EQ(series->axes().y, 2u);
    series->up().setCurrentIndex(1);
    EXPECT_EQ(series->axes().y, 3u);
    EXPECT_TRUE(sameAsTheCore());
    // The description follows the choice as well: {0, 3} is the angle across and the final time
    // up.
    EXPECT_EQ(series->findChild<QWidget*>("SeriesPicture")->accessibleDescription().toStdString(),
              canvas::describeSeriesGraph(core, {0, 3}));
    // An initializer list needs a single element type, so the two lists and the table are cast to
    // their common base.
    for (const QWidget* named : {static_cast<const QWidget*>(&series->across()),
                                 static_cast<const QWidget*>(&series->up()),
                                 static_cast<const QWidget*>(&series->table())}) {
        EXPECT_FALSE(named->accessibleName().isEmpty()) << named->objectName().toStdString();
    }

    // Out to the clipboard and to a file as the core writes the series.
    menu->open(QPoint(10, 10));
    entry("copySeries")->trigger();
    // Taken after the three runs, this is the measure for both the clipboard and the file.
    const canvas::RunTable table = canvas::seriesTableOf(core);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), canvas::tabSeparated(table));
    QTemporaryDir folder;
    QString asked;
    menu->setAskPath([&](const QString& title, const QString& suggested, const QString&) {
        asked = title + " " + QFileInfo(suggested).fileName();
        return folder.filePath("serie.csv");
    });
    menu->open(QPoint(10, 10));
    entry("saveSeries")->trigger();
    // The name has the title but no angle, since the series holds runs at several.
    EXPECT_EQ(asked, "Guardar serie Serie Plano Inclinado.csv");
    QFile file(folder.filePath("serie.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), canvas::commaSeparated(table));

    // The series goes with its screen and is there again on coming back.
    screen->control<canvas::CommandButton>("Command2").click();  // Regresar
    EXPECT_FALSE(series->isVisible());
    program->visible()->control<canvas::CommandButton>("Command1").click();  // the inclined plane
    // Coming back must show the same screen object: the pointers to it and the reference to its
    // series are used again below.
    ASSERT_EQ(program->visible(), screen);
    menu->open(QPoint(10, 10));
    entry("showSeries")->trigger();
    // The rows outlast the closed window because the screen holds the series and the window shows
    // it.
    EXPECT_EQ(series->table().rowCount(), 3);

    menu->open(QPoint(10, 10));
    entry("clearSeries")->trigger();
    EXPECT_TRUE(core.empty());
    EXPECT_EQ(series->table().rowCount(), 0);
    // The graph of an empty series must match the core's as well, so no points of the old runs may
    // be left in the window.
    EXPECT_TRUE(sameAsTheCore());
    menu->open(QPoint(10, 10));
    // Checked on a menu opened after the clearing: with the series empty again, copying it is no
    // longer offered.
    EXPECT_FALSE(entry("copySeries")->isEnabled());
}

}  // namespace
