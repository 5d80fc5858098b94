// 打印机设置 as a person uses it: the system's printers and "打印到文件(PDF)" with its file, 确定 keeping the
// choice and 取消 leaving it, no page range to choose.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>

#include "platform/qt/qt_fixture.h"
#include "support/temp_data_dir.h"

namespace {

class PrinterSetup : public QtTest {};

TEST_F(PrinterSetup, OffersPrintToFileAndKeepsTheChoiceOnOk) {
    TempDataDir folder;
    const QString file = QString::fromStdString(folder.File("账单.pdf"));
    // Both rounds pick print-to-file and enter the file; only the closing button differs. Cancel
    // comes first, so no earlier choice is there to keep.
    for (QDialogButtonBox::StandardButton answer : {QDialogButtonBox::Cancel, QDialogButtonBox::Ok}) {
        QStringList printers;
        // Starts true, so the check below fails if the dialog handler never ran.
        bool pageRange = true;
        // This is queued before PrinterSetup because the dialog runs its own modal loop, and the
        // handler acts from inside that loop.
        Soon([&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* list = dialog->findChild<QComboBox*>("printers");
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->count(); ++i)
                printers << list->itemText(i);
            list->setCurrentIndex(list->findText(QString::fromUtf8("打印到文件(PDF)")));
            dialog->findChild<QLineEdit*>("filename")->setText(file);
            pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("确定"));
            buttons->button(answer)->click();
        });
        const bool ok = GetBackend().PrinterSetup();
        EXPECT_EQ(ok, answer == QDialogButtonBox::Ok);
        EXPECT_TRUE(printers.contains(QString::fromUtf8("打印到文件(PDF)"))) << printers.join(", ").toStdString();
        EXPECT_FALSE(pageRange);
        // Ok stores the PDF file in the backend's choice, while Cancel leaves it empty.
        EXPECT_EQ(QtBackend::Current()->Choice().pdfFile, ok ? file : QString());
    }
}

} // namespace
