// The repair tool's window: the table files of the data directory with their state and rows, 打开 to pick
// a file, 修复 to rebuild the picked file (or every damaged one), and the result in plain words.
#pragma once

#include <QWidget>

#include <vector>

#include "table_check.h"

class QLabel;
class QPushButton;
class QTableWidget;

class RepairWindow : public QWidget {
public:
    explicit RepairWindow(const QString& folder, QWidget* parent = nullptr);

    // Checks every table file of the folder and lists it; the first damaged one is picked.
    void refresh();
    // Lists the file (when it is not listed yet), checks it and picks it.
    void pick(const QString& path);
    // 修复: the picked file, or every damaged one when none is picked. Shows the result.
    void repair();
    int exitStatus() const { return ExitStatus(reports_); }

    QTableWidget* files = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* repairButton = nullptr;
    QLabel* result = nullptr;

private:
    void openFile();
    void showReport(int row);
    int rowOf(const QString& path) const;

    QString folder_;
    std::vector<FileReport> reports_;
};
