/*
 * Lists each table file of the folder in a three-column table (name, state, row count), keeping
 * reports_ index-aligned with the table's rows. refresh rebuilds both from the folder, pick checks
 * one file and adds or updates its row, and repair sends the picked file, or every damaged one,
 * through RepairTableFile and writes each new report back into the same row. showReport is the
 * only code that fills cells, and every cell's tooltip carries the full report text. Dialogs open
 * without blocking and delete themselves when closed.
 */
#include "repair_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// A long check or repair keeps the window still; the user sees why.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Column 0 stretches so long file names take the spare width, and selection is one whole row at a
// time, which matches repair reading only the first selected row.
RepairWindow::RepairWindow(const QString& folder, QWidget* parent) : QWidget(parent), folder_(folder) {
    setWindowTitle("数据表修复工具");
    resize(560, 420);
    auto* place = new QLabel("数据目录：" + QFileInfo(folder).absoluteFilePath(), this);
    files = new QTableWidget(0, 3, this);
    files->setHorizontalHeaderLabels({"数据表文件", "状态", "记录数"});
    files->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    files->verticalHeader()->hide();
    files->setSelectionBehavior(QAbstractItemView::SelectRows);
    files->setSelectionMode(QAbstractItemView::SingleSelection);
    files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    openButton = new QPushButton("打开", this);
    repairButton = new QPushButton("修复", this);
    result = new QLabel(this);
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton);
    buttons->addWidget(repairButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(place);
    layout->addWidget(files);
    layout->addLayout(buttons);
    layout->addWidget(result);

    connect(openButton, &QPushButton::clicked, this, [this] { openFile(); });
    connect(repairButton, &QPushButton::clicked, this, [this] { repair(); });
}

// Comparing through QFileInfo lets two spellings of one path find the same row; -1 tells pick to
// add a new row.
int RepairWindow::rowOf(const QString& path) const {
    for (size_t i = 0; i < reports_.size(); ++i)
        if (QFileInfo(q(reports_[i].path)) == QFileInfo(path)) return static_cast<int>(i);
    return -1;
}

// An unrepairable file from which no rows were read shows an empty count rather than 0; an
// unrepairable file with 12 rows still shows 12.
void RepairWindow::showReport(int row) {
    const FileReport& r = reports_[row];
    const bool counted = r.state != FileState::Unrepairable || r.rows > 0;
    const QStringList cells{QFileInfo(q(r.path)).fileName(), q(StateText(r.state)),
                            counted ? QString::number(r.rows) : QString()};
    for (int column = 0; column < 3; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        if (column == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(q(ReportText(r)));
        files->setItem(row, column, item);
    }
}

void RepairWindow::refresh() {
    BusyCursor busy;
    reports_.clear();
    files->setRowCount(0);
    int firstDamaged = -1;
    for (const std::string& path : TableFilesIn(folder_.toStdString())) {
        reports_.push_back(CheckTableFile(path));
        files->insertRow(files->rowCount());
        showReport(files->rowCount() - 1);
        // The table row index equals the reports_ index because each report is pushed just before
        // its row is inserted.
        if (firstDamaged < 0 && reports_.back().state != FileState::Good)
            firstDamaged = files->rowCount() - 1;
    }
    if (firstDamaged >= 0) files->selectRow(firstDamaged);
    const auto count = [this](auto pick) { return std::count_if(reports_.begin(), reports_.end(), pick); };
    const auto waiting = count([](const FileReport& r) { return r.state == FileState::AwaitsStart; });
    // AwaitsStart is also not Good, so it is subtracted to appear only in the waiting line: with 5
    // files, 1 good and 1 waiting, damaged is 3.
    const auto damaged = count([](const FileReport& r) { return r.state != FileState::Good; }) - waiting;
    QStringList lines;
    if (damaged) lines << QString("发现 %1 个损坏的数据表文件，请选中后点击“修复”。").arg(damaged);
    if (waiting) lines << QString("有 %1 个数据表文件上次的操作没有完成，请先启动一次本程序。").arg(waiting);
    // Reached only when nothing is damaged or waiting; an empty folder reports 0 files, all
    // intact.
    if (lines.isEmpty()) lines << QString("共检查 %1 个数据表文件，全部完好。").arg(reports_.size());
    result->setText(lines.join("\n"));
}

void RepairWindow::pick(const QString& path) {
    BusyCursor busy;
    int row = rowOf(path);
    if (row < 0) {
        row = files->rowCount();
        // The empty placeholder keeps reports_ aligned with the new table row until the check
        // fills index row.
        reports_.emplace_back();
        files->insertRow(row);
    }
    reports_[row] = CheckTableFile(path.toStdString());
    showReport(row);
    files->selectRow(row);
    result->setText(q(ReportText(reports_[row])));
}

void RepairWindow::openFile() {
    auto* dialog =
        new QFileDialog(this, "打开数据表文件", folder_, "数据表文件 (*.db *.DB *.dt *.DT);;所有文件 (*)");
    // open() returns at once instead of running its own loop; the file is checked only when
    // fileSelected fires.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { pick(path); });
    dialog->open();
}

void RepairWindow::repair() {
    std::vector<int> rows;
    const auto picked = files->selectionModel()->selectedRows();
    // With no selection, only Damaged files are repaired, leaving AwaitsStart and Unrepairable
    // ones alone; a picked file goes through whatever its state, and RepairTableFile returns its
    // check unchanged when it is not damaged.
    if (!picked.isEmpty())
        rows.push_back(picked.front().row());
    else
        for (size_t i = 0; i < reports_.size(); ++i)
            if (reports_[i].state == FileState::Damaged) rows.push_back(static_cast<int>(i));
    QStringList lines;
    {
        // The inner scope restores the cursor before the result box opens.
        BusyCursor busy;
        for (int row : rows) {
            reports_[row] = RepairTableFile(reports_[row].path);
            showReport(row);
            lines << q(ReportText(reports_[row]));
        }
    }
    // Reached only when nothing is selected and no file is Damaged.
    if (lines.isEmpty()) lines << "没有需要修复的数据表文件。";
    result->setText(lines.join("\n"));
    auto* box =
        new QMessageBox(QMessageBox::Information, "修复结果", lines.join("\n"), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
