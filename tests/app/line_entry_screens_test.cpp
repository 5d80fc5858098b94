// The line being entered, left in every way, through the real widgets on the offscreen platform. Each row
// brings a line into a state, leaves it one way, and says how it ended: stored in the document the clerk
// saw, dropped, completed from the catalogue, or refused; with the questions asked on the way. Nothing of
// a line survives into the next opening of its window.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/fixture_program.h"
#include "billing/payments_window.h"
#include "contracts/catalogue_window.h"
#include "contracts/change_locks.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_register_window.h"
#include "contracts/document_window.h"
#include "settlement/manual_sheet.h"
#include "settlement/settlement_window.h"
#include "shell/login_window.h"
#include "shell/password_prompt.h"
#include "shell/permission_window.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"
#include "stock/purchases_window.h"
#include "stock/sales_window.h"
#include "stock/stock_take_window.h"
#include "stock/stock_window.h"
#include "support/edit_password_home.h"
#include "support/exact_rows.h"
#include "support/table_rows.h"

namespace {

enum class Ends { Stored, Dropped, Completed, Refused };
const char* const kEndNames[] = {"stored", "dropped", "completed", "refused"};

// Two documents of each direction for HT'1, at rents and fee prices agreed apart from the catalogue's, the
// first rent-out document with a fee line stored without a date; a sales document, purchases and payments.
void WriteLines() {
    for (const int kind : {1, -1})
        for (const int n : {1, 2}) {
            const bool out = kind == 1;
            AddRow("tavo21.DB", {{"M1", "GG6"},
                                 {"M2", "钢管"},
                                 {"M3", "6米"},
                                 {"M4", "米"},
                                 {"M6", 0.045},
                                 {"M8", "2024-04-0" + std::to_string(n)},
                                 {"M9", 0.1},
                                 {"M13", 0.0},
                                 {out ? "M16" : "M11", 10.0},
                                 {out ? "M17" : "M5", 60.0},
                                 {"M10", "HT'1"},
                                 {"M18", kind},
                                 {"M20", "HT'1-" + std::to_string(n)},
                                 {"M21", n}});
            AddRow("tavo21.DB", {{"M1", "KJ"},
                                 {"M2", "扣件"},
                                 {"M4", "个"},
                                 {"M6", 0.008},
                                 {"M8", "2024-04-0" + std::to_string(n)},
                                 {"M9", 0.15},
                                 {out ? "M16" : "M11", 40.0},
                                 {out ? "M17" : "M5", 40.0},
                                 {"M10", "HT'1"},
                                 {"M18", kind},
                                 {"M20", "HT'1-" + std::to_string(n)},
                                 {"M21", n}});
        }
    AddRow("tavo21.DB", {{"M1", "F1"}, {"M2", "钢管"}, {"M3", "清理上油"}, {"M4", "米"}, {"M9", 0.5}, {"M13", 30.0},
                         {"M17", 60.0}, {"M19", "清理上油"}, {"M10", "HT'1"}, {"M18", 1}, {"M20", "HT'1-1"},
                         {"M21", 1}, {"mz", 1}});
    AddRow("tavo5.DB", {{"M1", "S000001"}, {"M2", "1,080.00"}, {"M3", "甲公司"}});
    for (const auto& [code, name, unit, quantity, price] :
         {std::tuple{"GG6", "钢管", "米", 60.0, 18.0}, {"KJ", "扣件", "个", 100.0, 0.0}})
        AddRow("tavo4.DB", {{"M7", code}, {"M1", name}, {"M3", unit}, {"M4", quantity}, {"M5", price},
                            {"M6", quantity * price}, {"M8", "S000001"}, {"M9", "2024-04-02"}});
    for (const auto& [code, name, unit, quantity] : {std::tuple{"GG6", "钢管", "米", 60.0}, {"KJ", "扣件", "个", 500.0}})
        AddRow("tavogj.DB", {{"Bh", code}, {"Rq", "2024-04-03"}, {"Mc", name}, {"Dw", unit}, {"Sl", quantity},
                             {"Dj", 20.0}});
    for (const auto& [kind, amount] : {std::pair{"押金", 500.0}, {"租金", 1200.0}})
        AddRow("taget.db", {{"M1", "2024-04-05"}, {"M3", amount}, {"M4", kind}, {"M5", "现金"}, {"M7", "HT'1"}});
    for (const auto& [code, quantity] : {std::pair{"GG6", 60.0}, {"KJ", 200.0}})
        AddRow("tavo2.DB", {{"M1", code}, {"M14", "2024-04-01"}, {"M8", "2024-04-20"}, {"M5", quantity},
                            {"M6", 0.05}, {"M10", "HT'1"}});
}

QWidget* WidgetOf(const TComponent* component) {
    return QtBackend::Current()->WidgetOf(component);
}

void Pump() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// One window with a line grid, as the clerk opens it from the main window.
struct LineWindow {
    const char* name;
    std::function<void()> open;
    std::function<TForm*()> form;
    std::function<TDBGrid*()> grid;
    const char* file;
    const char* openClears = nullptr; // a field every opening empties by design (报表统计's ticks)
};

void ClickWidget(TControl* control) {
    Pump();
    QTest::mouseClick(WidgetOf(control), Qt::LeftButton);
    Pump();
}

const LineWindow kRentOut{"出租单", [] { ClickWidget(Form2->SpeedButton4); }, [] { return (TForm*)Form18; },
                          [] { return Form18->DBGrid2->Visible() ? Form18->DBGrid2 : Form18->DBGrid1; },
                          "tavo21.DB"};
const LineWindow kReturn{"退租单", [] { ClickWidget(Form2->SpeedButton3); }, [] { return (TForm*)Form19; },
                         [] { return Form19->DBGrid1; }, "tavo21.DB"};
const LineWindow kSales{"销售单据", [] { ClickWidget(Form2->SpeedButton12); }, [] { return (TForm*)Form5; },
                        [] { return Form5->DBGrid1; }, "tavo4.DB"};
const LineWindow kPurchases{"器材购进",
                            [] {
                                if (!Form44->Visible()) ClickWidget(Form2->SpeedButton15);
                                ClickWidget(Form44->BitBtn4);
                            },
                            [] { return (TForm*)Form47; }, [] { return Form47->DBGrid1; }, "tavogj.DB"};
const LineWindow kStockTake{"盘亏盘盈",
                            [] {
                                if (!Form44->Visible()) ClickWidget(Form2->SpeedButton15);
                                ClickWidget(Form44->BitBtn5);
                            },
                            [] { return (TForm*)Form48; }, [] { return Form48->DBGrid1; }, "tavopd.DB"};
// The manual sheet: 结算单 opened with 手动直列 chosen.
const LineWindow kSheet{"结算单",
                        [] {
                            Form1->RadioButton1->SetChecked(true);
                            ClickWidget(Form2->SpeedButton6);
                        },
                        [] { return (TForm*)Form1; }, [] { return Form1->DBGrid3; }, "tavo2.DB"};
const LineWindow kCatalogue{"器材设置", [] { UserInput::Pick(Form2->N11); }, [] { return (TForm*)Form3; },
                            [] { return Form3->DBGrid1; }, "tavo.DB"};
const LineWindow kPayments{"收款管理", [] { ClickWidget(Form2->SpeedButton13); }, [] { return (TForm*)Form36; },
                           [] { return Form36->DBGrid1; }, "taget.db"};
const LineWindow kStatistics{"报表统计", [] { ClickWidget(Form2->SpeedButton10); }, [] { return (TForm*)Form27; },
                             [] { return Form27->DBGrid1; }, "tavo3.DB", "M0"};
const LineWindow kPermissions{"权限设置",
                              [] {
                                  ClickWidget(Form2->SpeedButton8);
                                  ClickWidget(Form16->BitBtn3);
                              },
                              [] { return (TForm*)Form53; }, [] { return Form53->DBGrid2; }, "tqx.db"};

// Text typed into a box above the grid, over what it held, then Tab.
void TypeIntoBox(TWinControl* box, const char* text) {
    QWidget* widget = WidgetOf(box);
    QWidget* edit = widget->childAt(widget->rect().center());
    edit = edit ? edit : widget;
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromUtf8(text));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : edit, Qt::Key_Tab);
    Pump();
}

// The clerk at one window: clicks, keys and typing through Qt; message boxes answered as queued (确定 /
// the first button when none is), password prompts cancelled, and every text asked recorded.
class Clerk : public QObject {
public:
    explicit Clerk(const LineWindow& window) : w_(window) { qApp->installEventFilter(this); }
    ~Clerk() override { qApp->removeEventFilter(this); }

    // Opens the window, runs the steps once it is up and closes it by its close box (or its own close
    // button) when the steps left it open.
    void Visit(const std::function<void()>& steps) {
        bool done = false, returned = false;
        std::function<void()> start = [&] {
            QWidget* window = WidgetOf(w_.form());
            if (!(w_.form()->Visible() && window && window->isVisible()) && !returned)
                return QTimer::singleShot(5, start);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
            EXPECT_TRUE(QTest::qWaitFor([this] { return View() && View()->isVisible(); }));
            Pump();
            steps();
            if (w_.form()->Visible() && w_.form()->ModalResult() == mrNone) CloseBox();
            done = true;
        };
        QTimer::singleShot(0, start);
        w_.open();
        returned = true;
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Pump();
    }

    QTableView* View() const { return qobject_cast<QTableView*>(WidgetOf(w_.grid())); }
    void ClickCell(int row, int column) {
        QTableView* view = View();
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        ASSERT_TRUE(view->viewport()->rect().contains(view->visualRect(index).center()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        Pump();
    }
    QWidget* KeyTarget() const {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == View() || View()->isAncestorOf(focus)) ? focus : View();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(KeyTarget(), key, modifiers);
        Pump();
    }
    void Type(const char* text) {
        QTest::keyClicks(KeyTarget(), QString::fromUtf8(text));
        Pump();
    }
    void Press(TControl* button) { ClickWidget(button); }
    // Text committed by an input method, as Chinese is typed.
    void Commit(const char* text) {
        QInputMethodEvent committed;
        committed.setCommitString(QString::fromUtf8(text));
        QApplication::sendEvent(KeyTarget(), &committed);
        Pump();
    }
    // An entry chosen in the open drop-down of the cell being entered.
    void Pick(const char* item) {
        auto* picker = View()->viewport()->findChild<QComboBox*>();
        ASSERT_TRUE(picker && picker->isVisible());
        picker->showPopup();
        Pump();
        ASSERT_GE(picker->findText(QString::fromUtf8(item)), 0);
        picker->view()->setCurrentIndex(picker->model()->index(picker->findText(QString::fromUtf8(item)), 0));
        QTest::keyClick(picker->view(), Qt::Key_Return);
        Pump();
    }

    void CloseBox() {
        WidgetOf(w_.form())->close();
        Pump();
    }
    // The next message box is answered by the button with this text.
    void Answer(const char* button) { answers_.push_back(button); }

    std::vector<std::string> asked;
    std::vector<std::string> titles; // of the boxes asked
    int prompts = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            asked.push_back(box->text().toStdString());
            titles.push_back(box->windowTitle().toStdString());
            std::string answer = answers_.empty() ? "" : answers_.front();
            if (!answers_.empty()) answers_.erase(answers_.begin());
            QTimer::singleShot(0, box, [box, answer] {
                for (QAbstractButton* button : box->buttons())
                    if (answer.empty() || button->text().toStdString() == answer) return button->click();
            });
        } else if (Form24 && watched == WidgetOf(Form24)) {
            ++prompts;
            QTimer::singleShot(0, [] {
                if (Form24->Visible()) Form24->SetModalResult(mrCancel);
            });
        }
        return false;
    }

private:
    const LineWindow& w_;
    std::vector<std::string> answers_;
};

using Rows = std::map<long long, ExactRow>;

// What a visit did to the table file: rows added and rows changed, each as its stored values.
struct Changes {
    std::vector<ExactRow> added;
    std::vector<ExactRow> changed;
    size_t removed = 0;
};

// The rows as the window's next opening leaves them, the field that opening empties by design taken as it
// was before.
Rows OpenedAgain(const LineWindow& window, const Rows& before) {
    Rows rows = ExactRowsById(window.file);
    if (!window.openClears) return rows;
    for (auto& [id, line] : rows) {
        const auto was = before.find(id);
        if (was == before.end() || line.quoted[window.openClears] != "''") continue;
        ExactRow now = line, then = was->second;
        now.quoted.erase(window.openClears);
        then.quoted.erase(window.openClears);
        if (now.quoted == then.quoted) line = was->second;
    }
    return rows;
}

Changes Compare(const Rows& before, const Rows& after) {
    Changes changes;
    for (const auto& [id, row] : after) {
        const auto was = before.find(id);
        if (was == before.end())
            changes.added.push_back(row);
        else if (was->second.exact != row.exact)
            changes.changed.push_back(row);
    }
    for (const auto& [id, row] : before)
        if (!after.contains(id)) ++changes.removed;
    return changes;
}

std::string Field(const ExactRow& row, const char* name) {
    const auto at = row.quoted.find(name);
    return at == row.quoted.end() ? "" : at->second;
}

// One row of the table: a window (opened in a display mode for the document windows), the shortest steps
// that bring the line to its state and leave it, the end, and what must hold of what was stored.
struct Case {
    const char* name;
    const LineWindow& window;
    int mode; // display mode of a document window; -1 for the other windows
    std::function<void(Clerk&)> steps;
    Ends ends;
    std::function<void(const Changes&)> holds = {};
    std::vector<std::string> asked = {};
};

// What 收款管理 says when its year box holds "-": its boxes open on today's month and day.
std::string UnformedPaymentDate() {
    int year, month, day;
    DecodeDate(Date(), year, month, day);
    return "-年" + std::to_string(month) + "月" + std::to_string(day) + "日 日期格式无效！";
}

// The rent and compensation HT'1 holds are those of its payments listed (收款管理 writes them on closing).
void ContractHoldsListedPayments() {
    TTable payments;
    payments.SetTableName("taget.db");
    payments.Open();
    double rent = 0;
    for (payments.First(); !payments.Eof(); payments.Next())
        if (payments.FieldByName("M7")->AsString() == "HT'1" && payments.FieldByName("M4")->AsString() == "租金")
            rent += payments.FieldByName("M3")->AsFloat();
    TTable contracts;
    contracts.SetTableName("tavo3.DB");
    contracts.Open();
    ASSERT_TRUE(contracts.Locate("M1", {Variant("HT'1")}));
    EXPECT_DOUBLE_EQ(contracts.FieldByName("M10")->AsFloat(), rent);
    EXPECT_DOUBLE_EQ(contracts.FieldByName("M13")->AsFloat(), 0.0);
}

// The line stored in the shown document: contract, document number and kind.
std::function<void(const Changes&)> InShownDocument(int kind, const char* document, const char* field,
                                                    const char* value) {
    return [=](const Changes& c) {
        ASSERT_EQ(c.added.size(), 1u);
        const ExactRow& line = c.added.front();
        EXPECT_EQ(Field(line, "M10"), "'HT''1'");
        EXPECT_EQ(Unquoted(Field(line, "M20")), document);
        EXPECT_EQ(std::stod(Field(line, "M18")), kind);
        EXPECT_EQ(Field(line, field), value);
        EXPECT_TRUE(c.changed.empty());
    };
}

// The 300 of 其它应收 stored in the shown rent-out document HT'1-2, on this date.
std::function<void(const Changes&)> DatedInShownDocument(const char* date) {
    return [=](const Changes& c) {
        InShownDocument(1, "HT'1-2", "M13", "300.0")(c);
        if (!c.added.empty()) {
            EXPECT_EQ(Field(c.added.front(), "M8"), date);
        }
    };
}

// Nothing of the catalogue changed but the lines its close purged (the fixture holds one marked deleted).
std::function<void(const Changes&)> OnlyPurged(size_t lines) {
    return [=](const Changes& c) {
        EXPECT_TRUE(c.added.empty());
        EXPECT_TRUE(c.changed.empty());
        EXPECT_EQ(c.removed, lines);
    };
}

// The catalogue closed by its close box and opened again from the menu.
void CloseAndOpenAgain(Clerk& c) {
    c.CloseBox();
    UserInput::Pick(Form2->N11);
    Pump();
}

enum { kCode = 0, kName = 2, kPieces = 4, kUnit = 6, kRent = 7, kFinding = 7, kOther = 9 };

// A new sheet line: stored in the shown contract's sheet, holding what was typed; the stored lines as they
// were.
std::function<void(const Changes&)> InShownSheet(const char* field, const char* value) {
    return [=](const Changes& c) {
        ASSERT_EQ(c.added.size(), 1u);
        EXPECT_EQ(Field(c.added.front(), "M10"), "'HT''1'");
        EXPECT_EQ(Field(c.added.front(), field), value);
        EXPECT_TRUE(c.changed.empty());
    };
}

// 收款管理: 添加, the new row's 类型 picked 退押金, its 实收金额 clicked and 500 typed; the row is left next.
void TypeRefund(Clerk& c) {
    c.Press(Form36->SpeedButton1);
    c.Key(Qt::Key_F2);
    c.Pick("退押金");
    c.ClickCell(2, 2);
    c.Type("500");
}

// The refund typed stored as a refund, the payments listed before it as they were; closing wrote the
// contract's received money from them.
void RefundStoredNegative(const Changes& c) {
    ASSERT_EQ(c.added.size(), 1u);
    EXPECT_EQ(Field(c.added.front(), "M4"), "'退押金'");
    EXPECT_EQ(Field(c.added.front(), "M3"), "-500.0");
    EXPECT_TRUE(c.changed.empty());
    ContractHoldsListedPayments();
}

// 报表统计 with both terminated marks shown: HT'1 and HT-2 listed.
void ShowEveryContract(Clerk&) {
    ClickWidget(Form27->CheckBox1);
    ASSERT_EQ(Form27->Query1->RecordCount(), 2);
}

// The contracts as numbered, with their terminated marks, ticked by the clicks in the list and by nothing
// else.
std::function<void(const Changes&)> OnlyTicked(size_t rows) {
    return [=](const Changes& c) {
        EXPECT_TRUE(c.added.empty());
        EXPECT_EQ(c.removed, 0u);
        EXPECT_EQ(c.changed.size(), rows);
        TTable contracts;
        contracts.SetTableName("tavo3.DB");
        contracts.Open();
        std::map<std::string, std::string> marks;
        for (contracts.First(); !contracts.Eof(); contracts.Next())
            marks[contracts.FieldByName("M1")->AsString()] = contracts.FieldByName("M11")->AsString();
        EXPECT_EQ(marks, (std::map<std::string, std::string>{{"HT'1", "否"}, {"HT-2", "是"}}));
    };
}

class LineEntryScreens : public ::testing::TestWithParam<size_t> {};

std::vector<Case> Cases() {
    return {
        // Leaving a new line typed into outside 编号: every way stores it in the shown document.
        {"出租单 分单显示: line 2 日租金, Enter, ↓, 7, close box", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(1, kRent);
             c.Key(Qt::Key_Return);
             c.Key(Qt::Key_Down);
             c.Type("7");
         },
         Ends::Stored, InShownDocument(1, "HT'1-2", "M9", "7.0")},
        {"出租单 分单显示: line 2 日租金, ↓, 7, click line 1", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(1, kRent);
             c.Key(Qt::Key_Down);
             c.Type("7");
             c.ClickCell(0, kRent);
         },
         Ends::Stored, InShownDocument(1, "HT'1-2", "M6", "7.0")},
        {"出租单 分单显示: ↓ past the last line, 其它应收 300, 选择合同", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(1, kOther);
             c.Key(Qt::Key_Down);
             c.Type("300");
             c.Press(Form18->SpeedButton13);
             if (Form23->Visible()) Form23->Close();
         },
         Ends::Stored, InShownDocument(1, "HT'1-2", "M13", "300.0")},
        {"出租单 分单显示: ↓ past the last line, 300, 前单", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(1, kOther);
             c.Key(Qt::Key_Down);
             c.Type("300");
             c.Press(Form18->SpeedButton8);
         },
         Ends::Stored, InShownDocument(1, "HT'1-2", "M13", "300.0")},
        {"出租单 分单显示: ↓ past the last line, 300, 合并显示", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(1, kOther);
             c.Key(Qt::Key_Down);
             c.Type("300");
             UserInput::Pick(Form18->RadioGroup1, kCombined);
             Pump();
         },
         Ends::Stored, InShownDocument(1, "HT'1-2", "M13", "300.0")},
        {"退租单 分单显示: ↓ past the last line, 其它应收 300, close box", kReturn, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(1, kOther);
             c.Key(Qt::Key_Down);
             c.Type("300");
         },
         Ends::Stored, InShownDocument(-1, "HT'1-2", "M13", "300.0")},
        {"退租单 合并显示 → 分单显示: ↓ past the last line, 300, close box", kReturn, kCombined,
         [](Clerk& c) {
             UserInput::Pick(Form19->RadioGroup1, kOneDocument);
             Pump();
             c.ClickCell(1, kOther);
             c.Key(Qt::Key_Down);
             c.Type("300");
         },
         Ends::Stored, InShownDocument(-1, "HT'1-1", "M13", "300.0")},
        // A code typed into a new line: closing completes it as a click elsewhere does.
        {"出租单 分单显示: 添加, gg6, close box", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.Press(Form18->SpeedButton1);
             c.Type("gg6");
         },
         Ends::Completed,
         [](const Changes& c) {
             InShownDocument(1, "HT'1-2", "M1", "'GG6'")(c);
             EXPECT_EQ(Field(c.added.front(), "M2"), "'钢管'");
         }},
        // Another display mode ends the line being typed then, in the document shown: completed, the
        // clerk told of a code the catalogue lacks; nothing of it waits for the close.
        {"出租单 分单显示: line 1 编号, 12.5, 汇总显示, close box", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(0, kCode);
             c.Type("12.5");
             UserInput::Pick(Form18->RadioGroup1, kAllDocuments);
             Pump();
             EXPECT_EQ(LineTables->RentOutLines().State(), dsBrowse) << "the mode switch ended the line";
         },
         Ends::Completed,
         [](const Changes& c) {
             ASSERT_EQ(c.changed.size(), 1u);
             EXPECT_EQ(Field(c.changed.front(), "M1"), "'12.5'");
             EXPECT_EQ(Field(c.changed.front(), "M20"), "'HT''1-2'");
         },
         {"必须输入器材库中已有的编号，如没有可以到器材设置中添加!"}},
        // Document date boxes that form no date: the close is refused in the window's own words, the line
        // waits as typed and is completed with the date once the clerk corrects the year.
        {"出租单 分单显示: 年 -, 添加, gg6, close box, 年 2024, close box", kRentOut, kOneDocument,
         [](Clerk& c) {
             TypeIntoBox(Form18->Edit1, "-");
             c.Press(Form18->SpeedButton1);
             c.Type("gg6");
             c.CloseBox();
             EXPECT_TRUE(Form18->Visible()) << "the close waits for a date";
             TypeIntoBox(Form18->Edit1, "2024");
         },
         Ends::Completed,
         [](const Changes& c) {
             InShownDocument(1, "HT'1-2", "M1", "'GG6'")(c);
             EXPECT_EQ(Field(c.added.front(), "M2"), "'钢管'");
             EXPECT_EQ(Field(c.added.front(), "M8"), "'2024-04-02'");
         },
         {"-年4月2日 日期格式无效！"}},
        // A new line nothing was typed into goes, however it is left.
        {"出租单 分单显示: ↓ past the last line, close box", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(1, kRent);
             c.Key(Qt::Key_Down);
         },
         Ends::Dropped},
        {"出租单 分单显示: ↓ past the last line, 7, Esc, Esc, close box", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(1, kRent);
             c.Key(Qt::Key_Down);
             c.Type("7");
             c.Key(Qt::Key_Escape);
             c.Key(Qt::Key_Escape);
         },
         Ends::Dropped},
        {"出租单 分单显示: 添加, Backspace, ↓", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.Press(Form18->SpeedButton1);
             c.Key(Qt::Key_Backspace);
             c.Key(Qt::Key_Down);
         },
         Ends::Dropped},
        {"收款管理: ↓ past the last row, 关闭 by the close box", kPayments, -1,
         [](Clerk& c) {
             c.ClickCell(1, 1);
             c.Key(Qt::Key_Down);
         },
         Ends::Dropped},
        // A new row whose date the clerk cleared, or whose kind was typed and taken back, holds no payment.
        {"收款管理: ↓ past the last row, its 日期 cleared, close box", kPayments, -1,
         [](Clerk& c) {
             c.ClickCell(1, 1);
             c.Key(Qt::Key_Down);
             c.ClickCell(2, 1);
             c.Key(Qt::Key_Backspace);
         },
         Ends::Dropped},
        {"收款管理: ↓ past the last row, 类型 abc taken back, Tab, close box", kPayments, -1,
         [](Clerk& c) {
             c.ClickCell(1, 0);
             c.Key(Qt::Key_Down);
             c.Type("abc");
             for (int i = 0; i < 3; ++i)
                 c.Key(Qt::Key_Backspace);
             c.Key(Qt::Key_Tab);
         },
         Ends::Dropped},
        // A deleted row takes what was typed into it along: leaving the kind column of the next row does not
        // restamp that row's date.
        {"收款管理: line 1 类型 abc, Page Up, 删除, Tab", kPayments, -1,
         [](Clerk& c) {
             c.ClickCell(0, 0);
             c.Type("abc");
             c.Key(Qt::Key_PageUp);
             c.Press(Form36->SpeedButton2);
             c.Key(Qt::Key_Tab);
         },
         Ends::Dropped,
         [](const Changes& c) {
             EXPECT_EQ(c.removed, 1u);
             EXPECT_TRUE(c.added.empty());
             EXPECT_TRUE(c.changed.empty()) << "the payment left keeps its date";
         }},
        // A refund is stored negative however its amount is left: the sign rule runs on the row typed in,
        // before the cursor comes to another row, and never on the row clicked.
        {"收款管理: 添加, F2, pick 退押金, click its 实收金额, 500, click line 1 类型", kPayments, -1,
         [](Clerk& c) {
             TypeRefund(c);
             c.ClickCell(0, 0);
         },
         Ends::Stored, RefundStoredNegative},
        {"收款管理: 添加, F2, pick 退押金, click its 实收金额, 500, click line 1 实收金额", kPayments, -1,
         [](Clerk& c) {
             TypeRefund(c);
             c.ClickCell(0, 2);
         },
         Ends::Stored, RefundStoredNegative},
        {"收款管理: 添加, F2, pick 退押金, click its 实收金额, 500, ↑", kPayments, -1,
         [](Clerk& c) {
             TypeRefund(c);
             c.Key(Qt::Key_Up);
         },
         Ends::Stored, RefundStoredNegative},
        {"收款管理: 添加, F2, pick 退押金, click its 实收金额, 500, close box", kPayments, -1, TypeRefund,
         Ends::Stored, RefundStoredNegative},
        // Date boxes that form no date are said in Chinese: 添加 stores no payment without a date, and 更改
        // leaves the payment as it was.
        {"收款管理: 年 -, 添加", kPayments, -1, 
         [](Clerk& c) {
             TypeIntoBox(Form36->Edit6, "-");
             c.Press(Form36->SpeedButton1);
         },
         Ends::Refused, {}, {UnformedPaymentDate()}},
        {"收款管理: 年 -, line 1 类型, 更改", kPayments, -1,
         [](Clerk& c) {
             TypeIntoBox(Form36->Edit6, "-");
             c.ClickCell(0, 0);
             c.Press(Form36->SpeedButton6);
         },
         Ends::Refused, {}, {UnformedPaymentDate()}},
        // 删除 on a user row being added drops it: no user "*" is stored for it.
        {"权限设置: Alt+↓ past the last user, 删除", kPermissions, -1,
         [](Clerk& c) {
             c.ClickCell(0, 0);
             c.Key(Qt::Key_Down, Qt::AltModifier);
             EXPECT_EQ(Form51->Table1->State(), dsInsert);
             c.Press(Form53->SpeedButton2);
         },
         Ends::Dropped},
        // A new sheet line typed into without a code lies in the shown contract's sheet, however it is left,
        // and its completion acts on it alone.
        {"结算单: line 1 数量, Tab, Insert, GG3 in 单位, close box", kSheet, -1,
         [](Clerk& c) {
             c.ClickCell(0, kSheetQuantity);
             c.Key(Qt::Key_Tab);
             c.Key(Qt::Key_Insert);
             c.Type("GG3");
         },
         Ends::Stored, InShownSheet("M4", "'GG3'")},
        {"结算单: line 1 数量, line 2 备注, Enter, 12.5, Page Up", kSheet, -1,
         [](Clerk& c) {
             c.ClickCell(0, kSheetQuantity);
             c.ClickCell(1, kSheetRemark);
             c.Key(Qt::Key_Return);
             c.Type("12.5");
             c.Key(Qt::Key_PageUp);
         },
         Ends::Completed, InShownSheet("M1", "'12.5'")},
        {"结算单: line 1 出库日期, Ctrl+Delete, 确定, ↓, Home, 7, Shift+Tab", kSheet, -1,
         [](Clerk& c) {
             c.ClickCell(0, kSheetOutDate);
             c.Answer("确定");
             c.Key(Qt::Key_Delete, Qt::ControlModifier);
             c.Key(Qt::Key_Down);
             c.Key(Qt::Key_Home);
             c.Type("7");
             c.Key(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         Ends::Completed,
         [](const Changes& c) {
             InShownSheet("M1", "'7'")(c);
             EXPECT_EQ(c.removed, 1u);
         },
         {"确实要删除这一行吗？"}},
        // A new line that only a Backspace reached goes, and the line the cursor comes back to is not
        // completed for it.
        {"结算单: line 2 编号, ↓ past the last line, Backspace, Shift+Tab", kSheet, -1,
         [](Clerk& c) {
             c.ClickCell(1, kSheetCode);
             c.Key(Qt::Key_Down);
             c.Key(Qt::Key_Backspace);
             c.Key(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         Ends::Dropped},
        // A code typed over a stored line's and left by closing is completed then, as leaving its cell does:
        // the next opening finds nothing left to complete.
        {"结算单: line 1 编号, KJ, close box", kSheet, -1,
         [](Clerk& c) {
             c.ClickCell(0, kSheetCode);
             c.Type("KJ");
         },
         Ends::Completed,
         [](const Changes& c) {
             ASSERT_EQ(c.changed.size(), 1u);
             EXPECT_EQ(Field(c.changed.front(), "M1"), "'KJ'");
             EXPECT_EQ(Field(c.changed.front(), "M2"), "'扣件'");
             EXPECT_EQ(Field(c.changed.front(), "M6"), "0.05");
             EXPECT_TRUE(c.added.empty());
         }},
        // A stored line keeps every value the clerk did not change: a read-only view takes nothing typed, and
        // a line dropped leaves nothing to complete on the line the cursor comes to.
        {"出租单 合并显示: ↓, GG3, click line 2 名称", kRentOut, kCombined,
         [](Clerk& c) {
             c.Key(Qt::Key_Down);
             c.Type("GG3");
             c.ClickCell(1, kName);
         },
         Ends::Refused},
        {"出租单 分单显示: 添加, Backspace, ↑, ↑", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.Press(Form18->SpeedButton1);
             c.Key(Qt::Key_Backspace);
             c.Key(Qt::Key_Up);
             c.Key(Qt::Key_Up);
         },
         Ends::Dropped},
        // 更改本行日期 finishes a line being typed first, as 全部日期 does.
        {"出租单 分单显示: 添加, gg3, 更改本行日期, click line 1", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.Press(Form18->SpeedButton1);
             c.Type("gg3");
             c.Press(Form18->SpeedButton6);
             c.ClickCell(0, kRent);
         },
         Ends::Completed,
         [](const Changes& c) {
             InShownDocument(1, "HT'1-2", "M1", "'GG3'")(c);
             if (c.added.empty()) return;
             EXPECT_EQ(Field(c.added.front(), "M2"), "'钢管'");
             EXPECT_EQ(Field(c.added.front(), "M6"), "0.03");
             EXPECT_EQ(Field(c.added.front(), "M8"), "'2024-04-02'");
         }},
        // A line typed outside 编号 takes the document's date as a line begun by its code does; a line stored
        // without a date has its document's date, so 前单 and 后单 step through each document once.
        {"出租单 分单显示: ↓ past the last line, 其它应收 300, click line 1", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(1, kOther);
             c.Key(Qt::Key_Down);
             c.Type("300");
             c.ClickCell(0, kOther);
         },
         Ends::Stored, DatedInShownDocument("'2024-04-02'")},
        {"出租单 分单显示: 前单, 前单, 后单, ↓ past the last line, 其它应收 300, close box", kRentOut, kOneDocument,
         [](Clerk& c) {
             EXPECT_EQ(Form18->Query1->RecordCount(), 2) << "each document listed once";
             c.Press(Form18->SpeedButton8);
             EXPECT_EQ(Form18->lineDate->JoinedText(), "2024-4-1");
             c.Press(Form18->SpeedButton8);
             c.Press(Form18->SpeedButton7);
             EXPECT_EQ(Form18->Label7->Caption(), "HT'1-2");
             c.ClickCell(1, kOther);
             c.Key(Qt::Key_Down);
             c.Type("300");
         },
         Ends::Stored, DatedInShownDocument("'2024-04-02'")},
        // A code picked and erased again leaves nothing: the line goes as one typed and erased does.
        {"出租单 分单显示: 添加, F2, pick, Backspace, close box", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.Press(Form18->SpeedButton1);
             c.Key(Qt::Key_F2);
             c.Pick("GG3");
             c.Key(Qt::Key_Backspace);
         },
         Ends::Dropped},
        // Insert is the window's 插入 or 添加, refused where that button is.
        {"出租单 汇总显示: Insert", kRentOut, kAllDocuments,
         [](Clerk& c) {
             c.ClickCell(0, 0);
             c.Key(Qt::Key_Insert);
             EXPECT_EQ(LineTables->RentOutLines().State(), dsBrowse);
         },
         Ends::Refused},
        {"出租单 分单显示, add lock: Insert, password cancelled", kRentOut, kOneDocument,
         [](Clerk& c) {
             Locks->addLock = 1;
             c.ClickCell(0, kPieces);
             c.Key(Qt::Key_Insert);
             EXPECT_EQ(c.prompts, 1);
             EXPECT_EQ(LineTables->RentOutLines().State(), dsBrowse);
             Locks->addLock = 0;
         },
         Ends::Refused},
        {"器材购进: Insert, 单位 M, click line 1", kPurchases, -1,
         [](Clerk& c) {
             c.ClickCell(0, kUnit);
             c.Key(Qt::Key_Insert);
             EXPECT_EQ(Form47->DBGrid1->SelectedIndex(), kCode) << "添加 puts the clerk on 编号";
             EXPECT_EQ(Form47->Table1->RecNo(), 3) << "after the last line";
             c.Type("GG3");
             c.ClickCell(0, kUnit);
         },
         Ends::Completed,
         [](const Changes& c) {
             ASSERT_EQ(c.added.size(), 1u);
             EXPECT_EQ(Field(c.added.front(), "Bh"), "'GG3'");
             EXPECT_EQ(Field(c.added.front(), "Mc"), "'钢管'");
         }},
        {"销售单据: click line 2 编号, Insert, KJ, click line 1", kSales, -1,
         [](Clerk& c) {
             c.ClickCell(1, kCode);
             c.Key(Qt::Key_Insert);
             EXPECT_EQ(Form5->Table1->State(), dsInsert) << "插入 starts a line";
             c.Type("KJ");
             c.ClickCell(0, 3);
         },
         Ends::Completed,
         [](const Changes& c) {
             ASSERT_EQ(c.added.size(), 1u);
             EXPECT_EQ(Field(c.added.front(), "M7"), "'KJ'");
             EXPECT_EQ(Field(c.added.front(), "M8"), "'S000001'");
         }},
        // The catalogue's close purges the lines marked deleted or left without a code: the next opening
        // shows the file as the purge left it, and never writes a purged line.
        {"器材设置: 删除, click line 2 单位, 插入, close box, open again, click line 2 面积, close box", kCatalogue, -1,
         [](Clerk& c) {
             c.Press(Form3->SpeedButton2);
             c.ClickCell(1, 3);
             c.Press(Form3->SpeedButton3);
             CloseAndOpenAgain(c);
             c.ClickCell(1, 6);
         },
         Ends::Dropped,
         OnlyPurged(2)}, // the line 删除 marked too
        {"器材设置: 添加, click its 名称, XG, close box, open again, click line 2 面积, close box", kCatalogue, -1,
         [](Clerk& c) {
             c.Press(Form3->SpeedButton1);
             c.ClickCell(c.View()->model()->rowCount() - 1, 1);
             c.Type("XG");
             CloseAndOpenAgain(c);
             c.ClickCell(1, 6);
         },
         Ends::Dropped,
         OnlyPurged(1), // a line without a code is purged too
         {"编号必须输入！"}},
        {"器材设置: 添加, 关闭", kCatalogue, -1,
         [](Clerk& c) {
             c.Press(Form3->SpeedButton1);
             c.Press(Form3->BitBtn4);
             EXPECT_FALSE(Form3->Visible()) << "nothing was typed, so nothing keeps the window open";
         },
         Ends::Dropped,
         OnlyPurged(1)},
        // A line the cursor comes to after another went (deleted, or purged by the last close) was not
        // entered by the clerk: leaving its 编号 writes nothing.
        {"器材设置: Z, ↑, 删除, End", kCatalogue, -1,
         [](Clerk& c) {
             c.Type("Z");
             c.Key(Qt::Key_Up);
             c.Press(Form3->SpeedButton2);
             c.Key(Qt::Key_End);
         },
         Ends::Dropped, OnlyPurged(2)}, // the line 删除 marked too
        {"器材设置: 添加, click its 名称, XG, Home, close box, open again, End", kCatalogue, -1,
         [](Clerk& c) {
             c.Press(Form3->SpeedButton1);
             c.ClickCell(c.View()->model()->rowCount() - 1, 1);
             c.Type("XG");
             c.Key(Qt::Key_Home);
             CloseAndOpenAgain(c);
             c.Key(Qt::Key_End);
         },
         Ends::Dropped, OnlyPurged(1), {"编号必须输入！"}},
        // A stored item's code erased comes back with the message, however its line is left: only a new line
        // without a code goes.
        {"器材设置: click line 1 编号, Backspace, close box", kCatalogue, -1,
         [](Clerk& c) {
             c.ClickCell(0, 0);
             c.Key(Qt::Key_Backspace);
         },
         Ends::Dropped, OnlyPurged(1), {"编号必须输入！"}},
        {"器材设置: click line 1 编号, Backspace, click line 2 名称, close box", kCatalogue, -1,
         [](Clerk& c) {
             c.ClickCell(0, 0);
             c.Key(Qt::Key_Backspace);
             c.ClickCell(1, 1);
         },
         Ends::Dropped, OnlyPurged(1), {"编号必须输入！"}},
        // Esc in a line's last column closes the cell editor on that line: the grid shows the data's line.
        {"器材设置: click line 4 单价, Esc", kCatalogue, -1,
         [](Clerk& c) {
             c.ClickCell(3, 8);
             c.Key(Qt::Key_Escape);
             EXPECT_EQ(Form3->Table1->DisplayIndex(), 3);
             EXPECT_EQ(c.View()->currentIndex().row(), 3) << "the line on screen is the data's";
         },
         Ends::Refused,
         OnlyPurged(1)},
        // 报表统计's list ticks the contracts clicked and renames none: 合同号 takes nothing typed, 是否终结
        // only 是 or 否, and a text typed and clicked over is stored with the tick.
        {"报表统计: 显示已结帐单, click line 2 合同号, 9, click line 1 合同号", kStatistics, -1,
         [](Clerk& c) {
             ShowEveryContract(c);
             c.ClickCell(1, 1);
             c.Type("9");
             c.ClickCell(0, 1);
         },
         Ends::Stored, OnlyTicked(2)},
        {"报表统计: click line 1 是否终结, 是, click line 1 是否终结", kStatistics, -1,
         [](Clerk& c) {
             c.ClickCell(0, 4);
             c.Commit("是");
             c.ClickCell(0, 4);
         },
         Ends::Stored,
         [](const Changes& c) {
             ASSERT_EQ(c.changed.size(), 1u);
             EXPECT_EQ(Field(c.changed.front(), "M1"), "'HT''1'");
             EXPECT_EQ(Field(c.changed.front(), "M0"), "'√'");
             EXPECT_EQ(Field(c.changed.front(), "M11"), "'是'");
         }},
        {"报表统计: click line 1 是否终结, 9, click line 1 客户名称, Esc, close box", kStatistics, -1,
         [](Clerk& c) {
             c.ClickCell(0, 4);
             c.Type("9");
             c.ClickCell(0, 2);
             c.Key(Qt::Key_Escape);
         },
         Ends::Stored, OnlyTicked(1), {"“9”不是可选的值，只能是“是”或“否”！"}},
        // Deleting: the grid's own deletion asks in Chinese and passes the delete gate; a line being
        // deleted is asked nothing about.
        {"收款管理: Ctrl+Delete, 取消", kPayments, -1,
         [](Clerk& c) {
             c.ClickCell(1, 1);
             c.Answer("取消");
             c.Key(Qt::Key_Delete, Qt::ControlModifier);
         },
         Ends::Refused, {}, {"确实要删除这一行吗？"}},
        {"收款管理, delete lock: Ctrl+Delete, 确定, password cancelled", kPayments, -1,
         [](Clerk& c) {
             Locks->deleteLock = 1;
             c.ClickCell(1, 1);
             c.Answer("确定");
             c.Key(Qt::Key_Delete, Qt::ControlModifier);
             EXPECT_EQ(c.prompts, 1);
             Locks->deleteLock = 0;
         },
         Ends::Refused, {}, {"确实要删除这一行吗？"}},
        // The grid's deletion drops a new row with what was typed into it: the payment the cursor comes back
        // to keeps its date; a second deletion deletes the row then under the cursor. Closing writes into the
        // contract the rent and compensation of the payments listed.
        {"收款管理: ↓ past the last row, 实收金额 100, Tab, Ctrl+Delete, 确定, Home, Tab", kPayments, -1,
         [](Clerk& c) {
             c.ClickCell(1, 2);
             c.Key(Qt::Key_Down);
             c.Type("100");
             c.Key(Qt::Key_Tab);
             c.Answer("确定");
             c.Key(Qt::Key_Delete, Qt::ControlModifier);
             c.Key(Qt::Key_Home);
             c.Key(Qt::Key_Tab);
         },
         Ends::Dropped,
         [](const Changes& c) {
             EXPECT_TRUE(c.added.empty());
             EXPECT_TRUE(c.changed.empty()) << "the payment come back to keeps its date";
             EXPECT_EQ(c.removed, 0u);
             ContractHoldsListedPayments();
         },
         {"确实要删除这一行吗？"}},
        {"收款管理: 添加, Ctrl+Delete, 确定, Ctrl+Delete, 确定", kPayments, -1,
         [](Clerk& c) {
             c.Press(Form36->SpeedButton1);
             c.Answer("确定");
             c.Key(Qt::Key_Delete, Qt::ControlModifier);
             c.Answer("确定");
             c.Key(Qt::Key_Delete, Qt::ControlModifier);
         },
         Ends::Dropped,
         [](const Changes& c) {
             EXPECT_TRUE(c.added.empty());
             EXPECT_TRUE(c.changed.empty());
             EXPECT_EQ(c.removed, 1u) << "the second deletion deletes a stored payment";
             ContractHoldsListedPayments();
         },
         {"确实要删除这一行吗？", "确实要删除这一行吗？"}},
        {"销售单据: 添加, -3, 删除", kSales, -1,
         [](Clerk& c) {
             c.Press(Form5->SpeedButton1);
             c.Type("-3");
             c.Press(Form5->SpeedButton2);
         },
         Ends::Stored,
         [](const Changes& c) {
             ASSERT_EQ(c.added.size(), 1u);
             EXPECT_EQ(Field(c.added.front(), "M7"), "'-3'");
             EXPECT_EQ(Field(c.added.front(), "M8"), "'*'") << "marked deleted, for 撤消";
         }},
        // A long walk that once ended in a framework state error: nothing in English, nothing stored
        // but the clerk's own lines.
        {"销售单据: the walk of line 2 and its commands", kSales, -1,
         [](Clerk& c) {
             c.ClickCell(1, 3);
             c.ClickCell(1, 8);
             c.ClickCell(1, 8);
             c.Key(Qt::Key_Right);
             QTableView* view = c.View();
             const int below = view->visualRect(view->model()->index(1, 0)).bottom() + 4;
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(view->columnViewportPosition(1) + 3, below));
             Pump();
             c.Press(Form5->SpeedButton2);
             c.Press(Form5->SpeedButton1);
             c.Type("-3");
             c.Key(Qt::Key_Escape);
             c.ClickCell(0, kUnit);
             c.Press(Form5->SpeedButton3);
             QHeaderView* header = view->horizontalHeader();
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->sectionViewportPosition(9) + 3, header->height() / 2));
             Pump();
             c.Key(Qt::Key_PageDown);
             c.Press(Form5->SpeedButton2);
         },
         Ends::Refused,
         [](const Changes& c) {
             EXPECT_TRUE(c.added.empty());
             for (const ExactRow& row : c.changed)
                 EXPECT_EQ(Field(row, "M8"), "'*'") << "only marked deleted";
         }},
        {"销售单据: under the lines 件数, ←, ↑, 添加, 删除, abc, ↓, Esc, title 规格, 撤消, Page Up, Page Down", kSales, -1,
         [](Clerk& c) {
             QTableView* view = c.View();
             const int below = view->visualRect(view->model()->index(1, 0)).bottom() + 4;
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                               QPoint(view->columnViewportPosition(kPieces) + 3, below));
             Pump();
             c.Key(Qt::Key_Left);
             c.Key(Qt::Key_Up);
             c.Press(Form5->SpeedButton1);
             c.Press(Form5->SpeedButton2);
             c.Type("abc");
             c.Key(Qt::Key_Down);
             c.Key(Qt::Key_Escape);
             QHeaderView* header = view->horizontalHeader();
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->sectionViewportPosition(3) + 3, header->height() / 2));
             Pump();
             c.Press(Form5->SpeedButton5);
             c.Key(Qt::Key_PageUp);
             c.Key(Qt::Key_PageDown);
         },
         Ends::Completed,
         [](const Changes& c) {
             EXPECT_TRUE(c.added.empty());
             ASSERT_EQ(c.changed.size(), 1u);
             EXPECT_EQ(Field(c.changed.front(), "M7"), "'abc'");
             EXPECT_EQ(Field(c.changed.front(), "M8"), "'S000001'");
         }},
        // A line that comes under the cursor by a deletion was not entered by the clerk: leaving its 编号
        // asks nothing.
        {"销售单据: click line 2 编号, 删除, Shift+Tab", kSales, -1,
         [](Clerk& c) {
             c.ClickCell(1, kCode);
             c.Press(Form5->SpeedButton2);
             c.Key(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         Ends::Stored,
         [](const Changes& c) {
             ASSERT_EQ(c.changed.size(), 1u);
             EXPECT_EQ(Field(c.changed.front(), "M8"), "'*'") << "only marked deleted";
         }},
        // A key that leaves the cell as it was types nothing: the new line stays untouched and goes.
        {"销售单据: 添加, Backspace, click line 1", kSales, -1,
         [](Clerk& c) {
             c.Press(Form5->SpeedButton1);
             c.Key(Qt::Key_Backspace);
             c.ClickCell(0, 9);
         },
         Ends::Dropped},
        // A new line typed into and emptied again goes however it is left, and what was typed into it is
        // never completed on the stored line the cursor comes to.
        {"销售单据: 添加, ab, Backspace, Backspace, click line 1", kSales, -1,
         [](Clerk& c) {
             c.Press(Form5->SpeedButton1);
             c.Type("ab");
             c.Key(Qt::Key_Backspace);
             c.Key(Qt::Key_Backspace);
             c.ClickCell(0, 9);
         },
         Ends::Dropped},
        {"销售单据: 添加, ab, Backspace, Backspace, 删除, click line 1", kSales, -1,
         [](Clerk& c) {
             c.Press(Form5->SpeedButton1);
             c.Type("ab");
             c.Key(Qt::Key_Backspace);
             c.Key(Qt::Key_Backspace);
             c.Press(Form5->SpeedButton2);
             c.ClickCell(0, 9);
         },
         Ends::Dropped},
        {"销售单据: click line 1 件数, Backspace, click line 2", kSales, -1,
         [](Clerk& c) {
             c.ClickCell(0, kPieces);
             c.Key(Qt::Key_Backspace);
             c.ClickCell(1, kPieces);
         },
         Ends::Dropped},
        // 撤消 takes the line being typed back, then brings the deleted line back as it was stored: a code
        // picked into another line goes, and both lines are as stored.
        {"销售单据: line 1 编号, 删除, line 2 编号, F2, pick GG3, 撤消", kSales, -1,
         [](Clerk& c) {
             c.ClickCell(0, kCode);
             c.Press(Form5->SpeedButton2);
             c.ClickCell(0, kCode);
             c.Key(Qt::Key_F2);
             c.Pick("GG3");
             c.Press(Form5->SpeedButton5);
         },
         Ends::Dropped,
         [](const Changes& c) {
             EXPECT_TRUE(c.added.empty());
             EXPECT_EQ(c.removed, 0u);
             EXPECT_TRUE(c.changed.empty()) << "the line brought back is as it was stored, the pick taken back";
         }},
        // With nothing deleted, 撤消 only takes back the line being typed: a new one goes, a changed one keeps
        // what is stored.
        {"出租单 合并显示: 插入, GN, 撤销", kRentOut, kCombined,
         [](Clerk& c) {
             c.Press(Form18->SpeedButton3);
             c.Type("GN");
             c.Press(Form18->SpeedButton5);
         },
         Ends::Dropped},
        {"退租单 分单显示: line 1 日租金, 7, 撤消", kReturn, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(0, kRent);
             c.Type("7");
             c.Press(Form19->SpeedButton5);
         },
         Ends::Dropped},
        {"销售单据: 添加, KJ, 撤消", kSales, -1,
         [](Clerk& c) {
             c.Press(Form5->SpeedButton1);
             c.Type("KJ");
             c.Press(Form5->SpeedButton5);
         },
         Ends::Dropped},
        // A code typed over itself is no change: the agreed rent stays, no automatic fee comes, nothing is
        // asked or stamped.
        {"出租单 分单显示: line 1 编号, GG6 over GG6, Tab", kRentOut, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(0, kCode);
             c.Type("GG6");
             c.Key(Qt::Key_Tab);
         },
         Ends::Dropped},
        {"退租单 分单显示: line 1 编号, GG6 over GG6, Tab", kReturn, kOneDocument,
         [](Clerk& c) {
             c.ClickCell(0, kCode);
             c.Type("GG6");
             c.Key(Qt::Key_Tab);
         },
         Ends::Dropped},
        {"销售单据: line 1 编号, GG6 over GG6, Tab", kSales, -1,
         [](Clerk& c) {
             c.ClickCell(0, kCode);
             c.Type("GG6");
             c.Key(Qt::Key_Tab);
         },
         Ends::Dropped},
        // A picked code erased goes as a typed one does: nothing of the new line remains.
        {"销售单据: 添加, F2, pick KJ, Backspace, close box", kSales, -1,
         [](Clerk& c) {
             c.Press(Form5->SpeedButton1);
             c.Key(Qt::Key_F2);
             c.Pick("KJ");
             c.Key(Qt::Key_Backspace);
         },
         Ends::Dropped},
        {"盘亏盘盈: 添加, 盘点类型, F2, pick 盘亏, Backspace, close box", kStockTake, -1,
         [](Clerk& c) {
             c.Press(Form48->SpeedButton1);
             c.ClickCell(0, kFinding);
             c.Key(Qt::Key_F2);
             c.Pick("盘亏");
             c.Key(Qt::Key_Backspace);
         },
         Ends::Dropped},
        // Shift, held down for Shift+Tab, and Enter that stands for Tab enter no cell: leaving the 编号 the
        // window opened on asks nothing.
        {"器材购进: Shift+Tab", kPurchases, -1, [](Clerk& c) { c.Key(Qt::Key_Backtab, Qt::ShiftModifier); },
         Ends::Dropped},
        {"销售单据: click the title 数量, Enter", kSales, -1,
         [](Clerk& c) {
             QHeaderView* header = c.View()->horizontalHeader();
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->sectionViewportPosition(5) + 3, header->height() / 2));
             Pump();
             c.Key(Qt::Key_Return);
         },
         Ends::Dropped},
    };
}

TEST_P(LineEntryScreens, LeavingALineEndsItOneWay) {
    const std::vector<Case> cases = Cases();
    const Case& row = cases[GetParam()];
    SCOPED_TRACE(row.name);
    FixtureProgram program(WriteLines);
    const Rows before = ExactRowsById(row.window.file);
    Clerk clerk(row.window);
    clerk.Visit([&] {
        // Another display mode is picked first; in the one the window opens in, the first step is the clerk's.
        auto* document = dynamic_cast<TDocumentWindow*>(row.window.form());
        if (document && document->RadioGroup1->ItemIndex() != row.mode) {
            UserInput::Pick(document->RadioGroup1, row.mode);
            Pump();
        }
        row.steps(clerk);
    });
    const Rows after = ExactRowsById(row.window.file);
    const Changes changes = Compare(before, after);
    std::vector<std::string> said = clerk.asked;
    said.insert(said.end(), clerk.titles.begin(), clerk.titles.end());
    for (const std::string& text : said) {
        const bool english = std::any_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80 && std::isalpha(static_cast<unsigned char>(c));
        });
        EXPECT_FALSE(english) << "said in English: " << text;
    }
    if (row.asked.size() || row.ends != Ends::Refused) {
        EXPECT_EQ(clerk.asked, row.asked);
    }
    switch (row.ends) {
    case Ends::Stored:
    case Ends::Completed:
        EXPECT_FALSE(changes.added.empty() && changes.changed.empty()) << kEndNames[int(row.ends)];
        break;
    case Ends::Dropped:
    case Ends::Refused:
        if (!row.holds) {
            EXPECT_TRUE(changes.added.empty()) << kEndNames[int(row.ends)];
            EXPECT_TRUE(changes.changed.empty()) << kEndNames[int(row.ends)];
            EXPECT_EQ(changes.removed, 0u) << kEndNames[int(row.ends)];
        }
        break;
    }
    if (row.holds) row.holds(changes);
    // The next opening stores nothing more and finds every line where it was.
    Clerk again(row.window);
    again.Visit([] {});
    const Changes next = Compare(after, OpenedAgain(row.window, after));
    EXPECT_TRUE(next.added.empty() && next.changed.empty() && next.removed == 0)
        << "the next opening changed the stored lines";
}

std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
    return "row" + std::to_string(info.param + 1);
}

INSTANTIATE_TEST_SUITE_P(StateByWayOfLeaving, LineEntryScreens, ::testing::Range(size_t(0), Cases().size()),
                         CaseName);

// The close box the desktop draws on a window without one of its own presses the window's 取消 or 关闭; a cell's
// drop-down list is as wide as its longest entry; a name cut by 库存管理's list ends in "…" with its whole
// text as the tooltip.
const char* const kLongCode = "JSGG-48X3.5-6.0M-ABC";
const char* const kLongName = "碗扣式脚手架立杆加长型特制款";

void WriteLongItem() {
    WriteLines();
    AddRow("tavo.DB", {{"M1", kLongName}, {"M2", kLongCode}, {"M3", "6米"}, {"M4", "根"}, {"M5", 0.1},
                       {"M11", 0.0}, {"M12", "0"}, {"Mz", 0}, {"M13", "0"}});
}

TEST(CloseBoxesAndLists, TheDesktopsCloseBoxCancelsDetails) {
    FixtureProgram program(WriteLines);
    Form15->FillForChange();
    Form15->Show();
    Pump();
    ASSERT_TRUE(Form15->Visible());
    WidgetOf(Form15)->close();
    Pump();
    EXPECT_FALSE(Form15->Visible()) << "closed as by 取消";
}

TEST(CloseBoxesAndLists, TheDesktopsCloseBoxClosesStatisticsAsItsClose) {
    FixtureProgram program(WriteLines);
    ClickWidget(Form2->SpeedButton10); // 报表统计
    ASSERT_TRUE(QTest::qWaitFor([] { return Form27->Visible(); }));
    ASSERT_EQ(LineTables->gridEditing, 1);
    WidgetOf(Form27)->close();
    Pump();
    EXPECT_FALSE(Form27->Visible());
    EXPECT_EQ(LineTables->gridEditing, 0) << "closed as by 关  闭, which ends the list's editing";
}

TEST(CloseBoxesAndLists, ADropDownListIsAsWideAsItsLongestEntry) {
    FixtureProgram program(WriteLongItem);
    Clerk clerk(kRentOut);
    clerk.Visit([&] {
        clerk.ClickCell(0, kCode);
        auto* picker = clerk.View()->viewport()->findChild<QComboBox*>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->isVisible());
        ASSERT_GE(picker->findText(kLongCode), 0);
        picker->showPopup();
        Pump();
        QAbstractItemView* items = picker->view();
        const int whole = QFontMetrics(items->font()).horizontalAdvance(QString::fromUtf8(kLongCode));
        EXPECT_GE(items->viewport()->width(), whole) << "the code is read whole while picking";
        picker->hidePopup();
        Pump();
    });
}

TEST(CloseBoxesAndLists, StockNamesCutEndInAnEllipsisWithTheirTooltip) {
    FixtureProgram program(WriteLongItem);
    ClickWidget(Form2->SpeedButton15);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form44->Visible(); }));
    ClickWidget(Form44->BitBtn1); // 汇总统计 fills the name list
    auto* list = qobject_cast<QListWidget*>(WidgetOf(Form44->DBLookupListBox1));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->findItems(QString::fromUtf8(kLongName), Qt::MatchExactly).isEmpty(); }));
    QListWidgetItem* item = list->findItems(QString::fromUtf8(kLongName), Qt::MatchExactly).front();
    const QRect shown = list->visualItemRect(item);
    EXPECT_LE(shown.width(), list->viewport()->width()) << "cut, not scrolled sideways";
    EXPECT_EQ(list->horizontalScrollBar()->isVisible(), false);
    EXPECT_EQ(list->textElideMode(), Qt::ElideRight);
    QHelpEvent tip(QEvent::ToolTip, shown.center(), list->viewport()->mapToGlobal(shown.center()));
    QApplication::sendEvent(list->viewport(), &tip);
    Pump();
    EXPECT_EQ(QToolTip::text().toStdString(), kLongName);
    UserInput::Click(Form44->BitBtn3);
}

} // namespace
