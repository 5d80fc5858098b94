// The data grid's table view: it follows the data set's cursor, a click moves the cursor, a value typed
// into a cell is posted through the core when the row is left, and a cell shows its text 2 pixels in from
// its left edge, cut only where its column ends.
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_fixture.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/user_input.h"
#include "support/temp_data_dir.h"

namespace {
class GridWindow : public TForm {
public:
    explicit GridWindow(TComponent* owner) : TForm(owner) {
        SetBounds(20, 20, 360, 200);
        DBGrid1 = new TDBGrid(this);
        DBGrid1->SetParent(this);
        DBGrid1->SetBounds(8, 8, 330, 140);
        TColumn* code = DBGrid1->Columns().Add();
        code->SetFieldName("M1");
        code->Title.SetCaption("编号");
        code->SetReadOnly(true);
        TColumn* pieces = DBGrid1->Columns().Add();
        pieces->SetFieldName("M13");
        pieces->Title.SetCaption("数量");
        // Lines of more than 5 pieces are drawn on red.
        DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& rect, int dataCol, TColumn* column,
                                           TGridDrawState state) {
            if (Table1.FieldByName("M13")->AsFloat() > 5 && !(state & gdSelected)) {
                DBGrid1->Canvas.Brush.Color = clRed;
                DBGrid1->DefaultDrawColumnCell(rect, dataCol, column, state);
            }
        };
    }
    TDBGrid* DBGrid1;
    TTable Table1;
    TDataSource DataSource1;
};

GridWindow* Form1 = nullptr;

class Grid : public QtTest {
protected:
    void SetUp() override {
        QtTest::SetUp();
        CreateTable({"lines.DB", {{"M1", TFieldType::ftString, 10}, {"M13", TFieldType::ftFloat, 0}}, {}, {}},
                    dir.File("lines.DB"));
        Application->CreateForm(Form1);
        Form1->Table1.SetDatabaseName(dir.Path());
        Form1->Table1.SetTableName("lines.DB");
        Form1->Table1.Open();
        for (auto [code, pieces] : {std::pair{"A1", "3"}, {"A2", "8"}, {"A3", "1"}}) {
            Form1->Table1.Append();
            Form1->Table1.FieldByName("M1")->SetAsString(code);
            Form1->Table1.FieldByName("M13")->SetAsString(pieces);
            Form1->Table1.Post();
        }
        Form1->Table1.First();
        Form1->DataSource1.SetDataSet(&Form1->Table1);
        Form1->DBGrid1->SetDataSource(&Form1->DataSource1);
        Form1->Show();
        Pump();
    }

    QTableView* View() { return WidgetOf<QTableView>(Form1->DBGrid1); }
    QPoint CellCentre(int row, int column) {
        return View()->visualRect(View()->model()->index(row, column)).center();
    }

    TempDataDir dir;
};
} // namespace

TEST_F(Grid, TheViewShowsTheRowsAsPaintedAndFollowsTheCursor) {
    QAbstractItemModel* model = View()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "数量");
    EXPECT_EQ(model->index(1, 0).data().toString(), "A2");
    EXPECT_EQ(model->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_NE(model->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));

    Form1->Table1.Last();
    Form1->DBGrid1->SetSelectedIndex(1);
    EXPECT_EQ(View()->currentIndex(), model->index(2, 1));
    Form1->Table1.Prior();
    EXPECT_EQ(View()->currentIndex(), model->index(1, 1));
}

TEST_F(Grid, AValueTypedIntoACellIsPostedWhenTheRowIsLeft) {
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
    EXPECT_EQ(Form1->Table1.RecNo(), 2);
    EXPECT_EQ(Form1->DBGrid1->SelectedIndex(), 1);
    EXPECT_EQ(Screen->ActiveControl(), Form1->DBGrid1);

    QTest::keyClicks(View(), "42");
    EXPECT_EQ(Form1->Table1.State(), dsEdit);
    auto* editor = View()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "42");

    QTest::keyClick(View(), Qt::Key_Down);
    EXPECT_EQ(Form1->Table1.State(), dsBrowse);
    EXPECT_EQ(Form1->Table1.RecNo(), 3);
    EXPECT_EQ(editor->text(), "1"); // the editor stays open, now on the next row's cell
    EXPECT_EQ(editor->geometry(), View()->visualRect(View()->model()->index(2, 1)));
    EXPECT_EQ(View()->model()->index(1, 1).data().toString(), "42");
    TTable stored;
    stored.SetDatabaseName(dir.Path());
    stored.SetTableName("lines.DB");
    stored.Open();
    stored.SetRecNo(2);
    EXPECT_EQ(stored.FieldByName("M13")->AsFloat(), 42);

    // A read-only column takes no typing.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(0, 0));
    QTest::keyClicks(View(), "9");
    EXPECT_EQ(Form1->Table1.State(), dsBrowse);
    EXPECT_EQ(Form1->Table1.FieldByName("M1")->AsString(), "A1");
}

TEST_F(Grid, ADateFillsItsDefaultWidthWhole) {
    Form1->Table1.Last();
    Form1->Table1.Edit();
    Form1->Table1.FieldByName("M1")->SetAsString("2024-02-02");
    Form1->Table1.Post();
    Form1->Table1.First();
    Pump();
    ASSERT_EQ(Form1->DBGrid1->Columns()[0]->Width(), 64);
    const QRect cell = View()->visualRect(View()->model()->index(2, 0));
    const QImage shot = View()->viewport()->grab().toImage();
    // The last digit, 2 + 9 × 6 pixels in, reaches above the middle of the row; a "…" in its place would not.
    int dark = 0;
    for (int y = cell.top() + 1; y < cell.center().y(); ++y)
        for (int x = cell.left() + 56; x < cell.left() + 62; ++x)
            if (qGray(shot.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 2);
}

// A figure wider than its column, at any width, shows the cut mark in place of its first digits and its
// whole value as the cell's tooltip; one that fits shows as it is, without a tooltip.
TEST_F(Grid, AFigureWiderThanItsColumnShowsTheCutMark) {
    Form1->DBGrid1->Columns()[1]->SetWidth(40);
    Form1->Table1.Last();
    Form1->Table1.Edit();
    Form1->Table1.FieldByName("M13")->SetAsFloat(-1234567.25); // not on red
    Form1->Table1.Post();
    Form1->Table1.First();
    Pump();
    const QImage shot = View()->viewport()->grab().toImage();
    auto dark = [&](int row, int from, int to) {
        const QRect cell = View()->visualRect(View()->model()->index(row, 1));
        int count = 0;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left() + from; x < std::min(cell.left() + to, cell.right()); ++x)
                if (qGray(shot.pixel(x, y)) < 128) ++count;
        return count;
    };
    const int mark = 2 + 3 * 6; // "###" from 2 pixels in, 6 pixels a character
    EXPECT_GT(dark(2, 0, mark), 10);
    EXPECT_EQ(dark(2, mark + 1, 40), 0) << "no digit beside the mark";
    EXPECT_GT(dark(0, 0, mark), 2) << "a figure that fits";

    auto tooltip = [&](int row) {
        QToolTip::hideText();
        const QPoint at = CellCentre(row, 1);
        QHelpEvent help(QEvent::ToolTip, at, View()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(View()->viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tooltip(0), "");
    EXPECT_EQ(tooltip(2), "-1234567.25");
}

// The drawn current cell follows a click within the row: typing goes where the highlight is.
TEST_F(Grid, AClickWithinTheRowMovesTheHighlight) {
    QAbstractItemModel* model = View()->model();
    const QColor highlight = QtColor(clNavy);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), highlight);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
    EXPECT_EQ(Form1->DBGrid1->SelectedIndex(), 1);
    EXPECT_EQ(model->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), highlight);
    EXPECT_NE(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), highlight);
    EXPECT_EQ(View()->currentIndex(), model->index(1, 1));
}

// A click on a column's title or a line's indicator moves nothing: the view's current cell stays the data's
// line, where typing goes.
TEST_F(Grid, AClickOnATitleOrIndicatorLeavesTheCurrentLine) {
    QAbstractItemModel* model = View()->model();
    Form1->Table1.Last();
    Form1->DBGrid1->SetSelectedIndex(1);
    QHeaderView* titles = View()->horizontalHeader();
    QHeaderView* indicators = View()->verticalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(0) + 5, titles->height() / 2));
    QTest::mouseClick(indicators->viewport(), Qt::LeftButton, {},
                      QPoint(indicators->width() / 2, indicators->sectionViewportPosition(0) + 3));
    EXPECT_EQ(Form1->Table1.RecNo(), 3);
    EXPECT_EQ(View()->currentIndex(), model->index(2, 1));
}

// Closing the cell editor in a line's last column (Esc, Enter) leaves the view's current cell on that line:
// the focus the editor held goes back to the view, not on as Tab would take it, to the next line.
TEST_F(Grid, ClosingTheEditorInTheLastColumnKeepsTheLine) {
    QAbstractItemModel* model = View()->model();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "Enter");
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(0, 1));
        QTest::keyClick(View(), Qt::Key_F2);
        ASSERT_TRUE(Form1->DBGrid1->EditorMode());
        QTest::keyClick(QApplication::focusWidget(), key);
        Pump();
        EXPECT_FALSE(Form1->DBGrid1->EditorMode());
        EXPECT_EQ(Form1->Table1.RecNo(), 1);
        EXPECT_EQ(View()->currentIndex(), model->index(0, 1));
        EXPECT_EQ(QApplication::focusWidget(), View()) << "the keys go on to the view, not a hidden editor";
    }
}

// F2 opens the cell editor; in it the clipboard keys copy, cut and paste, a paste as typed text.
TEST_F(Grid, TheCellEditorTakesTheClipboardKeys) {
    struct Case {
        const char* name;
        const char* typed; // after F2, before the key
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* clipboard; // before the key
        const char* editor;    // the editor's text after
        const char* copied;    // the clipboard after
    };
    const Case cases[] = {
        {"Ctrl+C copies the selected cell", "", Qt::Key_C, Qt::ControlModifier, "x", "8", "8"},
        {"Ctrl+Insert copies too", "", Qt::Key_Insert, Qt::ControlModifier, "x", "8", "8"},
        {"Ctrl+X cuts", "", Qt::Key_X, Qt::ControlModifier, "x", "", "8"},
        {"Ctrl+V replaces the selected text with the first line", "", Qt::Key_V, Qt::ControlModifier, "42\n7",
         "42", "42\n7"},
        {"Shift+Insert pastes at the caret", "1", Qt::Key_Insert, Qt::ShiftModifier, "5", "15", "5"},
        {"a paste passes the keys' gate: letters stay out of a number", "", Qt::Key_V, Qt::ControlModifier,
         "3a", "3", "3a"},
    };
    // Letters typed into the pieces column are refused, as the window's key handler does.
    Form1->DBGrid1->OnKeyPress = [](TObject*, char32_t& key) {
        if (key >= 'a' && key <= 'z') key = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->Table1.Cancel();
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
        QTest::keyClick(View(), Qt::Key_F2);
        ASSERT_TRUE(Form1->DBGrid1->EditorMode());
        QGuiApplication::clipboard()->setText(c.clipboard);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClicks(focused, c.typed);
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_TRUE(Form1->DBGrid1->EditorMode());
        EXPECT_EQ(Form1->DBGrid1->EditorText(), c.editor);
        auto* editor = View()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), c.editor);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
        EXPECT_EQ(Form1->Table1.RecordCount(), 3) << "no row is inserted";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
}

// Ctrl+A selects the typed text of the cell editor, so that a cut takes all of it.
TEST_F(Grid, CtrlASelectsTheEditorsWholeText) {
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
    QTest::keyClick(View(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "12");
    QGuiApplication::clipboard()->setText("x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(Form1->DBGrid1->EditorText(), "12") << "nothing selected, nothing cut";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    auto* editor = View()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Form1->DBGrid1->EditorText(), "");
    EXPECT_EQ(editor->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// A grid whose rows change while its window is hidden shows them, and the current cell, once shown again.
TEST_F(Grid, RowsChangedWhileHiddenShowWhenTheWindowShows) {
    Form1->Hide();
    Pump();
    Form1->Table1.Append();
    Form1->Table1.FieldByName("M1")->SetAsString("A4");
    Form1->Table1.Post();
    Form1->DBGrid1->SetSelectedIndex(1);
    Pump();
    Form1->Show();
    Pump();
    QAbstractItemModel* model = View()->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(3, 0).data().toString(), "A4");
    EXPECT_EQ(View()->currentIndex(), model->index(3, 1));
}

// A walk that edits every row of a large shown data set repaints the rows it changed and the rows the
// cursor passed, not every row at every step; a change elsewhere in the data set still repaints them all.
TEST_F(Grid, AWalkOverAShownGridRepaintsOnlyTheRowsItTouches) {
    constexpr int kRows = 5000;
    TDatabase& db = Form1->Table1.Database();
    const std::string path = db.FindFile("lines.DB");
    {
        TWriteBatch batch(db);
        for (int i = 3; i < kRows; ++i)
            db.Execute("INSERT INTO " + db.Attach(path) + ".lines (M1, M13) VALUES (?, 1)",
                       {"B" + std::to_string(i)}, {path});
    }
    Form1->Table1.Refresh();
    Pump();
    QAbstractItemModel* model = View()->model();
    ASSERT_EQ(model->rowCount(), kRows);
    long long touched = 0; // rows and row sections the model told the view to draw again
    int resets = 0;
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& top, const QModelIndex& bottom) {
        touched += bottom.row() - top.row() + 1;
    });
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, [&](Qt::Orientation o, int first, int last) {
        if (o == Qt::Vertical) touched += last - first + 1;
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    int scrolls = 0;
    QObject::connect(View()->verticalScrollBar(), &QScrollBar::valueChanged, [&] { ++scrolls; });

    TTable& lines = Form1->Table1;
    {
        TWriteBatch batch(db);
        for (lines.First(); !lines.Eof(); lines.Next()) {
            lines.Edit();
            lines.FieldByName("M13")->SetAsFloat(7);
            lines.Post();
        }
    }
    EXPECT_EQ(resets, 0);
    // Each of a step's seven events repaints two rows at most, cells and header; every row at every step
    // would be 25 million.
    EXPECT_LE(touched, 7 * 2 * 2LL * kRows);
    EXPECT_EQ(model->index(kRows - 1, 1).data().toString(), "7");
    EXPECT_EQ(model->index(kRows - 1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(View()->currentIndex().row(), kRows - 1);
    Pump();
    EXPECT_EQ(scrolls, 1) << "the view scrolls once, to where the walk ended";
    EXPECT_TRUE(View()->viewport()->rect().contains(View()->visualRect(View()->currentIndex())));

    touched = 0;
    db.Execute("UPDATE " + db.Attach(path) + ".lines SET M13 = 2 WHERE M1 = 'A1'", {}, {path});
    lines.Refresh();
    EXPECT_GE(touched + resets * kRows, kRows);
    EXPECT_EQ(model->index(0, 1).data().toString(), "2");
}

// Rows appended one by one to a shown grid reach the view together once the events being handled are
// done: a whole refresh per row would lay out every row's section again, the fill growing with the
// square of its rows.
TEST_F(Grid, RowsAppendedToAShownGridShowTogether) {
    constexpr int kRows = 5000;
    QAbstractItemModel* model = View()->model();
    long long touched = 0; // rows and row sections the model told the view about
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& top, const QModelIndex& bottom) {
        touched += bottom.row() - top.row() + 1;
    });
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, [&](Qt::Orientation o, int first, int last) {
        if (o == Qt::Vertical) touched += last - first + 1;
    });
    QObject::connect(model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { touched += last - first + 1; });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { touched += model->rowCount(); });

    TTable& lines = Form1->Table1;
    {
        TWriteBatch batch(lines.Database());
        for (int i = 0; i < kRows; ++i) {
            lines.Append();
            lines.FieldByName("M1")->SetAsString("B" + std::to_string(i));
            lines.FieldByName("M13")->SetAsFloat(i % 10);
            lines.Post();
        }
    }
    Pump(); // the rows show
    Pump(); // the view scrolls to the cursor
    // A refresh of every row at every append would be 12.5 million.
    EXPECT_LE(touched, 2LL * kRows);
    ASSERT_EQ(model->rowCount(), kRows + 3);
    EXPECT_EQ(model->index(kRows + 2, 0).data().toString(), "B4999");
    EXPECT_EQ(model->index(kRows + 2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(View()->currentIndex().row(), kRows + 2);
    EXPECT_TRUE(View()->viewport()->rect().contains(View()->visualRect(View()->currentIndex())));
}

// Refiltered to no rows, the grid still shows its selected column.
TEST_F(Grid, AnEmptyGridShowsItsSelectedColumn) {
    Form1->SetWidth(120);
    Form1->DBGrid1->SetWidth(100);
    Form1->DBGrid1->SetSelectedIndex(1);
    Pump();
    ASSERT_GT(View()->horizontalScrollBar()->value(), 0);
    Form1->Table1.SetFilter("M1='none'");
    Form1->Table1.SetFiltered(true);
    Form1->DBGrid1->SetSelectedIndex(0);
    Pump();
    EXPECT_EQ(View()->model()->rowCount(), 0);
    EXPECT_EQ(View()->horizontalScrollBar()->value(), 0);
}

// The drop-down cell editor picks only an entry chosen in its open list: the focus leaving it with the
// text of an entry other than its current one reaches the core as nothing at all.
TEST_F(Grid, OnlyAnEntryChosenInTheOpenListIsPicked) {
    Form1->DBGrid1->Columns()[1]->PickList.Assign({"1", "8", "3"});
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(0, 1)); // 3, the list's last
    QTest::keyClick(View(), Qt::Key_F2);
    auto* picker = View()->viewport()->findChild<QComboBox*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    ASSERT_EQ(picker->currentText(), "3");
    picker->lineEdit()->setFocus(Qt::OtherFocusReason);

    const unsigned long actions = UserInput::ActionNumber();
    View()->setFocus(Qt::OtherFocusReason);
    Pump();
    EXPECT_EQ(UserInput::ActionNumber(), actions) << "nothing reached the core";
    EXPECT_EQ(Form1->Table1.State(), dsBrowse);

    picker->showPopup();
    Pump();
    ASSERT_TRUE(picker->view()->isVisible());
    picker->view()->setCurrentIndex(picker->model()->index(1, 0));
    QTest::keyClick(picker->view(), Qt::Key_Return);
    EXPECT_FALSE(picker->view()->isVisible());
    EXPECT_EQ(Form1->Table1.State(), dsEdit);
    EXPECT_EQ(Form1->Table1.FieldByName("M13")->AsString(), "8") << "the entry chosen in the list";
    Form1->Table1.Cancel();
}

// The drop-down cell editor shows what the core holds: the focus leaving it with a text that matches an
// entry in another letter case leaves the text as typed (the core stores that, and completes it as such).
TEST_F(Grid, TheListsEditorKeepsTheTextTypedWhenTheFocusLeaves) {
    TColumn* code = Form1->DBGrid1->Columns()[0];
    code->SetReadOnly(false);
    code->PickList.Assign({"A1", "A2", "A3"});
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(0, 0));
    QTest::keyClicks(View(), "a2");
    Pump();
    auto* picker = View()->viewport()->findChild<QComboBox*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    ASSERT_EQ(picker->currentText(), "a2");
    picker->lineEdit()->setFocus(Qt::OtherFocusReason);

    const int below = View()->visualRect(View()->model()->index(2, 0)).bottom() + 4;
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(CellCentre(0, 1).x(), below));
    View()->setFocus(Qt::OtherFocusReason);
    Pump();
    EXPECT_EQ(Form1->DBGrid1->EditorText(), "a2");
    EXPECT_EQ(picker->currentText(), "a2") << "the editor shows what the core holds";
    Form1->Table1.Cancel();
}

// The open list starts on the cell's own value, highlighted; on no entry when the list lacks it (narrowed
// since the value was stored). Enter or Esc there closes it and changes nothing.
TEST_F(Grid, TheListOpensOnTheCellsValue) {
    struct Case {
        const char* name;
        std::vector<std::string> items;
        int highlighted; // -1: none
    };
    const Case cases[] = {{"the value listed", {"1", "8", "3"}, 2}, {"the value not listed", {"1", "8"}, -1}};
    for (const Case& c : cases) {
        Form1->DBGrid1->Columns()[1]->PickList.Assign(c.items);
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Return ? ", Enter" : ", Esc"));
            QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(0, 1)); // 3
            QTest::keyClick(View(), Qt::Key_F2);
            auto* picker = View()->viewport()->findChild<QComboBox*>();
            ASSERT_NE(picker, nullptr);
            picker->showPopup();
            Pump();
            ASSERT_TRUE(picker->view()->isVisible());
            EXPECT_EQ(picker->view()->currentIndex().row(), c.highlighted);
            EXPECT_EQ(picker->currentText(), "3");
            QTest::keyClick(picker->view(), key);
            Pump();
            EXPECT_FALSE(picker->view()->isVisible());
            EXPECT_EQ(Form1->Table1.State(), dsBrowse);
            EXPECT_FALSE(Form1->DBGrid1->RowChangedByUser());
            EXPECT_EQ(Form1->Table1.FieldByName("M13")->AsString(), "3");
            QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(1, 0)); // the editor closes
            Pump();
            EXPECT_EQ(Form1->Table1.RecordCount(), 3);
            Form1->Table1.First();
            EXPECT_EQ(Form1->Table1.FieldByName("M13")->AsString(), "3");
        }
    }
}

// With the keys on a cell and no editor open, text committed by an input method and a paste open the
// editor and go into the cell as typed letters do, a list's column included.
TEST_F(Grid, InputMethodTextAndAPasteReachAClosedCell) {
    struct Case {
        const char* name;
        bool pickList;
        bool paste; // else an input method commits the text
    };
    const Case cases[] = {{"input method", false, false},
                          {"paste", false, true},
                          {"input method into a list's column", true, false},
                          {"paste into a list's column", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TColumn* code = Form1->DBGrid1->Columns()[0];
        code->SetReadOnly(false);
        code->PickList.Assign(c.pickList ? std::vector<std::string>{"钢管", "扣件"}
                                         : std::vector<std::string>{});
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // the editor closes
        ASSERT_FALSE(Form1->DBGrid1->EditorMode());
        if (c.paste) {
            QGuiApplication::clipboard()->setText("钢管");
            QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent input;
            input.setCommitString(QString::fromUtf8("钢管"));
            QApplication::sendEvent(View(), &input);
        }
        Pump();
        EXPECT_TRUE(Form1->DBGrid1->EditorMode());
        EXPECT_EQ(Form1->DBGrid1->EditorText(), "钢管");
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, CellCentre(2, 1)); // the row is left
        Pump();
        Form1->Table1.First();
        Form1->Table1.Next();
        EXPECT_EQ(Form1->Table1.FieldByName("M1")->AsString(), "钢管");
        Form1->Table1.Edit();
        Form1->Table1.FieldByName("M1")->SetAsString("A2");
        Form1->Table1.Post();
    }
}
