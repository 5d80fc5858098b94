// Qt's own dialogs speak Chinese: the file dialog's labels, buttons, column headings, entry kinds and dates.
#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "platform/qt/qt_fixture.h"
#include "support/temp_data_dir.h"

namespace {

class ChineseDialogs : public QtTest {};

// A shown text with no English word: mnemonics ("(&S)", "&") and the user's own names aside.
bool Chinese(QString text) {
    // Mnemonic marks are stripped first so that a caption such as "保存(&S)" counts as Chinese: the
    // whole "(&S)" goes, then any lone '&' left elsewhere.
    text.remove(QRegularExpression("\\(&[A-Za-z]\\)")).remove('&');
    // Only a run of two or more Latin letters counts as English, so a lone letter passes while
    // "OK" or "Save" fails.
    return !text.contains(QRegularExpression("[A-Za-z]{2,}"));
}

TEST_F(ChineseDialogs, TheFileDialogNamesItsPartsEntriesAndDatesInChinese) {
    TempDataDir dir;
    std::filesystem::create_directory(dir.File("资料"));
    std::ofstream(dir.File("账单.xls")) << "sheet";
    TSaveDialog save(nullptr);
    save.Filter = "Excel文件|*.xls";
    save.InitialDir = dir.Path();
    QStringList english;
    QString folderKind, folderDate;
    // The callback looks up the dialog as the active modal widget, so it must run while Execute
    // below is showing it; it ends the dialog with reject, which is why Execute returns false.
    Soon([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible() && !Chinese(label->text())) english << label->text();
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible() && (!Chinese(button->text()) || !Chinese(button->toolTip())))
                english << button->text() + "/" + button->toolTip();
        auto* view = dialog->findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* files = view->model();
        // The first four columns of the file list (name, size, kind, date) are the headings
        // checked; only one heading per column is read.
        for (int column = 0; column < 4; ++column) {
            const QString heading = files->headerData(column, Qt::Horizontal).toString();
            if (!Chinese(heading)) english << heading;
        }
        const auto folderRow = [&] {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < files->rowCount(root); ++row)
                if (files->index(row, 0, root).data().toString() == QString::fromUtf8("资料")) return row;
            return -1;
        };
        // The folder listing can arrive after the dialog shows, so the row is waited for up to
        // five seconds; if it never comes, folderKind and folderDate stay empty and the checks
        // after Execute fail.
        if (QTest::qWaitFor([&] { return folderRow() >= 0; }, 5000)) {
            const int row = folderRow();
            folderKind = files->index(row, 2, view->rootIndex()).data().toString();
            folderDate = files->index(row, 3, view->rootIndex()).data().toString();
        }
        dialog->reject();
    });
    EXPECT_FALSE(save.Execute());
    EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
    EXPECT_EQ(folderKind, QString::fromUtf8("文件夹"));
    const QDateTime changed = QFileInfo(QString::fromStdString(dir.File("资料"))).lastModified();
    // The date column must match the folder's own modification time written in the short date
    // format of the China Chinese locale.
    EXPECT_EQ(folderDate, QLocale(QLocale::Chinese, QLocale::China).toString(changed, QLocale::ShortFormat));
}

} // namespace
