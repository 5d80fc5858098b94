// A test window with one control of each kind: core changes show in the widgets, and clicks, keys and
// typed text on the widgets reach the core's handlers.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_fixture.h"
#include "support/picture_file.h"
#include "platform/vcl/layout.h"

namespace {
// A window in the form of a designed form: every control is built in the constructor with fixed
// bounds, and the fields give the tests direct access to them.
class TestWindow : public TForm {
public:
    explicit TestWindow(TComponent* owner) : TForm(owner) {
        SetCaption("测试窗口");
        SetBounds(10, 10, 640, 420);
        SetColor(0xF5E0C0);
        MainMenu1 = new TMainMenu(this);
        // The menu bar holds one top item with one checked child; CoreChangesShowInTheWidgets
        // later unchecks the child and renames the top item.
        N1 = Item(MainMenu1->Items(), "系统功能[&F]");
        N2 = Item(N1, "状态栏");
        N2->SetChecked(true);
        SetMenu(MainMenu1);

        Label1 = NewControl<TLabel>(this, this, "Label1", 10, 10, 80, 16);
        Label1->SetCaption("合 同 号：");
        Label1->SetCursor(crHandPoint);
        Label1->Font().SetColor(clBlue);
        Label1->Font().SetStyle(fsUnderline);
        Edit1 = NewControl<TEdit>(this, this, "Edit1", 100, 8, 120, 22);
        Edit2 = NewControl<TMaskEdit>(this, this, "Edit2", 230, 8, 100, 22);
        Edit2->SetPasswordChar('*');
        Edit3 = NewControl<TEdit>(this, this, "Edit3", 340, 8, 50, 22);
        // Edit3 shows the position of UpDown1; a position of 2024 appears there as "2,024", with a
        // group separator.
        UpDown1 = NewControl<TUpDown>(this, this, "UpDown1", 390, 8, 17, 22);
        UpDown1->SetMax(3000);
        UpDown1->SetAssociate(Edit3);
        Memo1 = NewControl<TMemo>(this, this, "Memo1", 420, 8, 200, 60);
        Button1 = NewControl<TButton>(this, this, "Button1", 10, 40, 75, 25);
        Button1->SetCaption("确定");
        BitBtn1 = NewControl<TBitBtn>(this, this, "BitBtn1", 90, 40, 75, 25);
        BitBtn1->SetCaption("取消");
        SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1", 170, 36, 67, 34);
        SpeedButton1->SetCaption("出租单");
        SpeedButton1->SetFlat(true);
        CheckBox1 = NewControl<TCheckBox>(this, this, "CheckBox1", 250, 40, 80, 20);
        CheckBox1->SetCaption("显示小计");
        Panel1 = NewControl<TPanel>(this, this, "Panel1", 10, 80, 190, 120);
        Panel1->SetColor(15263976);
        Panel1->SetCaption("面板");
        // RadioButton1, RadioButton2 and Image1 take Panel1 as their parent, so their bounds count
        // from the panel's corner and hiding the panel hides them.
        RadioButton1 = NewControl<TRadioButton>(this, Panel1, "RadioButton1", 8, 8, 80, 20);
        RadioButton1->SetCaption("租出");
        RadioButton2 = NewControl<TRadioButton>(this, Panel1, "RadioButton2", 8, 32, 80, 20);
        RadioButton2->SetCaption("租入");
        Image1 = NewControl<TImage>(this, Panel1, "Image1", 100, 8, 80, 40);
        RadioGroup1 = NewControl<TRadioGroup>(this, this, "RadioGroup1", 210, 80, 200, 70);
        RadioGroup1->SetCaption("结算方式");
        RadioGroup1->SetColumns(2);
        // The four items become four radio buttons in two columns; tests reach them in this order
        // through findChildren.
        RadioGroup1->Items().Assign({"只算头", "只算尾", "算两头", "两头都不算"});
        ComboBox1 = NewControl<TComboBox>(this, this, "ComboBox1", 420, 80, 100, 22);
        ComboBox1->SetStyle(csDropDownList);
        ComboBox1->Items().Assign({"1", "2", "3"});
        DateTimePicker1 = NewControl<TDateTimePicker>(this, this, "DateTimePicker1", 420, 110, 110, 22);
        GroupBox1 = NewControl<TGroupBox>(this, this, "GroupBox1", 10, 210, 190, 100);
        GroupBox1->SetCaption("日期");
        MonthCalendar1 = NewControl<TMonthCalendar>(this, this, "MonthCalendar1", 210, 160, 220, 160);
        ListView1 = NewControl<TListView>(this, this, "ListView1", 440, 140, 190, 110);
        ListView1->AddColumn("项目", 70);
        // Only the second column gets AutoSize.
        ListView1->AddColumn("内容", 100).AutoSize = true;
        ScrollBar1 = NewControl<TScrollBar>(this, this, "ScrollBar1", 440, 260, 190, 17);
        StatusBar1 = NewControl<TStatusBar>(this, this, "StatusBar1", 0, 330, 632, 20);
        StatusBar1->AddPanel(50);
        StatusBar1->SetPanelText(0, "就绪");
        // The timer starts disabled so that it never ticks in tests that ignore it; the timer
        // tests set their own handler and enable it.
        Timer1 = new TTimer(this);
        Timer1->SetEnabled(false);
        Timer1->SetInterval(5);
    }

    // Creates a menu item owned by the window, gives it a caption and appends it under parent,
    // which must not be null.
    TMenuItem* Item(TMenuItem* parent, const std::string& caption) {
        auto* item = new TMenuItem(this);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    }

    TMainMenu* MainMenu1;
    TMenuItem *N1, *N2;
    TLabel* Label1;
    TEdit* Edit1;
    TMaskEdit* Edit2;
    TEdit* Edit3;
    TUpDown* UpDown1;
    TMemo* Memo1;
    TButton* Button1;
    TBitBtn* BitBtn1;
    TSpeedButton* SpeedButton1;
    TCheckBox* CheckBox1;
    TPanel* Panel1;
    TRadioButton *RadioButton1, *RadioButton2;
    TImage* Image1;
    TRadioGroup* RadioGroup1;
    TComboBox* ComboBox1;
    TDateTimePicker* DateTimePicker1;
    TGroupBox* GroupBox1;
    TMonthCalendar* MonthCalendar1;
    TListView* ListView1;
    TScrollBar* ScrollBar1;
    TStatusBar* StatusBar1;
    TTimer* Timer1;
};

// Application->CreateForm stores the new window here; the close test relies on this window being
// the main one, since closing it terminates the application.
TestWindow* Form1 = nullptr; // the main window
TestWindow* Form2 = nullptr;

// Each test starts with Form1 created, shown and its events pumped, so that the Qt widgets behind
// the controls exist before a test looks them up.
class Controls : public QtTest {
protected:
    void SetUp() override {
        QtTest::SetUp();
        Application->CreateForm(Form1);
        Form1->Show();
        Pump();
    }
};
} // namespace

TEST_F(Controls, CoreChangesShowInTheWidgets) {
    Form1->Edit1->SetText("Z2024-1");
    Form1->CheckBox1->SetChecked(true);
    Form1->RadioButton1->SetChecked(true);
    Form1->RadioButton2->SetChecked(true); // unchecks its sibling
    Form1->RadioGroup1->SetItemIndex(2);
    Form1->ComboBox1->SetItemIndex(1);
    Form1->Memo1->Lines().Assign({"第一行", "第二行"});
    Form1->UpDown1->SetPosition(2024);
    Form1->MonthCalendar1->SetDate(EncodeDate(2024, 2, 29));
    Form1->DateTimePicker1->SetDate(EncodeDate(2023, 12, 31));
    Form1->ListView1->AddItem("合同号").SubItems().Add("Z2024-1");
    Form1->ScrollBar1->SetParams(40, 0, 100);
    Form1->SpeedButton1->SetDown(true);
    Form1->BitBtn1->SetEnabled(false);
    Form1->Button1->SetBounds(12, 42, 80, 26);
    Form1->N2->SetChecked(false);
    Form1->N1->SetCaption("系统[&S]");

    EXPECT_EQ(WidgetOf<QLineEdit>(Form1->Edit1)->text(), "Z2024-1");
    EXPECT_EQ(WidgetOf<QLineEdit>(Form1->Edit2)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(WidgetOf<QCheckBox>(Form1->CheckBox1)->isChecked());
    EXPECT_FALSE(WidgetOf<QRadioButton>(Form1->RadioButton1)->isChecked());
    EXPECT_TRUE(WidgetOf<QRadioButton>(Form1->RadioButton2)->isChecked());
    auto radios = WidgetOf(Form1->RadioGroup1)->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 4);
    EXPECT_TRUE(radios[2]->isChecked());
    EXPECT_EQ(radios[2]->text(), "算两头");
    EXPECT_EQ(WidgetOf<QComboBox>(Form1->ComboBox1)->currentText(), "2");
    EXPECT_EQ(WidgetOf<QTextEdit>(Form1->Memo1)->toPlainText(), "第一行\n第二行");
    // The associated edit shows the up-down position with a thousands separator, so 2024 reads
    // "2,024".
    EXPECT_EQ(WidgetOf<QLineEdit>(Form1->Edit3)->text(), "2,024");
    EXPECT_EQ(WidgetOf<QCalendarWidget>(Form1->MonthCalendar1)->selectedDate(), QDate(2024, 2, 29));
    EXPECT_EQ(WidgetOf<QDateTimeEdit>(Form1->DateTimePicker1)->date(), QDate(2023, 12, 31));
    // The picker's text is in the "yyyy-MM-dd" layout, so 31 December 2023 reads "2023-12-31".
    EXPECT_EQ(WidgetOf<QDateTimeEdit>(Form1->DateTimePicker1)->text(), "2023-12-31");
    QTreeWidgetItem* row = WidgetOf<QTreeWidget>(Form1->ListView1)->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), "合同号");
    EXPECT_EQ(row->text(1), "Z2024-1");
    EXPECT_EQ(WidgetOf<QScrollBar>(Form1->ScrollBar1)->value(), 40);
    EXPECT_TRUE(WidgetOf<QToolButton>(Form1->SpeedButton1)->isChecked());
    EXPECT_FALSE(WidgetOf<QPushButton>(Form1->BitBtn1)->isEnabled());
    EXPECT_EQ(WidgetOf(Form1->Button1)->geometry(), QRect(12, 42, 80, 26));

    auto* label = WidgetOf<QLabel>(Form1->Label1);
    EXPECT_EQ(label->text(), "合 同 号：");
    EXPECT_TRUE(label->font().underline());
    // The default font of the label gives a Qt pixel size of 12.
    EXPECT_EQ(label->font().pixelSize(), 12);
    EXPECT_EQ(label->font().family(), DefaultFontFamily());
    // clBlue arrives in Qt as pure blue, red 0, green 0, blue 255.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);

    QWidget* window = WidgetOf(Form1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "测试窗口");
    QList<QAction*> menus = window->findChild<QMenuBar*>()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), "系统[&S]");
    QAction* statusItem = menus[0]->menu()->actions().value(0);
    ASSERT_NE(statusItem, nullptr);
    EXPECT_EQ(statusItem->text(), "状态栏");
    EXPECT_FALSE(statusItem->isChecked());

    Form1->Panel1->SetVisible(false); // hides what lies on it
    EXPECT_FALSE(WidgetOf(Form1->RadioButton1)->isVisible());
    Form1->SetFormStyle(fsStayOnTop); // toggled at run time, the window stays shown
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    Form1->SetFormStyle(fsNormal);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // An empty set of border icons takes away the close button hint.
    Form1->SetBorderIcons(0);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    // In Qt, changing the flags of a top-level window hides it, so after the style and border
    // changes above the window must show again once events are pumped.
    Pump();
    EXPECT_TRUE(window->isVisible());
    Form1->Hide();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Controls, ClicksKeysAndTypedTextReachTheHandlers) {
    std::vector<std::string> log;
    // Each handler copies its own name and appends it to the shared log, so the log records the
    // order in which clicks reached the core.
    auto note = [&](const std::string& what) { return [&log, what](TObject*) { log.push_back(what); }; };
    Form1->Button1->OnClick = note("Button1Click");
    Form1->SpeedButton1->OnClick = note("SpeedButton1Click");
    Form1->CheckBox1->OnClick = note("CheckBox1Click");
    Form1->Label1->OnClick = note("Label1Click");
    Form1->Panel1->OnClick = note("Panel1Click");
    Form1->RadioGroup1->OnClick = note("RadioGroup1Click");
    Form1->ComboBox1->OnChange = note("ComboBox1Change");
    Form1->N2->OnClick = note("N2Click");
    Form1->Edit1->OnChange = note("Edit1Change");
    // Typing "Z2x4" therefore leaves "Z24", and the swallowed 'x' adds no Edit1Change to the log.
    Form1->Edit1->OnKeyPress = [](TObject*, char32_t& key) {
        if (key == 'x') key = 0; // swallowed, as a handler on the platform may do
    };
    WORD keyDown = 0;
    TShiftState keyShift = 0;
    Form1->Edit1->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
        keyDown = key;
        keyShift = shift;
    };

    QTest::mouseClick(WidgetOf(Form1->Button1), Qt::LeftButton);
    QTest::mouseClick(WidgetOf(Form1->SpeedButton1), Qt::LeftButton);
    QTest::mouseClick(WidgetOf(Form1->CheckBox1), Qt::LeftButton);
    QTest::mouseClick(WidgetOf(Form1->Label1), Qt::LeftButton);
    // The point (150, 100) on the 190 by 120 panel lies beyond the radio buttons and below the
    // image, so the click reaches the panel itself.
    QTest::mouseClick(WidgetOf(Form1->Panel1), Qt::LeftButton, {}, QPoint(150, 100));
    auto radios = WidgetOf(Form1->RadioGroup1)->findChildren<QRadioButton*>();
    // The fourth radio button is "两头都不算"; clicking it sets ItemIndex to 3 in the core.
    QTest::mouseClick(radios[3], Qt::LeftButton);
    EXPECT_TRUE(Form1->CheckBox1->Checked());
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 3);
    EXPECT_TRUE(radios[3]->isChecked());

    QTest::mouseClick(WidgetOf(Form1->Edit1), Qt::LeftButton);
    EXPECT_EQ(Screen->ActiveControl(), Form1->Edit1);
    EXPECT_TRUE(WidgetOf(Form1->Edit1)->hasFocus());
    QTest::keyClicks(WidgetOf(Form1->Edit1), "Z2x4");
    EXPECT_EQ(Form1->Edit1->Text(), "Z24");
    EXPECT_EQ(WidgetOf<QLineEdit>(Form1->Edit1)->text(), "Z24");
    // Ctrl+F2 must reach OnKeyDown as VK_F2 with ssCtrl as the whole shift state.
    QTest::keyClick(WidgetOf(Form1->Edit1), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(keyDown, VK_F2);
    EXPECT_EQ(keyShift, static_cast<TShiftState>(ssCtrl));

    // Tab moves the core's focus in tab order; the widget focus follows it.
    QTest::keyClick(WidgetOf(Form1->Edit1), Qt::Key_Tab);
    // Edit2 comes after Edit1 in this window's tab order.
    EXPECT_EQ(Screen->ActiveControl(), Form1->Edit2);
    EXPECT_TRUE(WidgetOf(Form1->Edit2)->hasFocus());

    // The arrow keys pick the next item of a combo box, which the core takes as the user's choice.
    Form1->ComboBox1->SetFocus();
    // Down lands on index 0, the first item, and fires OnChange once; that is the tenth entry
    // expected in the log.
    QTest::keyClick(WidgetOf(Form1->ComboBox1), Qt::Key_Down);
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 0);

    // A menu pick reaches the item once the menu has closed.
    WidgetOf(Form1)->findChild<QMenuBar*>()->actions()[0]->menu()->actions()[0]->trigger();
    // A triggered menu action is not handled at once: N2Click appears only after the pump below.
    EXPECT_TRUE(std::find(log.begin(), log.end(), "N2Click") == log.end());
    Pump();

    // The three Edit1Change entries come from the typed 'Z', '2' and '4'; the swallowed 'x' adds
    // none.
    EXPECT_EQ(log, (std::vector<std::string>{"Button1Click", "SpeedButton1Click", "CheckBox1Click",
                                             "Label1Click", "Panel1Click", "RadioGroup1Click", "Edit1Change",
                                             "Edit1Change", "Edit1Change", "ComboBox1Change", "N2Click"}));
}

// The person moves the caret in the widget; the core types there. Chinese text comes from an input method.
TEST_F(Controls, DraggingASplitterResizesThePanelBesideIt) {
    static TForm* created; // the application clears it when it ends, after the test
    Application->CreateForm(created);
    TForm* form = created;
    form->SetBounds(20, 20, 300, 200);
    // The height of 0 and the zero bounds of the client panel do not matter: alignment gives them
    // their sizes.
    auto* left = NewControl<TPanel>(form, form, "Left", 0, 0, 100, 0);
    left->SetAlign(alLeft);
    auto* splitter = NewControl<TSplitter>(form, form, "Splitter", 100, 0, 3, 0);
    auto* rest = NewControl<TPanel>(form, form, "Rest", 0, 0, 0, 0);
    rest->SetAlign(alClient);
    form->Show();
    Pump();

    QWidget* bar = WidgetOf(splitter);
    EXPECT_EQ(bar->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseMove(bar, QPoint(41, 50));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(1, 50)); // the bar has followed the mouse
    // The press at x 1 and the move to x 41 drag the bar 40 pixels right, so the left panel grows
    // from 100 to 140, the bar sits at 140, and the client panel starts after the bar's 3 pixels,
    // at 143.
    EXPECT_EQ(left->Width(), 140);
    EXPECT_EQ(WidgetOf(left)->width(), 140);
    EXPECT_EQ(bar->x(), 140);
    EXPECT_EQ(WidgetOf(rest)->x(), 143);
}

TEST_F(Controls, TypingGoesToTheCaretAndChineseComesThroughTheInputMethod) {
    auto* line = WidgetOf<QLineEdit>(Form1->Edit1);
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClicks(line, "Z24");
    // From the end of "Z24" (caret at 3), two Left presses put the caret at 1, between 'Z' and
    // '2', so the typed '0' gives "Z024" with the caret at 2.
    QTest::keyClick(line, Qt::Key_Left);
    QTest::keyClick(line, Qt::Key_Left);
    QTest::keyClick(line, Qt::Key_0);
    EXPECT_EQ(Form1->Edit1->Text(), "Z024");
    EXPECT_EQ(line->text(), "Z024");
    EXPECT_EQ(line->cursorPosition(), 2);

    // Selecting two characters from index 1 takes in "02", so Backspace leaves "Z4" with the caret
    // at 1.
    line->setSelection(1, 2);
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(Form1->Edit1->Text(), "Z4");

    // An input method commit with no preedit inserts "岚石" at caret 1, giving "Z岚石4" with the caret
    // moved two places, to 3.
    QInputMethodEvent composed;
    composed.setCommitString("岚石");
    QCoreApplication::sendEvent(line, &composed);
    EXPECT_EQ(Form1->Edit1->Text(), "Z岚石4");
    EXPECT_EQ(line->text(), "Z岚石4");
    EXPECT_EQ(line->cursorPosition(), 3);
}

// An edit without the caret shows the cut mark for a figure wider than its box, never the figure's first
// digits, and the whole figure as its tooltip; with the caret, the figure as typed.
TEST_F(Controls, AFigureWiderThanItsEditShowsTheCutMark) {
    auto* line = WidgetOf<QLineEdit>(Form1->Edit1);
    // Counts the pixels darker than mid grey from column from onward, leaving out 3 pixels at each
    // edge so the frame is not counted.
    auto dark = [&](int from) {
        const QImage shot = line->grab().toImage();
        int count = 0;
        for (int y = 3; y < shot.height() - 3; ++y)
            for (int x = from; x < shot.width() - 3; ++x)
                if (qGray(shot.pixel(x, y)) < 128) ++count;
        return count;
    };
    auto tooltip = [&] {
        QToolTip::hideText();
        // A tooltip event at (5, 5) inside the edit, sent straight to the widget; the text the
        // edit shows for it is read back, and it is empty when the edit shows no tooltip.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), line->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(line, &help);
        return QToolTip::text();
    };
    // 4 + 18 + 2 gives column 24, the first column to the right of the cut mark.
    const int beside = 4 + 3 * 6 + 2; // right of "###"
    // The caret goes to Edit3 so that Edit1 is shown as an edit without the caret.
    UserInput::Focus(Form1->Edit3);
    Form1->Edit1->SetText("1,234.50");
    Pump();
    EXPECT_GT(dark(beside), 10) << "a figure that fits";
    EXPECT_EQ(tooltip(), "");
    Form1->Edit1->SetText("-1,234,567,890,123.45");
    Pump();
    EXPECT_GT(dark(0), 10);
    EXPECT_EQ(dark(beside), 0) << "no digit beside the mark";
    EXPECT_EQ(tooltip(), "-1,234,567,890,123.45");
    Form1->Edit1->SetText("一二三四五六七八九十一二三四五六七八九十"); // a text is cut where the box ends
    Pump();
    EXPECT_GT(dark(beside), 10);
    Form1->Edit1->SetText("-1,234,567,890,123.45");
    // Once Edit1 has the caret, the same wide figure shows its digits right of column 24 again.
    UserInput::Focus(Form1->Edit1);
    Pump();
    EXPECT_GT(dark(beside), 10) << "the caret's box shows the figure";
}

TEST_F(Controls, AnEditRefusesTextOverItsMaxLengthInGbkBytes) {
    auto* line = WidgetOf<QLineEdit>(Form1->Edit1);
    // The limit of 4 counts GBK bytes, so "Z202" fills it exactly and "岚" would need two bytes
    // more.
    Form1->Edit1->SetMaxLength(4);
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClicks(line, "Z2024");
    // "Z2024" is five one-byte characters, so the fifth keystroke is refused.
    EXPECT_EQ(Form1->Edit1->Text(), "Z202");
    QInputMethodEvent composed; // two bytes more than fit: refused whole, not cut
    composed.setCommitString("岚");
    QCoreApplication::sendEvent(line, &composed);
    EXPECT_EQ(Form1->Edit1->Text(), "Z202");
    EXPECT_EQ(line->text(), "Z202");
    line->insert("123456"); // as a paste: the widget does not cut it either
    EXPECT_EQ(Form1->Edit1->Text(), "Z202");
    EXPECT_EQ(line->text(), "Z202");
}

TEST_F(Controls, TimersTickInRealTime) {
    int ticks = 0;
    // The handler switches the timer off itself on the third tick, so the count stops at exactly
    // 3.
    Form1->Timer1->OnTimer = [&](TObject*) {
        if (++ticks == 3) Form1->Timer1->SetEnabled(false);
    };
    Form1->Timer1->SetEnabled(true);
    // A 5 ms interval reaches three ticks well within the five second limit, but only if the timer
    // runs in real time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 3; }, 5000));
}

// Sleep paints a just-shown window first and lets no timer run meanwhile.
TEST_F(Controls, SleepPaintsFirstAndRunsNoTimer) {
    Form1->Hide();
    Pump();
    int ticks = 0;
    Form1->Timer1->OnTimer = [&](TObject*) { ++ticks; };
    // With a 1 ms interval, any timer run during the 20 ms sleep would leave ticks above 0.
    Form1->Timer1->SetInterval(1);
    Form1->Timer1->SetEnabled(true);
    Form1->Show();
    Sleep(20);
    EXPECT_TRUE(WidgetOf(Form1)->isVisible());
    EXPECT_EQ(ticks, 0);
}

TEST_F(Controls, TheCloseBoxAsksTheWindow) {
    Application->CreateForm(Form2);
    Form2->Show();
    Pump();
    bool asked = false;
    // The first query refuses, since asked is still false, and sets asked; every later query
    // allows the close.
    Form2->OnCloseQuery = [&](TObject*, bool& canClose) {
        canClose = asked;
        asked = true;
    };
    WidgetOf(Form2)->close(); // refused the first time
    EXPECT_TRUE(Form2->Visible());
    EXPECT_TRUE(WidgetOf(Form2)->isVisible());
    WidgetOf(Form2)->close();
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(WidgetOf(Form2)->isVisible());
    EXPECT_FALSE(Application->Terminated());
    // Form1 was created first, so closing it terminates the application, while closing Form2 above
    // did not.
    WidgetOf(Form1)->close(); // the main window ends the program
    EXPECT_TRUE(Application->Terminated());
}

// The test window as a picture in the build folder, for a person to look at; it must not be blank.
TEST_F(Controls, ScreenshotOfTheTestWindowIsNotBlank) {
    // A solid 80 by 40 picture in one known colour, saved as a JPEG and loaded into Image1, which
    // has the same size.
    QImage jpeg(80, 40, QImage::Format_RGB32);
    jpeg.fill(QColor(30, 90, 160));
    std::string picture = (std::filesystem::temp_directory_path() / "qt_test_picture.jpg").string();
    ASSERT_TRUE(jpeg.save(QString::fromStdString(picture), "JPG"));
    Form1->Image1->Picture().LoadFromFile(picture);
    Form1->Edit1->SetText("Z2024-1");
    Form1->Memo1->Lines().Assign({"第一行", "第二行"});
    Form1->ListView1->AddItem("客户名称").SubItems().Add("岚石建筑");
    Form1->RadioGroup1->SetItemIndex(0);
    Pump();

    QImage shot = WidgetOf(Form1)->grab().toImage();
    std::string file = PictureFile("qt_test_window");
    ASSERT_TRUE(shot.save(QString::fromStdString(file)));
    std::filesystem::remove(picture);

    EXPECT_EQ(shot.width(), Form1->ClientWidth());
    // Every third pixel in each direction is sampled; a window with its controls drawn gives more
    // than 50 colours, a blank one very few.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 50);
    // Panel left + 110 and panel top + 18 fall 10 pixels into the image on each axis (the image
    // sits at 100, 8 in the panel); the y of the panel widget's parent is added because the grab
    // covers the whole window.
    QColor imagePixel =
        shot.pixelColor(Form1->Panel1->Left() + 110,
                        Form1->Panel1->Top() + 18 + WidgetOf(Form1->Panel1)->parentWidget()->y());
    // JPEG compression is lossy, so the blue channel is only expected within 12 of 160.
    EXPECT_NEAR(imagePixel.blue(), 160, 12);
}
