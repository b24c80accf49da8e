// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/picture_menu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QToolTip>

#include "canvas/qt/graph_window.h"
#include "canvas/qt/picture_widget.h"
#include "canvas/qt/screen_window.h"
#include "canvas/qt/series_window.h"
#include "canvas/qt/worksheet_print.h"
#include "lesson/picture_menu_entries.h"
#include "lesson/run_series.h"
#include "lesson/run_table.h"

namespace canvas::qt {

namespace {

// Gives a simulation's picture a context menu and carries out its entries: clipboard copies, CSV
// and PNG files, a printed sheet, and windows for the graph and the series. attachPictureMenu
// finds the picture and makes the menu object a child of the window. From then on eventFilter
// turns clicks and keys into open(), which builds a new QMenu from the core's table and ties each
// entry to its action. Runs and series are read when an entry is chosen, and the run observer set
// in the constructor keeps the two extra windows current.
QString qs(const char* s) {
    return QString::fromUtf8(s);
}

// The name the core gives the file: "Plano Inclinado 30° 0,2.csv".
QString fileName(const SimulationScreen& screen, RunFile file) {
    return QString::fromStdString(screen.fileName(file));
}

// The default for askPath_. It returns an empty string when the user cancels, which save() takes
// as nothing to write.
QString askWithDialog(QWidget* parent, const QString& title, const QString& suggested,
                      const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

// The folder the last file was saved to, for every screen's save dialogs; empty before the first.
QString& lastFolder() {
    // Returned by reference so that save() can assign through it; it lasts as long as the process
    // and starts empty each time.
    static QString folder;
    return folder;
}

// A confirmation stays this long beside the picture, milliseconds.
constexpr int kCopiedMs = 3000;

// Writes the bytes as the whole file; false when any of them could not be written.
bool writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    // write() may only fill QFile's buffer, so the flush is what brings an error such as a full
    // disk to light here; closing in the destructor would report nothing.
    return file.write(bytes.data(), size) == size && file.flush();
}

}  // namespace

PictureMenu::PictureMenu(ScreenWindow& window, SimulationScreen& screen, PictureWidget& picture,
                         LinkOf linkOf)
    : QObject(&window),
      window_(window),
      screen_(screen),
      picture_(picture),
      linkOf_(std::move(linkOf)) {
    setObjectName(QStringLiteral("PictureMenu"));
    // Nothing else on the screen says that the picture has a menu.
    picture.setToolTip(qs(kPictureMenuHint));
    // Captures this, so that the dialog gets the window as its parent; setAskPath replaces the
    // whole function.
    askPath_ = [this](const QString& title, const QString& suggested, const QString& filter) {
        return askWithDialog(&window_, title, suggested, filter);
    };
    // The filter sits on the window, not on the picture, so it also sees the keys and context menu
    // requests that child widgets leave unhandled and Qt passes up.
    window.installEventFilter(this);
    // Both windows are null until first asked for, and once made they are refreshed even while
    // hidden.
    screen.setRunObserver([this] {
        if (graph_) graph_->refresh();
        if (series_) series_->refresh();
    });
}

PictureMenu::~PictureMenu() {
    // The observer holds this pointer, so it has to be taken back before the object goes, or the
    // next change of the run would call into freed memory. The screen must therefore still exist
    // here.
    screen_.setRunObserver({});
}

QMenu* PictureMenu::open(const QPoint& globalPos) {
    auto* menu = new QMenu(&window_);
    menu->setObjectName(QStringLiteral("pictureMenu"));
    // The menu frees itself on closing, so the pointer that open() returns must not be kept beyond
    // that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool ran = screen_.runRecord().started();
    const bool anySeries = !screen_.series().empty();
    for (const PictureMenuText& item : kPictureMenu) {
        // Without a link function the entry is left out, not greyed, so the menu never leads to
        // copyLink() with an empty linkOf_.
        if (item.entry == PictureMenuEntry::CopyLink && !linkOf_) continue;
        QAction* entry = menu->addAction(qs(item.text));
        // An entry that needs a run is grey until one has started, and one that needs a series is
        // grey while the series is empty; an entry that needs neither is always enabled. The state
        // is fixed when the menu opens.
        entry->setEnabled((!item.needsRun || ran) && (!item.needsSeries || anySeries));
        switch (item.entry) {
            case PictureMenuEntry::CopyLink:
                entry->setObjectName(QStringLiteral("copyLink"));
                connect(entry, &QAction::triggered, this, [this] { copyLink(); });
                break;
            case PictureMenuEntry::CopyData:
                entry->setObjectName(QStringLiteral("copyData"));
                connect(entry, &QAction::triggered, this, [this] { copyData(); });
                break;
            case PictureMenuEntry::SaveData:
                entry->setObjectName(QStringLiteral("saveData"));
                connect(entry, &QAction::triggered, this, [this] {
                    save(QStringLiteral("Guardar datos"), fileName(screen_, RunFile::Data),
                         QStringLiteral("Datos separados por comas (*.csv)"),
                         &PictureMenu::saveData);
                });
                break;
            case PictureMenuEntry::CopyPicture:
                entry->setObjectName(QStringLiteral("copyPicture"));
                connect(entry, &QAction::triggered, this, [this] { copyPicture(); });
                break;
            case PictureMenuEntry::SavePicture:
                entry->setObjectName(QStringLiteral("savePicture"));
                connect(entry, &QAction::triggered, this, [this] {
                    save(QStringLiteral("Guardar imagen"), fileName(screen_, RunFile::Picture),
                         QStringLiteral("Imagen PNG (*.png)"), &PictureMenu::savePicture);
                });
                break;
            case PictureMenuEntry::ShowGraph:
                entry->setObjectName(QStringLiteral("showGraph"));
                connect(entry, &QAction::triggered, this, [this] { showGraph(); });
                break;
            case PictureMenuEntry::PrintSheet:
                entry->setObjectName(QStringLiteral("printSheet"));
                connect(entry, &QAction::triggered, this, [this] {
                    printWorksheetWithDialog(window_, screen_, picture_.surface());
                });
                break;
            case PictureMenuEntry::ShowSeries:
                entry->setObjectName(QStringLiteral("showSeries"));
                connect(entry, &QAction::triggered, this, [this] { showSeries(); });
                break;
            case PictureMenuEntry::CopySeries:
                entry->setObjectName(QStringLiteral("copySeries"));
                connect(entry, &QAction::triggered, this, [this] { copySeries(); });
                break;
            case PictureMenuEntry::SaveSeries:
                entry->setObjectName(QStringLiteral("saveSeries"));
                connect(entry, &QAction::triggered, this, [this] {
                    save(QStringLiteral("Guardar serie"),
                         QString::fromStdString(seriesFileName(screen_.caption())),
                         QStringLiteral("Datos separados por comas (*.csv)"),
                         &PictureMenu::saveSeries);
                });
                break;
            case PictureMenuEntry::ClearSeries:
                entry->setObjectName(QStringLiteral("clearSeries"));
                connect(entry, &QAction::triggered, this, [this] { clearSeries(); });
                break;
        }
        if (item.separatorAfter) menu->addSeparator();
    }
    // popup() returns at once, unlike exec(), so the caller gets the menu while it is still open.
    menu->popup(globalPos);
    return menu;
}

void PictureMenu::copyLink() const {
    // Needs a link function: calling an empty std::function throws std::bad_function_call.
    QGuiApplication::clipboard()->setText(QString::fromStdString(linkOf_(screen_)));
    sayCopied(PictureMenuEntry::CopyLink);
}

void PictureMenu::copyData() const {
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(tabSeparated(runTableOf(screen_.runRecord()))));
    sayCopied(PictureMenuEntry::CopyData);
}

void PictureMenu::sayCopied(PictureMenuEntry entry) const {
    // Over the picture's top left corner, where nothing of the screen's controls is.
    const QPoint at = picture_.mapToGlobal(QPoint(8, 8));
    // The empty rectangle ties the tip to no area, so the pointer's leaving one does not hide it
    // before its time is up.
    QToolTip::showText(at, qs(copiedText(entry)), &picture_, QRect(), kCopiedMs);
}

bool PictureMenu::saveData(const QString& path) const {
    return writeFile(path, commaSeparated(runTableOf(screen_.runRecord())));
}

void PictureMenu::copyPicture() const {
    QGuiApplication::clipboard()->setImage(picture_.image());
    sayCopied(PictureMenuEntry::CopyPicture);
}

bool PictureMenu::savePicture(const QString& path) const {
    // The format is named outright, so a path without the .png suffix still gets a PNG.
    return picture_.image().save(path, "PNG");
}

GraphWindow& PictureMenu::showGraph() {
    // Made on first use and kept, so later calls bring back the same window. It has no parent
    // widget; graph_ alone owns it.
    if (!graph_) graph_ = std::make_unique<GraphWindow>(screen_);
    graph_->refresh();
    graph_->show();
    graph_->raise();
    graph_->activateWindow();
    return *graph_;
}

SeriesWindow& PictureMenu::showSeries() {
    if (!series_) series_ = std::make_unique<SeriesWindow>(screen_);
    series_->refresh();
    series_->show();
    series_->raise();
    series_->activateWindow();
    return *series_;
}

void PictureMenu::copySeries() const {
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(tabSeparated(seriesTableOf(screen_.series()))));
    sayCopied(PictureMenuEntry::CopySeries);
}

bool PictureMenu::saveSeries(const QString& path) const {
    return writeFile(path, commaSeparated(seriesTableOf(screen_.series())));
}

void PictureMenu::clearSeries() {
    screen_.series().clear();
    // Refreshed directly, without relying on the run observer to report the emptying.
    if (series_) series_->refresh();
}

void PictureMenu::save(const QString& title, const QString& suggested, const QString& filter,
                       bool (PictureMenu::*write)(const QString&) const) {
    // The method passed in also picks the starting folder: savePicture leads to the pictures
    // folder, the data and series writers to the documents folder. This counts only until a first
    // file has been saved; after that, all kinds share the last folder.
    const bool picture = write == &PictureMenu::savePicture;
    const QString folder = !lastFolder().isEmpty() ? lastFolder()
                           : QStandardPaths::writableLocation(
                                 picture ? QStandardPaths::PicturesLocation
                                         : QStandardPaths::DocumentsLocation);
    const QString path = askPath_(title, QDir(folder).filePath(suggested), filter);
    if (path.isEmpty()) return;
    if ((this->*write)(path)) {
        // Remembered only after a successful write, so a folder that could not be written to is
        // not proposed next time.
        lastFolder() = QFileInfo(path).absolutePath();
        return;
    }
    QMessageBox::warning(
        &window_, title,
        QStringLiteral("No se pudo guardar «%1».").arg(QDir::toNativeSeparators(path)));
}

bool PictureMenu::eventFilter(QObject*, QEvent* event) {
    const QPoint centre = picture_.mapToGlobal(picture_.rect().center());
    switch (event->type()) {
        case QEvent::ContextMenu: {
            // A right click counts on the picture only; the menu key anywhere in the window.
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            // A request from the keyboard has no meaningful pointer position, so the menu opens at
            // the picture's centre, as for Shift+F10.
            if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
                open(centre);
            } else if (picture_.geometry().contains(menuEvent->pos())) {
                open(menuEvent->globalPos());
            } else {
                // Passes the event on, so a right click outside the picture keeps its usual
                // effect.
                return false;
            }
            return true;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // The modifiers must be exactly Shift: Ctrl+Shift+F10, for example, goes on to the
            // window untouched.
            if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier) return false;
            open(centre);
            return true;
        }
        case QEvent::Hide:
            // The graph and the series go with their screen.
            if (graph_) graph_->hide();
            // Hidden, not destroyed: they keep their contents and return only through their menu
            // entries. Returning false lets the window handle its own hide event.
            if (series_) series_->hide();
            return false;
        default:
            return false;
    }
}

PictureMenu* attachPictureMenu(ScreenWindow& window, LinkOf linkOf) {
    auto* screen = dynamic_cast<SimulationScreen*>(&window.screen());
    if (!screen) return nullptr;
    for (Control* control : screen->controls()) {
        if (control->kind() != ControlKind::PictureBox) continue;
        // A picture box whose widget is missing or of another class is skipped, and the first
        // match ends the search.
        if (auto* picture = dynamic_cast<PictureWidget*>(window.widgetFor(control->name()))) {
            // The constructor passes the window to QObject as parent, so the window deletes the
            // menu object.
            return new PictureMenu(window, *screen, *picture, std::move(linkOf));
        }
    }
    return nullptr;
}

PictureMenu* pictureMenuOf(const ScreenWindow& window) {
    for (QObject* child : window.children()) {
        // PictureMenu declares no Q_OBJECT, so it is told apart by dynamic_cast; qobject_cast
        // could not do it.
        if (auto* menu = dynamic_cast<PictureMenu*>(child)) return menu;
    }
    return nullptr;
}

}  // namespace canvas::qt
