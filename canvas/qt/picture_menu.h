// SPDX-License-Identifier: GPL-3.0-or-later
// The context menu of a simulation's picture (its entries: lesson/picture_menu_entries.h): the
// run's data copied as tab-separated text or
// saved as CSV, the picture copied as an image or saved as a PNG, exactly the retained image's
// pixels at its pixel ratio, the graph of the run in a window that follows it, and the screen's
// series of runs: shown in a window that follows it, copied, saved as CSV, or emptied. A right
// click on the picture opens it, and so do the menu key and Shift+F10 wherever the focus is in the
// screen's window. Nothing of the screen's own controls changes: the menu comes and goes on top.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "lesson/picture_menu_entries.h"
#include "run/simulation_screen.h"

class QMenu;
class QPoint;

namespace canvas::qt {

class GraphWindow;
class PictureWidget;
class SeriesWindow;
class ScreenWindow;

// The desktop's link to a screen's set-up ("movarel:plano-inclinado?angulo=30"), which the shell
// writes; without it the menu has no "Copiar enlace".
using LinkOf = std::function<std::string(const Screen&)>;

class PictureMenu final : public QObject {
  public:
    PictureMenu(ScreenWindow& window, SimulationScreen& screen, PictureWidget& picture,
                LinkOf linkOf = {});
    ~PictureMenu() override;

    // Opens the menu at a point of the desktop; it closes itself and goes once an entry is chosen
    // or it is dismissed.
    QMenu* open(const QPoint& globalPos);

    // What the entries do. Each copy says so briefly beside the picture.
    void copyLink() const;
    void copyData() const;
    bool saveData(const QString& path) const;
    void copyPicture() const;
    bool savePicture(const QString& path) const;
    GraphWindow& showGraph();
    GraphWindow* graph() const { return graph_.get(); }
    SeriesWindow& showSeries();
    SeriesWindow* seriesWindow() const { return series_.get(); }
    void copySeries() const;
    bool saveSeries(const QString& path) const;
    void clearSeries();

    // Where "Guardar datos…", "Guardar imagen…" and "Guardar serie…" ask for the file to write: a
    // file dialog, unless set otherwise, proposing the core's name in the folder the last file
    // was saved to in this session, at first the user's pictures folder for a picture and the
    // documents folder for data. An empty path saves nothing.
    using AskPath = std::function<QString(const QString& title, const QString& suggested,
                                          const QString& filter)>;
    void setAskPath(AskPath ask) { askPath_ = std::move(ask); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void save(const QString& title, const QString& suggested, const QString& filter,
              bool (PictureMenu::*write)(const QString&) const);
    void sayCopied(PictureMenuEntry entry) const;

    ScreenWindow& window_;
    SimulationScreen& screen_;
    PictureWidget& picture_;
    std::unique_ptr<GraphWindow> graph_;
    std::unique_ptr<SeriesWindow> series_;
    AskPath askPath_;
    LinkOf linkOf_;
};

// Gives a simulation screen's window its picture menu, a child of the window; other windows get
// none. Returns the menu, or null.
PictureMenu* attachPictureMenu(ScreenWindow& window, LinkOf linkOf = {});
// The window's picture menu, or null.
PictureMenu* pictureMenuOf(const ScreenWindow& window);

}  // namespace canvas::qt
