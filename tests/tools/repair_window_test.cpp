// The repair tool's window on the offscreen platform: it lists the table files with their state, picks
// the damaged one, and repairs a file picked with 打开.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "repair_window.h"
#include "support/temp_data_dir.h"
#include "table_fixture.h"

using namespace fixture;

namespace {

// Builds one QApplication on first call and keeps it for the whole run; argc and argv are static
// because QApplication keeps references to them.
QApplication& application() {
    static int argc = 1;
    static char name[] = "repair_window_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

QString cell(const RepairWindow& w, int row, int column) {
    return w.files->item(row, column)->text();
}

// Polls up to 50 times, 20 ms apart (about one second), processing events each time, and returns
// the first visible child of type T or nullptr; dialogs opened by a click only appear after the
// event loop runs.
template <typename T> T* waitFor(QWidget& parent) {
    for (int i = 0; i < 50; ++i) {
        QApplication::processEvents();
        if (auto* found = parent.findChild<T*>(); found && found->isVisible()) return found;
        QTest::qWait(20);
    }
    return nullptr;
}

} // namespace

TEST(RepairWindow, ListsTheFilesAndRepairsOnePickedWithOpen) {
    application();
    TempDataDir dir;
    makeLines(dir.File("tavo21.DB"), 400);
    CreateTable(ContractTableDef(), dir.File("tavo3.DB"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("tavo3.DB").c_str(), &db), SQLITE_OK);
    // A recursive CTE inserts 30 rows, HT1 to HT30, which the window must report as the row count
    // of the intact file.
    sqlite3_exec(db,
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                 "INSERT INTO tavo3(M1) SELECT 'HT' || i FROM n",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Overwrites all of page 1, header included, so the window must find the page size itself; the
    // expected message names 4096.
    garble(dir.File("tavo21.DB"), 1, 0, 4096);
    // A plain text file in the folder; the row count of 2 shows it is not listed.
    std::ofstream(dir.File("vsxut.db")) << "[settings]\n";

    RepairWindow window(QString::fromStdString(dir.Path()));
    window.show();
    window.refresh();
    ASSERT_EQ(window.files->rowCount(), 2);
    EXPECT_EQ(cell(window, 0, 0), "tavo21.DB");
    EXPECT_EQ(cell(window, 0, 1), "损坏");
    EXPECT_EQ(cell(window, 0, 2), "400");
    EXPECT_EQ(cell(window, 1, 0), "tavo3.DB");
    EXPECT_EQ(cell(window, 1, 1), "完好");
    EXPECT_EQ(cell(window, 1, 2), "30");
    EXPECT_EQ(window.files->currentRow(), 0) << "the damaged file is picked";

    // Clears the selection so that the one checked afterwards can only come from the file picked
    // in the dialog.
    window.files->clearSelection();
    QTest::mouseClick(window.openButton, Qt::LeftButton);
    auto* dialog = waitFor<QFileDialog>(window);
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("tavo21.DB");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(window.files->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(window.files->currentRow(), 0);

    QTest::mouseClick(window.repairButton, Qt::LeftButton);
    EXPECT_EQ(cell(window, 0, 1), "已修复");
    EXPECT_EQ(cell(window, 0, 2), "400");
    EXPECT_EQ(cell(window, 1, 1), "完好");
    auto* box = waitFor<QMessageBox>(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(
        box->text(),
        "tavo21.DB：已修复，恢复 400 行（共发现 400 行）。文件头中的页大小无法读取，按实际的 4096 读取；"
        "损坏的原文件保存为 tavo21.DB.damaged。");
    EXPECT_EQ(window.result->text(), box->text());
    box->accept();
    // lineIds turns any row that does not match its number into -1, so this checks that 400 rows
    // were read back.
    EXPECT_EQ(lineIds(dir.File("tavo21.DB")).size(), 400u);
    EXPECT_TRUE(fs::exists(dir.File("tavo21.DB.damaged")));
    EXPECT_EQ(window.exitStatus(), 0);
}
