// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/series_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include "canvas/qt/look.h"
#include "canvas/qt/pixel_view.h"
#include "canvas/qt/worksheet_print.h"
#include "lesson/run_series.h"
#include "lesson/run_table.h"

namespace canvas::qt {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The table's height under the graph, device-independent pixels: about six runs.
constexpr int kTableHeight = 200;

}  // namespace

// Keeps `screen` by reference, so the screen must outlive the window. With no parent widget and
// Qt::Window it is a top-level window that no other widget deletes. The widgets are created empty,
// and refresh() at the end fills them.
SeriesWindow::SeriesWindow(const SimulationScreen& screen)
    : QWidget(nullptr, Qt::Window), screen_(screen) {
    setObjectName(QStringLiteral("Series"));
    setWindowTitle(qs(seriesGraphTitle(screen.caption())));
    setWindowIcon(programIcon());

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("SeriesNote"));
    note_->setWordWrap(true);
    description_ = new QLabel(this);
    description_->setWordWrap(true);

    across_ = new QComboBox(this);
    across_->setObjectName(QStringLiteral("SeriesAcross"));
    across_->setAccessibleName(QString::fromUtf8(kSeriesAcrossLabel) +
                               QStringLiteral(" un valor del ajuste"));
    up_ = new QComboBox(this);
    up_->setObjectName(QStringLiteral("SeriesUp"));
    up_->setAccessibleName(QString::fromUtf8(kSeriesUpLabel) + QStringLiteral(" un resultado"));
    // The mnemonic on the axis' own word: Alt+H, Alt+V.
    const auto withMnemonic = [](const char* label) {
        // The ampersand goes right after the first space, so "ab cd" becomes "ab &cd". For a label
        // without a space indexOf() gives -1, and the insertion falls at 0, before the first
        // letter.
        QString text = QString::fromUtf8(label);
        return text.insert(text.indexOf(QLatin1Char(' ')) + 1, QLatin1Char('&'));
    };
    auto* acrossLabel = new QLabel(withMnemonic(kSeriesAcrossLabel), this);
    // The buddy is what makes the label's mnemonic work: Alt with the letter moves the focus to
    // the combo box.
    acrossLabel->setBuddy(across_);
    auto* upLabel = new QLabel(withMnemonic(kSeriesUpLabel), this);
    upLabel->setBuddy(up_);
    // A new choice goes straight to redraw(), since refresh() would return early while the series'
    // version and the pixel ratio are unchanged.
    connect(across_, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(up_, &QComboBox::currentIndexChanged, this, [this] { redraw(); });

    // The view asks for the surface through this function instead of holding it, because redraw()
    // replaces the surface when the pixel ratio changes. pixels_ is null until the first redraw(),
    // so the refresh() below has to come before the view paints.
    view_ = new PixelView(kSeriesGraphSize, [this]() -> const pixels::PixelSurface& { return pixels(); },
                          this);
    view_->setObjectName(QStringLiteral("SeriesPicture"));
    view_->setAccessibleName(windowTitle());
    table_ = new QTableWidget(0, 0, this);
    table_->setObjectName(QStringLiteral("SeriesTable"));
    table_->setAccessibleName(QStringLiteral("Corridas de la serie"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // As wide as the graph above it; rows and columns beyond this size are reached by scrolling
    // inside the table.
    table_->setFixedSize(kSeriesGraphSize.width, kTableHeight);

    auto* choices = new QHBoxLayout;
    choices->addWidget(upLabel);
    choices->addWidget(up_);
    choices->addSpacing(16);
    choices->addWidget(acrossLabel);
    choices->addWidget(across_);
    choices->addStretch();
    print_ = new QPushButton(QStringLiteral("&") + QString::fromUtf8(kSeriesPrintLabel), this);
    print_->setObjectName(QStringLiteral("SeriesPrint"));
    // axes() is read at the click, so the sheet takes the columns chosen at that moment.
    connect(print_, &QPushButton::clicked, this,
            [this] { printSeriesWithDialog(*this, screen_.series(), axes()); });
    choices->addWidget(print_);

    auto* layout = new QGridLayout(this);
    layout->addWidget(note_, 0, 0);
    layout->addLayout(choices, 1, 0);
    layout->addWidget(view_, 2, 0);
    layout->addWidget(description_, 3, 0);
    layout->addWidget(table_, 4, 0);
    // The window keeps to the layout's size hint: it follows its contents, and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    refresh();
}

SeriesWindow::~SeriesWindow() = default;

// Each item carries its column's index in the series, because a box lists a selection of the
// columns and its own positions differ: with setting columns 0 and 3, the second item is position
// 1 but stands for column 3. A box without a current item leaves the default in `wanted`, and
// seriesAxesOf() settles the result against the series as it stands.
SeriesAxes SeriesWindow::axes() const {
    SeriesAxes wanted;
    if (across_->currentIndex() >= 0) wanted.x = across_->currentData().toULongLong();
    if (up_->currentIndex() >= 0) wanted.y = up_->currentData().toULongLong();
    return seriesAxesOf(screen_.series(), wanted);
}

// Equal columns leave the boxes untouched, which keeps the user's choice when just the rows have
// changed. Otherwise both boxes start again at their first item. The signals are blocked
// meanwhile, so the caller must redraw afterwards, as refresh() does.
void SeriesWindow::fillChoices() {
    const RunSeries& series = screen_.series();
    if (series.columns() == choicesFor_) return;
    choicesFor_ = series.columns();
    // Filled anew without drawing on each item; the drawing follows once.
    const QSignalBlocker quietAcross(across_);
    const QSignalBlocker quietUp(up_);
    // Clearing a box and adding its first item both change the current index; unblocked, each
    // would draw a graph from half-filled boxes.
    across_->clear();
    up_->clear();
    for (const std::size_t i : seriesSettingColumns(series)) {
        across_->addItem(qs(series.columns()[i].head), QVariant::fromValue<qulonglong>(i));
    }
    for (const std::size_t i : seriesOutcomeColumns(series)) {
        up_->addItem(qs(series.columns()[i].head), QVariant::fromValue<qulonglong>(i));
    }
}

void SeriesWindow::refresh() {
    const RunSeries& series = screen_.series();
    // The run observer calls at every mark too; only a row added or the series emptied or read
    // back changes what the window shows, or a new pixel ratio how.
    const bool sameRatio = pixels_ && pixels_->devicePixelRatio() == devicePixelRatioF();
    // The first call gets past this test because pixels_ is still null, which makes sameRatio
    // false.
    if (series.version() == shownVersion_ && sameRatio) return;
    shownVersion_ = series.version();
    // Before redraw(), which reads the axes from these boxes.
    fillChoices();
    print_->setEnabled(!series.empty());
    note_->setText(qs(seriesNote(series)));
    const std::vector<RunTable::Row> rows = shownSeriesRows(series);
    // Drops the cells and the headers but keeps the table's dimensions, so both counts are set
    // again below. The column count comes before the header labels, which apply just to columns
    // that exist.
    table_->clear();
    table_->setColumnCount(static_cast<int>(series.columns().size()));
    QStringList heads;
    // On two lines, the unit under the name or else the last word, so that the columns stay
    // about as narrow as their numbers.
    for (const SeriesColumn& column : series.columns()) {
        QString head = qs(column.head);
        // The search finds the space before the bracket, and that space becomes the line break: in
        // "Masa (kg)" it is at 4, giving "Masa" over "(kg)". Without a unit the last space is
        // taken. A head of one word gives -1 and stays on one line.
        const qsizetype unit = head.lastIndexOf(QStringLiteral(" ("));
        const qsizetype cut = unit >= 0 ? unit : head.lastIndexOf(QLatin1Char(' '));
        if (cut > 0) head[cut] = QLatin1Char('\n');
        heads << head;
    }
    table_->setHorizontalHeaderLabels(heads);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            auto* item = new QTableWidgetItem(qs(rows[row][column]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes it when it is next cleared.
            table_->setItem(static_cast<int>(row), static_cast<int>(column), item);
        }
    }
    if (!rows.empty()) table_->scrollToBottom();
    redraw();
}

// Brings the graph, its description and the view up to date with the boxes' choice. Called by
// refresh() and by either box.
void SeriesWindow::redraw() {
    const double ratio = devicePixelRatioF();
    // The surface is reused while the ratio stays the same. A new ratio replaces it, and a
    // reference got earlier from pixels() is then no longer valid.
    if (!pixels_ || pixels_->devicePixelRatio() != ratio) {
        pixels_ =
            std::make_unique<pixels::PixelSurface>(kSeriesGraphSize, ratio, kSeriesGraphBackground);
    }
    // Worked out once, so that the graph and its description speak of the same columns.
    const SeriesAxes shown = axes();
    drawSeriesGraph(*pixels_, screen_.series(), shown);
    const QString description = qs(describeSeriesGraph(screen_.series(), shown));
    description_->setText(description);
    view_->setAccessibleDescription(description);
    view_->update();
}

}  // namespace canvas::qt
