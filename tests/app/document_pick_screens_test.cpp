// The rent-out window's code cell through Qt on the offscreen platform, with the real drop-down editor: a
// stored line whose code is not the first of the pick list keeps every stored value when its editor is
// opened and the focus moves away (another line, another window, the close button), under the edit lock
// without a prompt; an entry chosen in the open list completes the line.
#include <QAbstractItemView>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "app/fixture_program.h"
#include "contracts/change_locks.h"
#include "contracts/document_window.h"
#include "shell/password_prompt.h"
#include "support/exact_rows.h"

namespace {

void StoredLine(const char* code, const char* name, const char* unit, double rent) {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    for (const auto& [field, text] : {std::pair{"M1", code}, {"M2", name}, {"M3", "协议"}, {"M4", unit},
                                      {"M8", "2024-04-01"}, {"M10", "HT'1"}, {"M19", "协议数量"},
                                      {"M20", "HT'1-1"}})
        lines.FieldByName(field)->SetAsString(text);
    lines.FieldByName("M6")->SetAsFloat(rent);
    lines.FieldByName("M9")->SetAsFloat(0);
    lines.FieldByName("M13")->SetAsFloat(0);
    lines.FieldByName("M16")->SetAsFloat(10);
    lines.FieldByName("M17")->SetAsFloat(55);
    lines.FieldByName("M18")->SetAsInteger(1);
    lines.FieldByName("M21")->SetAsInteger(1);
    lines.Post();
}

class DocumentPickScreens : public ::testing::Test {
protected:
    // The rent-out window of HT'1 is modal: `inside` runs once it is up; the window is closed after it
    // unless `inside` closed it. Password prompts are counted and cancelled.
    void InRentOutWindow(const std::function<void()>& inside) {
        QTimer prompts;
        QObject::connect(&prompts, &QTimer::timeout, [&] {
            if (!Form24->Visible()) return;
            ++promptsShown;
            Form24->SetModalResult(mrCancel);
        });
        prompts.start(10);
        QTimer::singleShot(0, [&] {
            inside();
            if (Form18->Visible()) UserInput::Click(Form18->BitBtn4);
        });
        UserInput::Click(Form2->SpeedButton4);
    }
    QTableView* Lines() { return qobject_cast<QTableView*>(program->backend().WidgetOf(Form18->DBGrid2)); }
    void ClickCell(int row, int column) {
        QTableView* view = Lines();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, column)).center());
        QCoreApplication::processEvents();
    }
    QComboBox* Picker() { return Lines()->viewport()->findChild<QComboBox*>(); }
    void StartWithTwoStoredLines() {
        program.emplace([] {
            StoredLine("GG3", "钢管", "米", 0.045); // the code list starts with GG6
            StoredLine("KJ", "扣件", "个", 0.02);
        });
        Form2->Edit1->SetText("HT'1");
        Form2->PanelC();
    }

    std::optional<FixtureProgram> program;
    int promptsShown = 0;
};

TEST_F(DocumentPickScreens, LeavingTheCodeEditorKeepsTheStoredLine) {
    StartWithTwoStoredLines();
    const std::vector<std::string> stored = ExactRows("tavo21.DB");
    Locks->editLock = 1;
    InRentOutWindow([&] {
        ClickCell(0, 0);
        ASSERT_NE(Picker(), nullptr);
        ASSERT_TRUE(Picker()->isVisible());
        ASSERT_EQ(Picker()->currentText(), "GG3");
        ClickCell(1, 2); // another line
        ClickCell(0, 0);
        program->backend().WidgetOf(Form2)->activateWindow(); // another window
        program->backend().WidgetOf(Form2)->setFocus();
        QCoreApplication::processEvents();
        ClickCell(0, 0);
        QTest::mouseClick(program->backend().WidgetOf(Form18->BitBtn4), Qt::LeftButton); // closed
    });
    EXPECT_FALSE(Form18->Visible());
    EXPECT_EQ(ExactRows("tavo21.DB"), stored);
    EXPECT_EQ(promptsShown, 0);

    Locks->editLock = 0;
    InRentOutWindow([&] {
        ClickCell(0, 0);
        QComboBox* picker = Picker();
        ASSERT_NE(picker, nullptr);
        picker->showPopup();
        QCoreApplication::processEvents();
        picker->view()->setCurrentIndex(picker->model()->index(picker->findText("KJ"), 0));
        QTest::keyClick(picker->view(), Qt::Key_Return);
        ClickCell(1, 2);
    });
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    EXPECT_EQ(lines.FieldByName("M1")->AsString(), "KJ");
    EXPECT_EQ(lines.FieldByName("M2")->AsString(), "扣件");
    EXPECT_DOUBLE_EQ(lines.FieldByName("M6")->AsFloat(), 0.01) << "the catalogue's rent of the chosen item";
}

TEST_F(DocumentPickScreens, TheCodeListOpensOnTheLinesCodeAndEnterKeepsIt) {
    StartWithTwoStoredLines();
    const std::vector<std::string> stored = ExactRows("tavo21.DB");
    InRentOutWindow([&] {
        for (const int row : {0, 1}) {
            ClickCell(row, 0);
            QComboBox* picker = Picker();
            ASSERT_NE(picker, nullptr);
            picker->showPopup();
            QCoreApplication::processEvents();
            ASSERT_TRUE(picker->view()->isVisible());
            const QString code = row == 0 ? "GG3" : "KJ";
            EXPECT_EQ(picker->view()->currentIndex().data().toString(), code);
            QTest::keyClick(picker->view(), Qt::Key_Return);
            EXPECT_EQ(picker->currentText(), code);
            ClickCell(1 - row, 2);
        }
    });
    EXPECT_EQ(ExactRows("tavo21.DB"), stored);
}

// A click on the 钢管 line's name narrows the code list to 钢管's codes; the list opened on the 扣件 line,
// whose code it lacks, highlights nothing: Enter or Esc there changes nothing, the window closed after.
TEST_F(DocumentPickScreens, ANarrowedCodeListOnALineItLacksPicksNothing) {
    StartWithTwoStoredLines();
    const std::vector<std::string> stored = ExactRows("tavo21.DB");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
        InRentOutWindow([&] {
            ClickCell(0, 2);
            ClickCell(0, 0);
            ClickCell(1, 0);
            QComboBox* picker = Picker();
            ASSERT_NE(picker, nullptr);
            ASSERT_EQ(picker->findText("KJ"), -1) << "the list holds 钢管's codes only";
            picker->showPopup();
            QCoreApplication::processEvents();
            ASSERT_TRUE(picker->view()->isVisible());
            EXPECT_FALSE(picker->view()->currentIndex().isValid());
            QTest::keyClick(picker->view(), key);
            QCoreApplication::processEvents();
            EXPECT_FALSE(picker->view()->isVisible());
            EXPECT_EQ(picker->currentText(), "KJ");
            ClickCell(0, 2);
        });
        EXPECT_EQ(ExactRows("tavo21.DB"), stored);
    }
}

} // namespace
