// Modal windows, a modeless window opened from a modal one, and message boxes answered by a person.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/qt/qt_fixture.h"
#include "platform/vcl/timers.h"
#include "support/temp_data_dir.h"

namespace {
class Dialog : public TForm {
public:
    explicit Dialog(TComponent* owner) : TForm(owner) {
        SetBounds(100, 100, 300, 160);
        SetBorderStyle(bsDialog);
        Edit1 = new TEdit(this);
        Edit1->SetParent(this);
        Edit1->SetBounds(10, 10, 120, 22);
        OkButton = new TButton(this);
        OkButton->SetParent(this);
        OkButton->SetBounds(10, 50, 75, 25);
        OkButton->SetCaption("确定");
        OkButton->ModalResult = mrOk;
        OpenButton = new TButton(this);
        OpenButton->SetParent(this);
        OpenButton->SetBounds(100, 50, 75, 25);
        OpenButton->SetCaption("其他费用");
    }
    TEdit* Edit1;
    TButton* OkButton;
    TButton* OpenButton;
};

Dialog* Form1 = nullptr; // the main window
Dialog* Form2 = nullptr; // shown modally
Dialog* Form3 = nullptr; // modeless, opened from the modal one

class Windows : public QtTest {
protected:
    void SetUp() override {
        QtTest::SetUp();
        Application->Title = "租赁核算";
        for (Dialog** form : {&Form1, &Form2, &Form3})
            Application->CreateForm(*form);
        Form1->Name = "Form1", Form2->Name = "Form2", Form3->Name = "Form3";
        Form2->OpenButton->OnClick = [](TObject*) { Form3->Show(); };
        Form1->Show();
        Pump();
    }

    // Ends the modal showing of Form2 should the test's actions fail to.
    void SafetyNet() {
        net_.setSingleShot(true);
        QObject::connect(&net_, &QTimer::timeout, [] { Form2->SetModalResult(mrAbort); });
        net_.start(5000);
    }

    // The message box on screen now: its buttons' texts, then a click on the one with `answer`.
    static void Answer(QStringList* seen, const QString& answer) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen->append(box->windowTitle() + "|" + box->text());
        QList<QAbstractButton*> buttons = box->buttons(); // from left to right
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton* button : buttons)
            seen->append(button->text());
        for (QAbstractButton* button : buttons)
            if (button->text() == answer) QTest::mouseClick(button, Qt::LeftButton);
    }

private:
    QTimer net_;
};
} // namespace

TEST_F(Windows, AModalWindowReturnsItsModalResult) {
    SafetyNet();
    Soon([this] {
        EXPECT_TRUE(WidgetOf(Form2)->isVisible());
        EXPECT_TRUE(Form1->DisabledByModal());
        QTest::mouseClick(WidgetOf(Form2->OkButton), Qt::LeftButton);
    });
    EXPECT_EQ(Form2->ShowModal(), mrOk);
    EXPECT_FALSE(WidgetOf(Form2)->isVisible());
    EXPECT_FALSE(Form1->DisabledByModal());
}

TEST_F(Windows, AModelessWindowOpenedFromAModalOneTakesInput) {
    SafetyNet();
    Soon([this] {
        QTest::mouseClick(WidgetOf(Form2->OpenButton), Qt::LeftButton);
        Pump();
        ASSERT_TRUE(WidgetOf(Form3)->isVisible());
        QTest::mouseClick(WidgetOf(Form3->Edit1), Qt::LeftButton);
        QTest::keyClicks(WidgetOf(Form3->Edit1), "25.5");
        // The main window is disabled by the modal one: its edit takes nothing.
        QTest::keyClicks(WidgetOf(Form1->Edit1), "9");
        QTest::mouseClick(WidgetOf(Form2->OkButton), Qt::LeftButton);
    });
    EXPECT_EQ(Form2->ShowModal(), mrOk);
    EXPECT_EQ(Form3->Edit1->Text(), "25.5");
    EXPECT_EQ(WidgetOf<QLineEdit>(Form3->Edit1)->text(), "25.5");
    EXPECT_EQ(Form1->Edit1->Text(), "");
    EXPECT_TRUE(Form3->Visible());
}

TEST_F(Windows, AMessageBoxAnswerComesBack) {
    QStringList seen;
    Soon([&] { Answer(&seen, "否"); });
    EXPECT_EQ(Application->MessageBox("是否进行数据库备份？", "提示信息", MB_YESNOCANCEL | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(seen, (QStringList{"提示信息|是否进行数据库备份？", "是", "否", "取消"}));

    seen.clear();
    Soon([&] { Answer(&seen, "确定"); });
    EXPECT_EQ(Application->MessageBox("库中无此合同号！", "提示信息", MB_OKCANCEL), IDOK);
    EXPECT_EQ(seen, (QStringList{"提示信息|库中无此合同号！", "确定", "取消"}));
}

// A window whose close asks a question: a timer of another window that ticks while the question waits
// does not run the close a second time, and the window closes once the question is answered.
TEST_F(Windows, ATimerTickingWhileACloseAsksDoesNotCloseTwice) {
    SafetyNet();
    auto* timer = new TTimer(Form1);
    timer->SetInterval(5);
    int ticks = 0, asked = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    QStringList seen;
    Form2->OnCloseQuery = [&](TObject*, bool&) {
        ++asked;
        Soon([&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 2000));
            Answer(&seen, "否");
        });
        Application->MessageBox("单价将改为器材设置中的默认数值，是否更改？", "提示", MB_YESNO | MB_DEFBUTTON2);
    };
    Soon([this] { WidgetOf(Form2)->close(); });
    EXPECT_EQ(Form2->ShowModal(), mrCancel);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen.size(), 3);
}

// An exception escaping a handler of a click goes to the standard exception box.
TEST_F(Windows, AnEscapingExceptionShowsTheExceptionBox) {
    Form1->OkButton->OnClick = [](TObject*) { throw Exception("表文件已损坏"); };
    QStringList seen;
    Soon([&] { Answer(&seen, "确定"); });
    QTest::mouseClick(WidgetOf(Form1->OkButton), Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{"租赁核算|表文件已损坏.", "确定"}));
}

// A filter as the windows write it shows as Qt's filter (matching letters of either case); the chosen file
// comes back.
TEST_F(Windows, AFileDialogOffersTheFilterAndGivesBackTheChosenFile) {
    TempDataDir dir;
    std::ofstream(dir.File("tavo.de")) << "archive";
    TOpenDialog open(Form1);
    open.Title = "恢复数据";
    open.Filter = "备份文件|*.DE|所有文件|*.*";
    open.InitialDir = dir.Path();
    QStringList seen;
    Soon([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen << dialog->windowTitle() << dialog->nameFilters();
        dialog->selectFile("tavo.de");
        static_cast<QDialog*>(dialog)->accept(); // the 打开 or 保存 button
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(seen, (QStringList{"恢复数据", "备份文件 (*.DE)", "所有文件 (*.*)"}));
    EXPECT_EQ(std::filesystem::path(open.FileName), std::filesystem::path(dir.File("tavo.de")));

    TSaveDialog save(Form1);
    save.Filter = "Excel 文件(*.xls)|*.xls";
    save.DefaultExt = "xls";
    save.InitialDir = dir.Path();
    Soon([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = dialog->nameFilters();
        dialog->selectFile("R001");
        static_cast<QDialog*>(dialog)->accept(); // the 打开 or 保存 button
    });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(seen, (QStringList{"Excel 文件(*.xls)"}));
    EXPECT_EQ(std::filesystem::path(save.FileName), std::filesystem::path(dir.File("R001.xls")));
}

// A window belongs to the window that opened it (the innermost modal window, else the active one) and stays
// on top when that one does, also after a box was answered: a modeless window opened from a modal one.
TEST_F(Windows, AWindowStaysInFrontOfTheWindowThatOpenedIt) {
    SafetyNet();
    Form1->SetFormStyle(fsStayOnTop);
    QWidget* boxParent = nullptr;
    bool checked = false;
    Soon([&] {
        QTest::mouseClick(WidgetOf(Form2->OpenButton), Qt::LeftButton);
        Pump();
        Soon([&] {
            boxParent = QApplication::activeModalWidget()->parentWidget();
            QStringList seen;
            Answer(&seen, "确定");
        });
        Application->MessageBox("费用名称不能为空！", "提示信息", MB_OK);
        EXPECT_EQ(boxParent, WidgetOf(Form2));
        for (auto [opened, opener] : {std::pair{Form2, Form1}, {Form3, Form2}}) {
            QWidget* window = WidgetOf(opened);
            EXPECT_EQ(window->windowHandle()->transientParent(), WidgetOf(opener)->windowHandle());
            EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        }
        checked = true;
        Form2->SetModalResult(mrOk);
    });
    EXPECT_EQ(Form2->ShowModal(), mrOk);
    EXPECT_TRUE(checked);
}

// A window shown again in front of the one it opened no longer stays behind that one: a circle of openers
// would make Qt walk it forever as soon as a box comes up (the program hung on the next message).
TEST_F(Windows, AWindowShownAgainInFrontOfTheOneItOpenedMakesNoCircle) {
    auto openers = [this](TForm* form) { // how many openers lie behind the window; 99 for a circle
        int count = 0;
        for (QWindow* window = WidgetOf(form)->windowHandle()->transientParent(); window && count < 99;
             window = window->transientParent())
            ++count;
        return count;
    };
    Form2->Show();
    Pump();
    WidgetOf(Form2)->activateWindow();
    Pump();
    Form3->Show();
    Pump();
    WidgetOf(Form3)->activateWindow();
    Pump();
    ASSERT_EQ(WidgetOf(Form3)->windowHandle()->transientParent(), WidgetOf(Form2)->windowHandle());
    Form2->Hide();
    Pump();
    Form2->Show();
    Pump();
    EXPECT_LT(openers(Form2), 99);
    ASSERT_LT(openers(Form3), 99);
    QStringList seen;
    Soon([&] { Answer(&seen, "确定"); });
    Application->MessageBox("库中无此合同号！", "提示信息", MB_OK);
    EXPECT_EQ(seen, (QStringList{"提示信息|库中无此合同号！", "确定"}));
}

// A box shows the title its caller gives: an empty one stays empty; plain messages carry the program's.
TEST_F(Windows, MessageBoxTitles) {
    struct Case {
        std::function<void()> ask;
        QString title;
    };
    const Case cases[] = {
        {[] { Application->MessageBox("确实要删除钢管吗？", "", MB_YESNO); }, " "},
        {[] { Application->MessageBox("直列算法不提供此功能！", "", MB_OK); }, " "},
        {[] { Application->MessageBox("库中无此合同号！", "提示信息", MB_OK); }, "提示信息"},
        {[] { ShowMessage("未选中器材！"); }, "租赁核算"},
    };
    for (const Case& c : cases) {
        QString title = "no box";
        Soon([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            box->buttons().front()->click();
        });
        c.ask();
        EXPECT_EQ(title, c.title);
    }
}
