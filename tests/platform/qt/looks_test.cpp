// How the windows look against their layouts: disabled controls, group frames, memos and edits filled from
// code, password characters, empty titles, the place a maximised window is restored to, message boxes and
// the face that stands in for the layouts' font.
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_fixture.h"
#include "platform/vcl/layout.h"

namespace {
// The longest line of a help memo that its layout's width holds at 12 pixels a character.
const char* const kFullLine = "    客户信息是签订合同的对方信息。自动生成的合同号格式可在系统设置里进行更";

// A window with one control of each kind these tests examine; its members are public so each test
// reaches them through Form1.
class LookWindow : public TForm {
public:
    explicit LookWindow(TComponent* owner) : TForm(owner) {
        SetCaption("详细信息");
        SetBounds(100, 100, 640, 480);
        // Edit6 and Edit7 belong to GroupBox1, so their tops of 20 and 52 are inside the group;
        // the frame test compares the group's drawn line against Edit6's Top.
        GroupBox1 = NewControl<TGroupBox>(this, this, "GroupBox1", 8, 8, 305, 150, "合同信息");
        Edit6 = NewControl<TEdit>(this, GroupBox1, "Edit6", 80, 20, 90, 21, "租出合同");
        Edit7 = NewControl<TEdit>(this, GroupBox1, "Edit7", 80, 52, 90, 21, "租出合同");
        // Edit7 matches Edit6 except for being disabled, so one pixel sampled at the same place in
        // both shows the disabled look.
        Edit7->SetEnabled(false);
        Edit8 = NewControl<TEdit>(this, this, "Edit8", 320, 8, 60, 21);
        Edit9 = NewControl<TEdit>(this, this, "Edit9", 320, 40, 100, 21);
        // Each character shows as '*': the test expects six stars for the six letters of "secret".
        Edit9->SetPasswordChar('*');
        RadioGroup1 = NewControl<TRadioGroup>(this, this, "RadioGroup1", 8, 170, 420, 40, "日期算法");
        // Four columns across 40 pixels of height: the frame test checks that every button sits
        // below the group's line and ends within the group's picture.
        RadioGroup1->SetColumns(4);
        RadioGroup1->Items().Assign({"只算头", "只算尾", "算两头", "两头都不算"});
        // At 454 pixels wide, kFullLine (444 pixels) fits on one line, while three more characters
        // push it past the width.
        Memo1 = NewControl<TMemo>(this, this, "Memo1", 8, 220, 454, 200);
    }
    TGroupBox* GroupBox1;
    TEdit *Edit6, *Edit7, *Edit8, *Edit9;
    TRadioGroup* RadioGroup1;
    TMemo* Memo1;
};

// CreateForm in SetUp sets this pointer, and each test reaches the window through it.
LookWindow* Form1 = nullptr;

class Looks : public QtTest {
protected:
    void SetUp() override {
        QtTest::SetUp();
        // The title is set before the window is made; the message-box test passes it as the box's
        // title.
        Application->Title = "岚石建筑租赁核算管理系统";
        Application->CreateForm(Form1);
        Form1->Show();
        // Pump after Show lets the widgets lay out and paint before any test grabs their pixels.
        Pump();
    }
};

// The first row from the top, in the given column of the picture, that is clearly darker than its face.
int FirstDarkRow(const QImage& image, int x) {
    // Scans one column from top to bottom; a gray level under 200 counts as dark.
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 200) return y;
    // No dark pixel in the column gives -1, which the frame test asserts against.
    return -1;
}
} // namespace

TEST_F(Looks, ADisabledControlKeepsThePlatformsDisabledLook) {
    QImage enabled = WidgetOf(Form1->Edit6)->grab().toImage();
    QImage disabled = WidgetOf(Form1->Edit7)->grab().toImage();
    // The sample is 6 pixels in from the right edge, on the face, clear of the text at its start.
    EXPECT_NE(enabled.pixel(enabled.width() - 6, 10), disabled.pixel(disabled.width() - 6, 10))
        << "the disabled edit's face differs from the enabled one's";
    QPalette palette = WidgetOf(Form1->Edit7)->palette();
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::Text), palette.color(QPalette::Active, QPalette::Text));
}

TEST_F(Looks, ChildrenPlacedByTheLayoutSitInsideTheGroupFrame) {
    QImage group = WidgetOf(Form1->GroupBox1)->grab().toImage();
    // Twenty pixels in from the right misses the caption, so the first dark pixel there is the
    // frame's top line.
    int frameTop = FirstDarkRow(group, group.width() - 20); // right of the caption
    ASSERT_GE(frameTop, 0) << "the frame is drawn";
    // frameTop + 2 < Top means the edit starts at least three pixels below the line's first dark
    // row.
    EXPECT_LT(frameTop + 2, Form1->Edit6->Top()) << "the frame's line runs above the first edit";

    QImage radios = WidgetOf(Form1->RadioGroup1)->grab().toImage();
    int radioFrameTop = FirstDarkRow(radios, radios.width() - 20);
    for (QRadioButton* button : WidgetOf(Form1->RadioGroup1)->findChildren<QRadioButton*>()) {
        EXPECT_GT(button->y(), radioFrameTop) << button->text().toStdString();
        // geometry().bottom() is the last row inside the button, so it may equal the picture's
        // height but not exceed it.
        EXPECT_LE(button->geometry().bottom(), radios.height()) << button->text().toStdString();
    }
}

TEST_F(Looks, AMemoKeepsTheLinesThatFitItsWidthAndShowsItsFirstLine) {
    // This gives 24 blocks, empty and full lines alternating, and every one must lay out as a
    // single line.
    for (int i = 0; i < 12; ++i) {
        Form1->Memo1->Lines().Add("");
        Form1->Memo1->Lines().Add(kFullLine);
    }
    Pump();
    auto* memo = WidgetOf<QTextEdit>(Form1->Memo1);
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.layout()->lineCount(), 1) << "line " << block.blockNumber() << " is wrapped";
    EXPECT_EQ(memo->verticalScrollBar()->value(), 0) << "filled from code, the memo shows its first line";
    // The caret, left by text set from code, must lie inside the visible part of the viewport.
    EXPECT_EQ(memo->cursorRect().top() < memo->viewport()->height(), true);

    // A line longer than the width wraps while WordWrap is on, and stays whole when it is off.
    Form1->Memo1->SetText(std::string(kFullLine) + "一二三");
    Pump();
    EXPECT_EQ(memo->document()->begin().layout()->lineCount(), 2);
    Form1->Memo1->WordWrap = false;
    // 444 + 2 × 12 = 468 also exceeds 454, yet with WordWrap off it stays one line.
    Form1->Memo1->SetText(std::string(kFullLine) + "一二");
    Pump();
    EXPECT_EQ(memo->document()->begin().layout()->lineCount(), 1);
}

TEST_F(Looks, EditsFilledFromCodeShowTheirBeginningAndPasswordsShowStars) {
    Form1->Edit8->SetText("2024031500012 岚石建筑租赁");
    Pump();
    auto* edit = WidgetOf<QLineEdit>(Form1->Edit8);
    EXPECT_EQ(edit->cursorPosition(), 0) << "the beginning of the text is in view";

    Form1->Edit9->SetText("secret");
    Pump();
    EXPECT_EQ(WidgetOf<QLineEdit>(Form1->Edit9)->displayText(), "******");
}

TEST_F(Looks, AnEmptyCaptionLeavesTheTitleBarBlank) {
    Form1->SetCaption("");
    QString title = WidgetOf(Form1)->windowTitle();
    // The title must be non-empty but all blank, because an empty title would show the program's
    // name.
    EXPECT_FALSE(title.isEmpty()) << "an empty title would show the program's name";
    EXPECT_TRUE(title.trimmed().isEmpty());
}

TEST_F(Looks, AWindowShownMaximisedIsRestoredToItsPlace) {
    // The bounds are changed while the window is hidden and it is then shown maximised; restoring
    // must bring back 800 wide at 240,216.
    Form1->Hide();
    Form1->SetWidth(800);
    Form1->SetLeft(240);
    Form1->SetTop(216);
    Form1->SetBorderStyle(bsSizeable);
    Form1->SetWindowState(wsMaximized);
    Form1->Show();
    Pump();
    QWidget* window = WidgetOf(Form1);
    EXPECT_TRUE(window->isMaximized());

    Form1->SetWindowState(wsNormal);
    Pump();
    // geometry() is the client area and frameGeometry() includes the frame, so the width is
    // checked against ClientWidth and the corner against Left and Top.
    EXPECT_EQ(window->geometry().width(), Form1->ClientWidth());
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(240, 216));
    EXPECT_EQ(Form1->Width(), 800);
    EXPECT_EQ(Form1->Height(), 480) << "its height is unchanged";
}

// The desktop reports the restored state before the window's new size and place.
TEST_F(Looks, AWindowTheDesktopRestoresGoesBackToItsPlace) {
    Form1->Hide();
    Form1->SetWidth(800);
    Form1->SetLeft(240);
    Form1->SetTop(216);
    Form1->SetBorderStyle(bsSizeable);
    Form1->SetWindowState(wsMaximized);
    Form1->Show();
    Pump();
    QWidget* window = WidgetOf(Form1);
    ASSERT_TRUE(window->isMaximized());

    // The state changes without any new geometry, and the event names the old state, maximised, as
    // the desktop reports a restore.
    window->overrideWindowState(Qt::WindowNoState);
    QWindowStateChangeEvent restored(Qt::WindowMaximized);
    // The event is marked as coming from the system, and notify delivers it without clearing that
    // mark.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    qApp->notify(window, &restored); // sendEvent would clear the mark
    Pump();
    EXPECT_EQ(Form1->WindowState(), wsNormal);
    EXPECT_EQ(Form1->Left(), 240);
    EXPECT_EQ(Form1->Top(), 216);
    EXPECT_EQ(Form1->Width(), 800);
    EXPECT_EQ(Form1->Height(), 480);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(240, 216));
    EXPECT_EQ(window->width(), Form1->ClientWidth());
}

TEST_F(Looks, AMessageBoxIsWideEnoughForItsTitleAndAboveEveryWindow) {
    int width = 0, titleWidth = 0;
    bool onTop = false;
    // This must run while MessageBox blocks: it reads the active modal box, then clicks OK or the
    // first button so that MessageBox returns.
    Soon([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        onTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().front()->click();
    });
    Application->MessageBox("好", Application->Title, MB_OK);
    // The box must be more than 60 pixels wider than its title's text.
    EXPECT_GT(width, titleWidth + 60);
    EXPECT_TRUE(onTop);
}

// The layouts are drawn for a face of 12 pixels a Chinese character and 6 a Latin one at 9 points.
TEST_F(Looks, TheDefaultFaceAdvancesAsTheLayoutsAssume) {
    // QtFont converts a default-constructed TFont, which is the face the layouts were drawn for.
    QFontMetrics metrics(QtFont(TFont()));
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("中")), 12);
    EXPECT_EQ(metrics.horizontalAdvance("0"), 6);
    // kFullLine is 4 spaces and 35 Chinese characters, so 35 × 12 + 4 × 6 = 444 pixels.
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8(kFullLine)), 35 * 12 + 4 * 6);
}
