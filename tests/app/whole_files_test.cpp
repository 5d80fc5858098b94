// Every file the program writes for the user at a chosen path, written while the disk is full (a file-size
// limit in force, its signal ignored as on a full disk): the user is told in Chinese which file could not be
// written, a file there before stays byte for byte, and nothing cut or temporary is left beside it.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/qt_shots.h"
#include "billing/bill_window.h"
#include "contracts/document_window.h"
#include "contracts/note_printing.h"
#include "contracts/shared_line_tables.h"
#include "platform/db/table.h"
#include "platform/vcl/printer_error.h"
#include "settlement/holiday_window.h"
#include "settlement/statement_tables.h"
#include "shell/backup_window.h"
#include "shell/creation_order.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"
#include "stock/sales_window.h"
#include "stock/stock_window.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// Answers every message box while it lives, as a user who wants the file written: 是 where the box asks,
// else 确定. The texts in the order shown.
class BoxAnswers {
public:
    // Polls every 5 ms for the active modal widget; when that is a QMessageBox, its text is
    // recorded and it is answered with Yes if it has one, else Ok, else accept().
    BoxAnswers() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The answered property marks a box once, so a box that is still active on a later
            // tick, before the click has closed it, is neither recorded nor clicked twice.
            if (!box || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            texts.push_back(box->text().toStdString());
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (yes)
                yes->click();
            else if (ok)
                ok->click();
            else
                box->accept();
        });
        poll_.start(5);
    }
    std::vector<std::string> texts;

private:
    QTimer poll_;
};

// Reads the whole file in binary, so the earlier contents can be compared byte for byte.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sorted so the comparison with the expected list does not depend on the order the directory lists
// its entries.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Adds one posted row with the quantity 1234.5 in the given field: M17 for rent-out lines and M5
// for return lines, as SetUp passes them.
void AddLine(TTable& lines, const char* quantityField) {
    lines.Append();
    lines.FieldByName("M1")->SetAsString("GG");
    lines.FieldByName("M2")->SetAsString("钢管");
    lines.FieldByName("M3")->SetAsString("Φ48*3.5");
    lines.FieldByName("M4")->SetAsString("米");
    lines.FieldByName("M6")->SetAsString("0.012");
    lines.FieldByName("M8")->SetAsString("2026-03-05");
    lines.FieldByName(quantityField)->SetAsString("1234.5");
    lines.Post();
}

class WholeFilesTest : public ::testing::Test {
protected:
    // The program folder is set before the windows are created; each test then starts with one
    // rent-out and one return line.
    void SetUp() override {
        SetProgramFolder(folder.Path());
        CreateSplash();
        CreateWindows();
        Form16->Edit1->SetText("华达租赁");
        AddLine(LineTables->RentOutLines(), "M17");
        AddLine(LineTables->ReturnLines(), "M5");
    }
    void TearDown() override { SetProgramFolder(""); }

    // Runs the command with the disk full; the messages it showed (a failed print's included).
    std::vector<std::string> RunFull(const std::function<void()>& command) {
        BoxAnswers answers;
        {
            // The 512-byte limit holds only inside this block and is lifted before the texts are
            // returned; answers outlives it so that boxes shown during the command are recorded.
            FileSizeLimit full(512);
            try {
                command();
            } catch (const EPrinter& error) {
                answers.texts.push_back(error.what());
            }
        }
        return answers.texts;
    }

    // The backup's archive run, with the program's own archiver, until its message came.
    void Backup(const std::string& archive, BoxAnswers& answers) {
        // Menu mode with RadioButton1 checked and the archive path in Edit1, then Button1 starts
        // the run; the loop below processes events in 10 ms slices until a message is recorded or
        // 60 s pass.
        Form20->ShowMenuMode();
        Form20->RadioButton1->SetChecked(true);
        Form20->Edit1->SetText(archive);
        Form20->Button1Click(nullptr);
        QElapsedTimer waited; // a generous bound, not a speed check
        waited.start();
        while (answers.texts.empty() && waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
    }

    ScreensApp qt;
    ScreensFolder folder;
    QtBackend backend;
    TApplication application;
};

std::string CannotWrite(const fs::path& file) {
    return "无法写入文件“" + file.string() + "”，请确认文件没有被其它程序打开，且文件夹可以写入。";
}

std::string CannotPrint(const fs::path& file) {
    return "无法写入文件“" + file.string() + "”，请重新打印并另选保存位置！";
}

TEST_F(WholeFilesTest, AFileWrittenToAFullDiskLeavesTheEarlierOneAsItWas) {
    const fs::path programFolder = folder.Path();
    // The archiver is copied into com/ in the program folder and made executable (0755) so that
    // the backup can run it.
    fs::create_directories(programFolder / "com");
    fs::copy_file(fs::path(TAVO_SOURCE_DIR) / "assets/com/compr", programFolder / "com/compr");
    chmod((programFolder / "com/compr").c_str(), 0755);
    std::ofstream(programFolder / "wetcn.db") << "marker";

    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path& file)> command;
        std::function<std::string(const fs::path& file)> message;
    };
    // Makes a command that answers the save dialog with the given file and then presses BitBtn3 on
    // the document window.
    const auto sheetOf = [this](TDocumentWindow* window) {
        return [this, window](const fs::path& file) {
            AnswerPdfFile(backend, file.string());
            window->BitBtn3Click(nullptr);
        };
    };
    // Makes a command that prints the return note to the chosen PDF. From the preview, a
    // zero-delay timer finds the 打印 action in the modal preview and triggers it; the test fails if
    // there is none.
    const auto print = [this](bool fromPreview) {
        return [this, fromPreview](const fs::path& file) {
            ChoosePdf(backend, file.string());
            NotePrintSource source;
            source.caption = "退租单";
            source.documentNumber = "HT2026001-2";
            if (fromPreview) {
                QTimer::singleShot(0, [] {
                    auto* preview = QApplication::activeModalWidget();
                    ASSERT_NE(preview, nullptr);
                    for (QAction* action : preview->findChildren<QAction*>())
                        if (action->text() == QString::fromUtf8("打印")) return action->trigger();
                    ADD_FAILURE() << "no 打印 in the preview";
                });
                PreviewReturnNote(source);
            } else {
                PrintReturnNote(source);
            }
        };
    };
    Form44->BitBtn1Click(nullptr); // the stock summary its sheet lists
    Form27->Button3Click(nullptr); // 全部: the contracts the statistics list
    // The bill of one row, as a cumulative settlement leaves it.
    StatementRow billRow;
    // The comma operator sets all five fields in one statement; these values give the bill its
    // single row.
    billRow.m2 = "钢管", billRow.m18 = "出租", billRow.m5 = 40, billRow.m7 = 100, billRow.m16 = 61;
    Form11->billAlgorithm = SettlementAlgorithm::Cumulative;
    WriteStatement(*Form11->Query1, *Form11->Table1, {billRow}, kCumulativeStatementSql);
    // A window's export command, the file chosen in its save dialog.
    const auto exportBy = [this](auto* window, void (std::remove_pointer_t<decltype(window)>::*command)(TObject*)) {
        return [this, window, command](const fs::path& file) {
            AnswerPdfFile(backend, file.string());
            (window->*command)(nullptr);
        };
    };
    const Case cases[] = {
        {"结算帐单 生成Excel2", "帐单.xls", exportBy(Form11, &TForm11::BitBtn3Click), CannotWrite},
        {"结算帐单 生成Excel1", "帐单.xlsx", exportBy(Form11, &TForm11::BitBtn7Click), CannotWrite},
        {"出租单 生成EXCEL", "出租单.xls", sheetOf(Form18), CannotWrite},
        {"退租单 生成EXCEL", "退租单.xls", sheetOf(Form19), CannotWrite},
        {"销售单据 生成EXCEL", "销售单.xlsx",
         [this](const fs::path& file) {
             Form5->Show();
             AnswerPdfFile(backend, file.string());
             Form5->BitBtn5Click(nullptr);
             Form5->Hide();
         },
         CannotWrite},
        {"报表统计 导出", "统计.xls", exportBy(Form27, &TForm27::BitBtn7Click), CannotWrite},
        {"假期退款单 生成EXCEL", "假期.xls", exportBy(Form14, &TForm14::BitBtn3Click), CannotWrite},
        {"库存汇总 生成EXCEL", "库存.xls", exportBy(Form44, &TForm44::BitBtn6Click), CannotWrite},
        {"打印到文件", "退租单.pdf", print(false), CannotPrint},
        {"打印预览的打印", "退租单.pdf", print(true), CannotPrint},
    };
    // Each case gets its own folder out/<case name> holding one earlier file; the last message
    // shown must name that file, and the file must keep its bytes and stay alone in the folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = programFolder / "out" / c.name;
        fs::create_directories(out);
        const fs::path file = out / c.file;
        std::ofstream(file, std::ios::binary) << "earlier file " << c.name;
        const std::string before = Bytes(file);
        EXPECT_EQ(RunFull([&] { c.command(file); }).back(), c.message(file));
        EXPECT_EQ(Bytes(file), before);
        EXPECT_EQ(Names(out), std::vector<std::string>{c.file});
    }

    // The backup is checked on its own, because its message comes from a run that Backup waits
    // for, not from a single call.
    SCOPED_TRACE("数据备份");
    const fs::path backups = programFolder / "备份";
    fs::create_directories(backups);
    std::ofstream(backups / "tavo.de", std::ios::binary) << "earlier archive";
    BoxAnswers answers;
    {
        // The limit is lifted when the block ends, before the checks below read the folder.
        FileSizeLimit full(512);
        Backup((backups / "tavo.de").string(), answers);
    }
    ASSERT_FALSE(answers.texts.empty());
    // rfind with position 0 succeeds only at the start, so this checks that the last message
    // begins with 数据备份失败！.
    EXPECT_EQ(answers.texts.back().rfind("数据备份失败！", 0), 0u) << answers.texts.back();
    EXPECT_EQ(Bytes(backups / "tavo.de"), "earlier archive");
    EXPECT_EQ(Names(backups), std::vector<std::string>{"tavo.de"});
}

} // namespace
