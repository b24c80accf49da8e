// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/graph_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>

#include "canvas/qt/look.h"
#include "canvas/qt/pixel_view.h"
#include "lesson/run_graph.h"
#include "lesson/run_table.h"

namespace canvas::qt {

namespace {

// Shows one screen's run as a drawn graph and as a table of its points, under a description in
// words. The constructor makes the child widgets and ends in refresh(), which reads the screen's
// record and brings buffer, description and table up to date. The view gets a callback to the
// buffer, not the buffer itself, so the buffer has to exist before the view asks for it. The
// screen is held by reference and must outlive the window.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Room for the table's four columns beside the graph, device-independent pixels.
constexpr int kTableWidth = 440;

}  // namespace

GraphWindow::GraphWindow(const SimulationScreen& screen)
    : QWidget(nullptr, Qt::Window), screen_(screen) {
    setObjectName(QStringLiteral("Graph"));
    setWindowTitle(qs(runGraphTitle(screen.caption())));
    setWindowIcon(programIcon());

    description_ = new QLabel(this);
    description_->setWordWrap(true);
    view_ = new PixelView(kRunGraphSize, [this]() -> const pixels::PixelSurface& { return pixels(); },
                          this);
    view_->setObjectName(QStringLiteral("GraphPicture"));
    view_->setAccessibleName(windowTitle());
    table_ = new QTableWidget(0, kRunTableColumns, this);
    table_->setObjectName(QStringLiteral("GraphTable"));
    table_->setAccessibleName(QString::fromUtf8(kRunGraphPointsName));
    QStringList heads;
    for (const std::string& head : runColumns()) heads.push_back(qs(head));
    table_->setHorizontalHeaderLabels(heads);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setFixedWidth(kTableWidth);

    auto* layout = new QGridLayout(this);
    layout->addWidget(description_, 0, 0, 1, 2);
    layout->addWidget(view_, 1, 0);
    layout->addWidget(table_, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Has to come last: it uses all three child widgets and creates pixels_, which pixels()
    // dereferences without a check.
    refresh();
}

GraphWindow::~GraphWindow() = default;

void GraphWindow::refresh() {
    const RunRecord& record = screen_.runRecord();
    const double ratio = devicePixelRatioF();
    // The buffer is replaced only on the first call or when the window's pixel ratio has changed,
    // say from 1 to 2; otherwise the same one is drawn over.
    if (!pixels_ || pixels_->devicePixelRatio() != ratio) {
        pixels_ = std::make_unique<pixels::PixelSurface>(kRunGraphSize, ratio, kRunGraphBackground);
    }
    drawRunGraph(*pixels_, record);
    const QString description = qs(describeRunGraph(record));
    description_->setText(description);
    view_->setAccessibleDescription(description);
    view_->update();

    // A new run starts with its start's row alone; a mark only adds a row, and the end adds one
    // or makes the last mark the end's: the rows before the last stay as they are.
    const std::vector<RunTable::Row> rows = graphPointsOf(record).marks;
    const int count = static_cast<int>(rows.size());
    if (count < table_->rowCount()) table_->setRowCount(0);
    const int kept = table_->rowCount();
    table_->setRowCount(count);
    // With 4 rows shown and 5 marks, kept is 4: the loop rewrites row 3, which the end may have
    // altered, and fills row 4. After the table was emptied it starts at 0.
    for (int row = kept > 0 ? kept - 1 : 0; row < count; ++row) {
        const RunTable::Row& cells = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < kRunTableColumns; ++column) {
            // The table owns its items and deletes the one that a new item replaces.
            table_->setItem(row, column,
                            new QTableWidgetItem(qs(cells[static_cast<std::size_t>(column)])));
        }
    }
}

}  // namespace canvas::qt
