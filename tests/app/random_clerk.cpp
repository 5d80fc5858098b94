// The random clerk: plays steps on the real widgets and checks, after each, every stored value the clerk
// did not choose.
#include "app/random_clerk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "app/fixture_program.h"
#include "platform/db/table.h"
#include "platform/sys/datetime.h"
#include "platform/sys/text.h"
#include "platform/qt/peer.h"
#include "platform/vcl/dbgrid.h"
#include "support/exact_rows.h"

namespace {

const char* const kPriceQuestion = "单价将改为器材设置中的默认数值，是否更改？";
// Codes known and unknown in either letter case, numbers, other text; the Chinese comes as an input method
// commits it.
const char* const kTyped[] = {"gg6", "GG3", "kj", "KJ", "f1", "zz9", "7", "12.5", "-3", "0", "abc", "钢管", "押金"};
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};
const Press kKeys[] = {{Qt::Key_Tab, {}, "Tab"},
                       {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
                       {Qt::Key_Return, {}, "Enter"},
                       {Qt::Key_Escape, {}, "Esc"},
                       {Qt::Key_Up, {}, "↑"},
                       {Qt::Key_Down, {}, "↓"},
                       {Qt::Key_Left, {}, "←"},
                       {Qt::Key_Right, {}, "→"},
                       {Qt::Key_PageUp, {}, "Page Up"},
                       {Qt::Key_PageDown, {}, "Page Down"},
                       {Qt::Key_Insert, {}, "Insert"},
                       {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Delete"},
                       {Qt::Key_Delete, {}, "Delete"},
                       {Qt::Key_Backspace, {}, "Backspace"},
                       {Qt::Key_Home, {}, "Home"},
                       {Qt::Key_End, {}, "End"},
                       {Qt::Key_F2, {}, "F2"},
                       {Qt::Key_Down, Qt::AltModifier, "Alt+↓"}};

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

using StoredRows = std::map<long long, ExactRow>;

// Two values alike, a number in whatever form it was stored.
bool Same(const std::string& a, const std::string& b) {
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    return a == b || (!a.empty() && !b.empty() && !*endA && !*endB && x == y);
}

// A value as quote() gives it that holds nothing: no text, no number, or a zero the clerk never typed.
bool Blank(const std::string& quoted, bool zeroTyped) {
    return quoted == "NULL" || quoted == "''" || (!zeroTyped && (quoted == "0" || quoted == "0.0"));
}

bool Listed(const std::vector<const char*>& fields, const std::string& field) {
    return std::any_of(fields.begin(), fields.end(), [&](const char* f) { return SameText(f, field); });
}

QWidget* WidgetOf(const TComponent* component) {
    return QtBackend::Current()->WidgetOf(component);
}

// The events the step brought, handled to the end: zero-time timers included, nothing that waits on the
// clock.
void Pump() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Text as the clerk types it: Chinese as an input method commits it.
void TypeText(QWidget* target, const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text[0]) >= 0x80) {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromStdString(text));
        QApplication::sendEvent(target, &commit);
    } else {
        QTest::keyClicks(target, QString::fromStdString(text));
    }
}

// Qt tells a double click, a click that follows a list's opening and a search typed into a list by the
// time between events; with no such time a play goes the same way on a loaded machine.
struct NoClockInWidgets {
    NoClockInWidgets()
        : doubleClick_(QGuiApplication::styleHints()->mouseDoubleClickInterval()),
          search_(QApplication::keyboardInputInterval()) {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        QApplication::setKeyboardInputInterval(0);
    }
    ~NoClockInWidgets() {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClick_);
        QApplication::setKeyboardInputInterval(search_);
    }
    int doubleClick_, search_;
};

class Clerk : public QObject {
public:
    Clerk(const ClerkWindow& window, const std::vector<ClerkStep>& steps) : w_(window), steps_(steps) {
        qApp->installEventFilter(this);
    }
    ~Clerk() override { qApp->removeEventFilter(this); }

    ClerkFault Play() {
        prev_ = before_ = ExactRowsById(w_.file);
        TDatabase& db = TDatabase::ForDirectory("");
        for (const FieldDef& field : db.Definition(db.FindFile(w_.file)).fields)
            kinds_[Upper(field.name)] = field.type;
        if (w_.writes) written_ = ExactRowsById(w_.writes->file);
        for (const char* file : w_.steady)
            steady_[file] = ExactRows(file);
        bool pick = false;
        while (next_ < steps_.size() && fault_.step < 0) {
            bool done = false, shown = false;
            codeEntered_.clear();
            // The steps start once the window is up: a modal one while its opener still runs.
            bool returned = false;
            std::function<void()> start = [&] {
                if (!OnScreen() && !returned) return QTimer::singleShot(0, start);
                shown = w_.form()->Visible();
                if (shown || !pick) Visit();
                done = true;
            };
            QTimer::singleShot(0, start);
            if (pick) {
                log_.push_back("pick a contract in the register and confirm");
                w_.pick(steps_[next_ - 1].b);
            } else {
                log_.push_back("open " + std::string(w_.name));
                w_.open();
            }
            returned = true;
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // A pick that did not bring the window back: the clerk opens it as always.
            pick = !pick && w_.pickWaiting && w_.pickWaiting();
        }
        fault_.done = log_;
        return fault_;
    }

protected:
    // Answers every message box as it comes, records it with the line it came on; a window of the
    // program that is not the clerk's is recorded and closed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            Box seen{box->text().toStdString(), CurrentKey(), "", "", ""};
            if (seen.text == kPriceQuestion && *w_.priceField && Lines()->Active()) {
                seen.price = Lines()->FieldByName(w_.priceField)->AsString();
                seen.code = Lines()->FieldByName(w_.codeField)->AsString();
            }
            boxes_.push_back(seen);
            QTimer::singleShot(0, box, [this, box, at = boxes_.size() - 1] { Answer(box, at); });
        } else if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
            ControlPeer* peer = QtBackend::Current()->PeerAt(widget);
            auto* form = peer ? dynamic_cast<TForm*>(peer->Control()) : nullptr;
            if (form && form != w_.form() && peer->Widget() == widget && form->Visible() &&
                Application->ModalStack().size() > 0 && Application->ModalStack().back() == form) {
                windows_.push_back(form->Caption());
                TForm* other = form;
                QTimer::singleShot(0, widget, [other] { UserInput::CloseBox(other); });
            }
        }
        return false;
    }

private:
    struct Box {
        std::string text;
        long long line;
        std::string price, code; // the price question's: the line's price and code when asked
        std::string answer;
        bool accepted = false; // answered 确定 or 是
    };
    // A cell with its editor open: its line and field, the text it came with and the text it holds.
    struct OpenCell {
        long long line;
        std::string field, entered, held;
        bool keyed = false; // the clerk's keys changed its text, though it may hold what it came with again
    };
    // The fields of a line the clerk changed, by upper-case name: what he left in each, or nothing for a
    // value he chose elsewhere.
    using Left = std::map<std::string, std::optional<std::string>>;

    TDBGrid* Grid() const { return w_.grid(); }
    QTableView* View() const { return qobject_cast<QTableView*>(WidgetOf(Grid())); }
    TDataSet* Lines() const { return Grid()->DataSet(); }
    bool OverLines() const {
        if (!Lines() || !Lines()->Active()) return false;
        auto* lines = dynamic_cast<TTable*>(Lines());
        return lines ? SameText(lines->TableName(), w_.file) : w_.liveList;
    }
    // The line the grid's cursor is on: its row id, -1 for a new line not stored yet, 0 for none.
    long long CurrentKey() const {
        if (!OverLines()) return 0; // a list of documents
        return Lines()->State() == dsInsert ? -1 : Lines()->IsEmpty() ? 0 : Lines()->GetBookmark();
    }
    // The field under the grid's selected column.
    std::string SelectedField() const {
        const int column = Grid()->SelectedIndex();
        return column >= 0 && column < Grid()->Columns().Count() ? Grid()->Columns()[column]->FieldName() : "";
    }
    // The window and its grid as Qt shows them: a grid not on screen is brought up to date when shown.
    bool OnScreen() const {
        QWidget* window = WidgetOf(w_.form());
        return w_.form()->Visible() && window && window->isVisible() && View() && View()->isVisible();
    }
    // The window is gone, or going once the step's events are done (a modal one ends its loop then).
    bool Closing() const { return !w_.form()->Visible() || w_.form()->ModalResult() != mrNone; }
    bool InCodeColumn() const { return w_.codeColumn >= 0 && Grid()->SelectedIndex() == w_.codeColumn; }

    void Answer(QMessageBox* box, size_t at) {
        std::mt19937 pick(answers_ + uint32_t(at));
        const QList<QAbstractButton*> buttons = box->buttons();
        std::string said;
        switch (pick() % 3) {
        case 0:
            said = "Enter";
            QTest::keyClick(box, Qt::Key_Return);
            break;
        default:
            QAbstractButton* chosen = buttons.size() > 1 ? buttons[int(pick() % buttons.size())] : buttons.value(0);
            said = chosen ? chosen->text().toStdString() : "";
            if (chosen) chosen->click();
        }
        if (at < boxes_.size()) {
            boxes_[at].answer = said;
            const QMessageBox::ButtonRole role = box->buttonRole(box->clickedButton());
            boxes_[at].accepted = role == QMessageBox::AcceptRole || role == QMessageBox::YesRole;
        }
        if (log_.empty()) log_.emplace_back();
        log_.back() += "; “" + box->text().toStdString() + "” answered " + said;
    }

    void Visit() {
        // Shown once the desktop has it; a window that never comes is a fault, not a wait without end.
        if (!QTest::qWaitFor([this] { return !w_.form()->Visible() || OnScreen(); }, 10000))
            return Fail("(e) the window or its grid is not on screen");
        if (!w_.form()->Visible()) {
            // A window the program refuses with a message (a right the clerk took away): the play ends.
            if (boxes_.empty()) return Fail("the window did not open");
            Check();
            next_ = steps_.size();
            return;
        }
        if (w_.prepare) {
            w_.prepare();
            Pump();
        }
        Begin();
        opening_ = true;
        cell_.reset();
        typed_.clear(); // a visit starts with nothing typed
        held_.clear();
        codeChanged_.clear();
        lastDeleted_.clear(); // what a visit deletes, it may take back
        FollowCell();
        Check(); // opening the window changes nothing but what it clears
        opening_ = false;
        while (fault_.step < 0 && next_ < steps_.size() && !Closing()) {
            PlayStep(steps_[next_]);
            ++next_;
        }
        // The steps are done: the window is closed, after Esc twice when it refuses (a value it cannot take).
        for (int attempt = 0; attempt < 2 && !Closing() && fault_.step < 0; ++attempt) {
            Begin();
            if (attempt) {
                log_.push_back("key Esc, key Esc");
                QTest::keyClick(KeyTarget(), Qt::Key_Escape);
                QTest::keyClick(KeyTarget(), Qt::Key_Escape);
                Pump();
                escaped_ = true;
            }
            Close();
            Pump();
            FollowCell();
            Check();
        }

        if (!Closing()) {
            if (fault_.step < 0) Fail("the window stays open after the close box");
            w_.form()->SetModalResult(mrCancel);
            w_.form()->Hide();
            Pump();
        }
    }

    // What a step starts from: the line the clerk is on, no questions yet.
    void Begin() {
        boxes_.clear();
        windows_.clear();
        changedByCommand_.clear();
        creates_ = false;
        undone_ = false;
        undoesHere_ = false;
        deleting_ = false;
        escaped_ = false;
        keyed_.reset();
        takenBack_ = false;
        ticked_.reset();
        leftNow_.clear();
        codeChangedNow_.clear();
        dayBefore_ = w_.boxesDay ? w_.boxesDay() : "";
        lineBefore_ = CurrentKey();
        shownCell_ = {lineBefore_, OverLines() ? SelectedField() : ""};
        shownText_ = CellText();
        placement_ = w_.placement ? w_.placement() : decltype(placement_){};
    }

    void PlayStep(const ClerkStep& step) {
        Begin();
        answers_ = step.answers;
        clicked_ = step.kind == ClerkStep::Click || step.kind == ClerkStep::DoubleClick;
        // A list the last step left open takes no click: it closes first.
        if (QWidget* popup = QApplication::activePopupWidget();
            popup && step.kind != ClerkStep::Key && step.kind != ClerkStep::List) {
            log_.push_back("Esc (the open list closes)");
            QTest::keyClick(popup, Qt::Key_Escape);
            Pump();
        }
        const long long line = CurrentKey();
        const bool grid = w_.form()->FocusedControl() == static_cast<TWinControl*>(Grid());
        switch (step.kind) {
        case ClerkStep::Key:
        case ClerkStep::Type:
            if (!grid && !QApplication::activePopupWidget()) {
                ClickCell(step.a, step.b, false);
                break;
            }
            step.kind == ClerkStep::Key ? PressKey(step.a) : Type(step.a, line);
            break;
        case ClerkStep::Click:
        case ClerkStep::DoubleClick:
            ClickCell(step.a, step.b, step.kind == ClerkStep::DoubleClick);
            break;
        case ClerkStep::Wheel:
            Wheel(step.a);
            break;
        case ClerkStep::List:
            PickFromList(step.a, step.b, line);
            break;
        case ClerkStep::Button:
            PressButton(step.b, line);
            break;
        case ClerkStep::Field:
            FillField(step.a, step.b);
            break;
        case ClerkStep::Close:
            Close();
            break;
        }
        Pump();
        if (OverLines() && Lines()->State() != dsInsert) codeEntered_.erase(-1);
        FollowCell();
        // A click's tick is set after the cell the clerk left was stored: it is the tick's value that stays.
        if (ticked_) typed_[*ticked_][Upper(w_.clickField)] = std::nullopt;
        if (fault_.step < 0) Check();
        if (fault_.step < 0 && step.kind != ClerkStep::Close && step.kind != ClerkStep::Button && !Closing())
            CheckCurrentShown();
        // Cells typed into count for the line the clerk is on; a line left is done with.
        const long long now = CurrentKey();
        for (auto it = typed_.begin(); it != typed_.end();)
            it = it->first == now ? std::next(it) : typed_.erase(it);
        std::erase_if(codeChanged_, [&](long long line) { return line != now; });
        std::erase_if(held_, [&](const auto& held) { return !typed_.count(held.first.first); });
    }

    bool LineStored(long long line) const {
        const StoredRows now = ExactRowsById(w_.file);
        return line > 0 && now.count(line) && prev_.count(line) && now.at(line).exact != prev_.at(line).exact;
    }
    bool NewRowStored() const {
        const StoredRows now = ExactRowsById(w_.file);
        return std::any_of(now.begin(), now.end(), [&](const auto& row) { return !prev_.count(row.first); });
    }

    // The text of the cell the clerk is in: the open editor's, else the field's.
    std::string CellText() const {
        if (!OnScreen() || !OverLines()) return "";
        if (const std::optional<std::string> text = EditorText()) return *text;
        TField* field = Grid()->SelectedField();
        return field ? field->AsString() : "";
    }

    // Follows the cell editor: a cell the clerk leaves holding another text than it came with is typed
    // into, with that text; Esc takes the text back, and Esc on a cell left as it was takes back the line's
    // change.
    void FollowCell() {
        // An editor counts while the keys go to the grid: one left open as the focus went to a box above
        // the grid was left.
        const bool keys = QApplication::activePopupWidget() ||
                          w_.form()->FocusedControl() == static_cast<TWinControl*>(Grid());
        const std::optional<std::string> text =
            OnScreen() && OverLines() && !Closing() && keys ? EditorText() : std::nullopt;
        const long long line = text ? CurrentKey() : 0;
        const std::string field = text ? SelectedField() : "";
        if (escaped_ && (!cell_ || !Typed(*cell_))) typed_.erase(lineBefore_);
        // Esc took back only the editor's text: what the cell's field took before it (handed over to a
        // command that was then refused) stays in the line being typed.
        if (escaped_ && cell_ && Typed(*cell_) && OverLines() && CurrentKey() == cell_->line &&
            (Lines()->State() == dsInsert || Lines()->State() == dsEdit))
            if (const std::string kept = Lines()->FieldByName(cell_->field)->AsString(); kept != cell_->entered)
                NoteLeft(cell_->line, cell_->field, kept);
        if (escaped_ && cell_) cell_->keyed = false; // Esc took back what the keys typed into the cell
        if (takenBack_) {
            TakeBackTyped(lineBefore_);
            cell_.reset();
        }
        const bool keyed = keyed_ && *keyed_ == std::pair{line, field};
        // A new line stored by the step was left, though the next new line is in its place.
        const bool stored = cell_ && cell_->line == -1 && NewRowStored();
        if (cell_ && !stored && text && cell_->line == line && cell_->field == field) {
            cell_->keyed = cell_->keyed || keyed;
            // The line was stored with what the clerk left in the cell, and he stays in it.
            if (Typed(*cell_) && LineStored(line)) {
                NoteLeft(line, field, cell_->held);
                cell_->entered = *text;
                cell_->keyed = false;
            }
            cell_->held = *text;
            return;
        }
        if (cell_ && !escaped_ && Typed(*cell_)) {
            if (cell_->held == cell_->entered && cell_->line > 0) fault_.reached.insert("own value typed again");
            NoteLeft(cell_->line, cell_->field, cell_->held);
        }
        cell_.reset();
        if (!text || field.empty()) return;
        // A cell the step came into with its editor open holds what it came with; a line the step began
        // came empty.
        const std::string entered = std::pair{line, field} == shownCell_ && !stored && !takenBack_ ? shownText_
                                    : line == -1 && shownCell_.first != -1      ? std::string()
                                                                               : *text;
        cell_ = OpenCell{line, field, entered, *text, keyed};
    }
    // The cell was typed into: its text changed, or the clerk's keys replaced it, with the same text too
    // (the window completes a text typed again as a new one).
    static bool Typed(const OpenCell& cell) { return cell.held != cell.entered || cell.keyed; }
    // The clerk left a text in a cell of the line: it is checked anew once stored.
    void NoteLeft(long long line, const std::string& field, const std::string& text) {
        typed_[line][Upper(field)] = text;
        held_.erase({line, Upper(field)});
        leftNow_.insert({line, Upper(field)});
        // 编号 left holding another text than the line's stored code: the window completes it as a new code.
        if (*w_.codeField && SameText(field, w_.codeField)) {
            const auto stored = prev_.find(line);
            const std::string code = stored == prev_.end() ? "" : Unquoted(stored->second.quoted.at(w_.codeField));
            if (text != code && !(line == -1 && text.empty())) {
                codeChanged_.insert(line);
                codeChangedNow_.insert(line);
                if (line > 0 && OverLines() && Lines()->DisplayCount() > 1 && Lines()->DisplayBookmark(0) != line)
                    fault_.reached.insert("code completed below the first line");
            }
        }
        if (Listed(w_.ruled, field) && clicked_ && prev_.count(line) &&
            Unquoted(prev_.at(line).quoted.at("M4")).find("退") != std::string::npos)
            fault_.reached.insert("refund left by a click");
    }

    // What the clerk typed into the line goes; a value he chose otherwise (a tick, a date) stays chosen.
    void TakeBackTyped(long long line) {
        const auto left = typed_.find(line);
        if (left == typed_.end()) return;
        std::erase_if(left->second, [](const auto& field) { return field.second.has_value(); });
        if (left->second.empty()) typed_.erase(left);
    }

    void ClickCell(unsigned a, unsigned b, bool twice) {
        QTableView* view = View();
        const int rows = view->model()->rowCount(), columns = view->model()->columnCount();
        if (columns == 0) return;
        const int row = int(a % unsigned(rows + 2)), column = int(b % unsigned(columns));
        const std::string title = view->model()->headerData(column, Qt::Horizontal).toString().toStdString();
        const std::string how = twice ? "double-click " : "click ";
        if (row == rows + 1) {
            log_.push_back(how + "the title " + title);
            QHeaderView* header = view->horizontalHeader();
            const QPoint at(header->sectionViewportPosition(column) + 3, header->height() / 2);
            twice ? QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at)
                  : QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        if (row == rows) {
            const int below = rows ? view->visualRect(view->model()->index(rows - 1, 0)).bottom() + 4 : 4;
            if (below >= view->viewport()->height()) return;
            log_.push_back(how + "under the lines, " + title);
            const QPoint at(view->columnViewportPosition(column) + 3, below);
            twice ? QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at)
                  : QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        Pump();
        const QRect cell = view->visualRect(index);
        if (!view->viewport()->rect().contains(cell.center())) return;
        log_.push_back(how + "line " + std::to_string(row + 1) + ", " + title);
        TDataSet* lines = Lines();
        if (lines && lines->Active() && rows != lines->DisplayCount())
            return Fail("(d) the grid shows " + std::to_string(rows) + " lines, its data " +
                        std::to_string(lines->DisplayCount()));
        // The clicked line by its identity where it has one: leaving the line before may recompute the
        // clicked line's computed cells (the sheet's rents), which leaves it the same line.
        std::optional<std::pair<TBookmark, std::vector<Variant>>> clicked;
        const int was = lines && lines->Active() ? lines->DisplayIndex() : -1;
        if (lines && lines->Active() && row != was)
            clicked = std::pair{lines->DisplayBookmark(row), lines->DisplayValues(row)};
        // The line a click ticks, by its identity: once ticked it may leave the list.
        const long long target = !OverLines() ? 0 : row == was ? CurrentKey() : lines->DisplayBookmark(row);
        twice ? QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center())
              : QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        Pump();
        if (*w_.clickField) ticked_ = target ? target : CurrentKey();
        if (Closing()) return;
        const bool onIt = lines && lines->Active() && lines->DisplayIndex() >= 0 &&
                          lines->DisplayIndex() < lines->DisplayCount();
        if (clicked && boxes_.empty() && windows_.empty() &&
            (!onIt || (clicked->first ? lines->DisplayBookmark(lines->DisplayIndex()) != clicked->first
                                      : lines->DisplayValues(lines->DisplayIndex()) != clicked->second)))
            return Fail("(d) the click made another line current than the clicked one (line " +
                        std::to_string(lines->DisplayIndex() + 1) + " of " + std::to_string(lines->DisplayCount()) +
                        ", line " + std::to_string(was + 1) + " before)");
        // A question about the line left does not keep the click from entering the code cell it lands in.
        if (CoreColumn(column) == w_.codeColumn && InCodeColumn() && (boxes_.empty() || CurrentKey() == target))
            codeEntered_.insert(CurrentKey());
    }
    // The grid's column shown as the view's column.
    int CoreColumn(int viewColumn) const {
        for (int i = 0; i < Grid()->Columns().Count(); ++i)
            if (Grid()->Columns()[i]->Visible() && viewColumn-- == 0) return i;
        return -1;
    }

    void Wheel(unsigned a) {
        QWidget* viewport = View()->viewport();
        const int notches = (a % 2 ? 1 : -1) * int(1 + a / 2 % 3);
        log_.push_back("wheel " + std::to_string(notches));
        const QPoint at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

    // Keys and typing go where the keys are: an open list, an open cell editor, else the grid.
    QWidget* KeyTarget() const {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        QWidget* focus = QApplication::focusWidget();
        QTableView* view = View();
        return focus && (focus == view || view->isAncestorOf(focus)) ? focus : view;
    }

    // The text in the open cell editor or list, and whether one is open.
    std::optional<std::string> EditorText() const {
        QWidget* target = KeyTarget();
        if (auto* editor = qobject_cast<QLineEdit*>(target)) return editor->text().toStdString();
        for (QLineEdit* editor : View()->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            if (editor->isVisible()) return editor->text().toStdString();
        if (auto* picker = View()->viewport()->findChild<QComboBox*>(); picker && picker->isVisible())
            return picker->currentText().toStdString();
        return std::nullopt;
    }

    void PressKey(unsigned a) {
        const Press& press = kKeys[a % std::size(kKeys)];
        log_.push_back(std::string("key ") + press.name);
        const bool inList = QApplication::activePopupWidget() != nullptr;
        // Insert is the window's command for a new line: it stores what that command stores, and opens a
        // line where the command, pressed now, would open one.
        const ClerkButton* insert = press.key == Qt::Key_Insert ? InsertCommand() : nullptr;
        if (insert) creates_ = insert->creates;
        const bool offered = insert && !inList && OverLines() && Offered(*insert);
        escaped_ = press.key == Qt::Key_Escape && !inList;
        const std::optional<std::string> listed = inList ? EditorText() : std::nullopt;
        QTest::keyClick(KeyTarget(), press.key, press.modifiers);
        Pump();
        // The delete confirmed takes back what was typed into the line first, whether the line then goes or
        // the window refuses the delete.
        if (press.key == Qt::Key_Delete && press.modifiers == Qt::ControlModifier) lastDeleted_.clear();
        if (press.key == Qt::Key_Delete && press.modifiers == Qt::ControlModifier &&
            std::any_of(boxes_.begin(), boxes_.end(),
                        [](const Box& box) { return box.text == kDeleteRowQuestion && box.accepted; }))
            takenBack_ = true;
        // Esc in an open list chooses nothing: the cell keeps its text.
        if (listed && press.key == Qt::Key_Escape && boxes_.empty())
            if (const std::optional<std::string> after = EditorText(); after && *after != *listed)
                return Fail("(b) Esc in the open list changed the cell from “" + *listed + "” to “" + *after + "”");
        if (InCodeColumn() && (EditorText() || (w_.keyEntersCode && !inList && OverLines())))
            codeEntered_.insert(CurrentKey());
        if (offered && boxes_.empty() && windows_.empty() && !Closing()) CheckNewLineOpened(*insert);
    }

    const ClerkButton* InsertCommand() const {
        const auto command = std::find_if(w_.buttons.begin(), w_.buttons.end(), [this](const ClerkButton& b) {
            return SameText(b.caption, w_.insertCommand);
        });
        return command == w_.buttons.end() ? nullptr : &*command;
    }
    bool Offered(const ClerkButton& button) const {
        QWidget* widget = WidgetOf(button.control());
        return widget && widget->isVisible() && widget->isEnabled();
    }
    // (f) The Insert key opens a new line, or stores one, wherever the command it stands for would.
    void CheckNewLineOpened(const ClerkButton& command) {
        const bool opened = command.creates ? ExactRowsById(w_.file).size() > prev_.size()
                                            : OverLines() && Lines()->State() == dsInsert;
        if (!opened)
            Fail(std::string("(f) the Insert key opened no new line where ") + command.caption + " opens one");
    }

    void Type(unsigned a, long long line) {
        const std::string text = kTyped[a % std::size(kTyped)];
        const bool code = InCodeColumn();
        log_.push_back("type " + text);
        zeroTyped_ = zeroTyped_ || text == "0";
        if (code) // Backspace may take the end of it away again.
            for (size_t length = 1; length <= text.size(); ++length)
                typedCodes_.insert(Upper(text.substr(0, length)));
        // Keys into an open list search it; they type into no cell.
        if (QApplication::activePopupWidget())
            TypeText(KeyTarget(), text);
        else
            TypeAndFollow(text);
        Pump();
        // Only a key that reached an editor enters the code (a read-only grid opens none).
        if (code && EditorText()) {
            codeEntered_.insert(line);
            codeEntered_.insert(CurrentKey());
        }
    }

    // Types as TypeText does, noting the cell whose editor's text a key changed: typed, even when the text
    // it ends with is the one it came with (a code typed again over itself).
    void TypeAndFollow(const std::string& text) {
        QWidget* target = KeyTarget();
        if (static_cast<unsigned char>(text[0]) >= 0x80) { // one input-method commit replaces the cell's text
            TypeText(target, text);
            if (EditorText() && OverLines()) keyed_ = std::pair{CurrentKey(), SelectedField()};
            return;
        }
        std::string last = CellText();
        bool changed = false;
        for (char key : text) {
            QTest::keyClick(target, key);
            if (const std::optional<std::string> now = EditorText()) {
                changed = changed || *now != last;
                last = *now;
            }
        }
        // Keys that reached the cell's editor typed it, though they gave it the text it had ("0" over "0").
        const std::optional<std::string> now = EditorText();
        if ((changed || (now && now->ends_with(text))) && OverLines()) keyed_ = std::pair{CurrentKey(), SelectedField()};
    }

    // The cell's drop-down, when one is open on the cell: opened, then left by Esc or Enter or a choice
    // made in it by keys or mouse. Esc and Enter choose nothing: the cell keeps its text.
    void PickFromList(unsigned a, unsigned b, long long line) {
        auto* picker = View()->viewport()->findChild<QComboBox*>();
        if (!picker || !picker->isVisible()) return;
        const std::string before = picker->currentText().toStdString();
        if (!QApplication::activePopupWidget()) picker->showPopup();
        Pump();
        QAbstractItemView* items = picker->view();
        if (!items->isVisible()) return;
        const bool code = InCodeColumn();
        bool chose = false;
        switch (b % 4) {
        case 0: { // the highlight moved first: Esc still chooses nothing
            const int downs = int(a % 3);
            log_.push_back("open the list, " + std::to_string(downs) + " × ↓, Esc");
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(items, Qt::Key_Down);
            QTest::keyClick(items, Qt::Key_Escape);
            break;
        }
        case 1:
            log_.push_back("open the list, Enter");
            QTest::keyClick(items, Qt::Key_Return);
            break;
        default: {
            const int at = int(a % unsigned(std::max(1, picker->count())));
            const QModelIndex item = picker->model()->index(at, 0);
            const std::string text = item.data().toString().toStdString();
            log_.push_back("pick " + text + " from the list");
            chose = true;
            if (code) // the picked text stands in the cell as typed: Backspace may take its end away
                for (size_t length = 1; length <= text.size(); ++length)
                    typedCodes_.insert(Upper(text.substr(0, length)));
            items->scrollTo(item);
            QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(item).center());
        }
        }
        Pump();
        if (code && chose) codeEntered_.insert(CurrentKey());
        // A pick that changed the cell, or replaced what was typed into it, is what the clerk left in it,
        // wherever the focus is: it goes into the line at once, so the cell holds nothing typed that a later
        // Esc could take back alone (Esc then takes back the line's change).
        if (const std::optional<std::string> after = EditorText(); chose && after) {
            const bool here = cell_ && cell_->line == CurrentKey() && cell_->field == SelectedField();
            if (*after != before || (here && Typed(*cell_))) NoteLeft(CurrentKey(), SelectedField(), *after);
            if (here) {
                cell_->entered = *after;
                cell_->keyed = false;
            }
        }
        if (!chose && boxes_.empty() && CurrentKey() == line && Grid()->SelectedIndex() >= 0) {
            const std::optional<std::string> after = EditorText();
            if (after && Upper(*after) != Upper(before))
                Fail("(b) leaving the list without a choice changed the cell from “" + before + "” to “" + *after +
                     "”");
        }
    }

    // By the close box, or the window's own button when it has none.
    void Close() {
        if (w_.closeChanges)
            for (const auto& [id, row] : prev_)
                if (w_.closeChanges([&](const char* field) { return AsLeft(id, row, field); }))
                    changedByCommand_.insert(id);
        if (w_.closeLeavesCode && OverLines() && InCodeColumn()) codeEntered_.insert(CurrentKey());
        if (w_.form()->BorderIcons() & biSystemMenu) {
            log_.push_back("close box");
            WidgetOf(w_.form())->close();
        } else {
            log_.push_back("press " + w_.closeButton()->Caption());
            QTest::mouseClick(WidgetOf(w_.closeButton()), Qt::LeftButton);
        }
    }

    // A stored line's field as the clerk left it: the text in its open cell or left in the cell, else as
    // stored. Esc took back all of it.
    std::string AsLeft(long long id, const ExactRow& row, const char* field) const {
        if (!escaped_ && cell_ && cell_->line == id && SameText(cell_->field, field)) return cell_->held;
        if (const auto left = typed_.find(id); !escaped_ && left != typed_.end())
            if (const auto text = left->second.find(Upper(field)); text != left->second.end() && text->second)
                return *text->second;
        return Unquoted(row.quoted.at(field));
    }

    void PressButton(unsigned b, long long line) {
        if (w_.buttons.empty()) return;
        const ClerkButton& button = w_.buttons[b % w_.buttons.size()];
        QWidget* widget = WidgetOf(button.control());
        if (!widget || !widget->isVisible() || !widget->isEnabled()) return;
        log_.push_back(std::string("press ") + button.caption);
        const std::string text = button.caption;
        const bool deletes = text == "删除";
        if (deletes || button.alsoChanges) {
            changedByCommand_.insert(line);
            if (deletes) deleted_.insert(line);
            if (button.alsoChanges)
                for (const auto& [id, row] : prev_)
                    if (button.alsoChanges([&](const char* field) { return Unquoted(row.quoted.at(field)); })) {
                        changedByCommand_.insert(id);
                        if (deletes) deleted_.insert(id);
                    }
        }
        // What 删除 takes away, 撤消 brings back as it was stored.
        if (deletes) {
            lastDeleted_.clear();
            deletedWhere_ = w_.undoWhere ? w_.undoWhere(false) : "";
            for (long long id : changedByCommand_)
                if (prev_.count(id)) {
                    deletedRows_[id] = prev_.at(id);
                    deletedTyped_.erase(id);
                    if (line != -1) lastDeleted_.insert(id); // a new line deleted is the last deletion
                }
        }
        if (*button.sets) typed_[line][Upper(button.sets)] = std::nullopt;
        creates_ = button.creates;
        takenBack_ = button.takesBack;
        undone_ = text == "撤销" || text == "撤消";
        undoesHere_ = undone_ && (!w_.undoWhere || w_.undoWhere(true) == deletedWhere_);
        deleting_ = deletes;
        QTest::mouseClick(widget, Qt::LeftButton);
        // A command stopped by the refusal of the cell's text took nothing back: the line is still being
        // entered, with what was stored into it before.
        if (takenBack_ && OverLines() && Lines()->Active() && Lines()->State() != dsBrowse) takenBack_ = false;
    }

    // A box above the grid: a text typed into an edit box and Tab, a step up or down a list box, a day
    // clicked in a calendar, a choice of a radio group.
    void FillField(unsigned a, unsigned b) {
        if (w_.fields.empty()) return;
        const ClerkField& field = w_.fields[a % w_.fields.size()];
        QWidget* widget = WidgetOf(field.control());
        if (!widget || !widget->isVisible() || !widget->isEnabled()) return;
        const std::string text = field.texts.empty() ? "" : field.texts[b % field.texts.size()];
        if (auto* calendar = qobject_cast<QCalendarWidget*>(widget)) {
            auto* days = calendar->findChild<QTableView*>();
            if (!days) return;
            const QModelIndex day = days->model()->index(1 + int(b % 6), 1 + int(b / 6 % 7));
            log_.push_back(std::string("click day ") + days->model()->data(day).toString().toStdString() +
                           " in " + field.name);
            QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(day).center());
        } else if (const QList<QRadioButton*> radios = widget->findChildren<QRadioButton*>(); !radios.isEmpty()) {
            QRadioButton* radio = radios[int(b % unsigned(radios.size()))];
            log_.push_back("choose " + radio->text().toStdString() + " in " + field.name);
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        } else if (auto* list = qobject_cast<QComboBox*>(widget); list && !list->isEditable()) {
            log_.push_back(std::string(b % 2 ? "↓" : "↑") + " in " + field.name);
            QTest::mouseClick(list, Qt::LeftButton);
            Pump();
            if (QWidget* popup = QApplication::activePopupWidget()) {
                QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, b % 2 ? Qt::Key_Down : Qt::Key_Up);
                QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Return);
            }
        } else {
            // The click lands on the box's text, where the clerk types.
            QWidget* box = widget->childAt(widget->rect().center());
            box = box ? box : widget;
            QTest::mouseClick(box, Qt::LeftButton, {}, box->mapFrom(widget, widget->rect().center()));
            Pump();
            QWidget* focus = QApplication::focusWidget();
            if (!focus || (focus != widget && !widget->isAncestorOf(focus))) return;
            log_.push_back("type " + text + " into " + field.name + ", Tab");
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            TypeText(focus, text);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focus, Qt::Key_Tab);
        }
    }

    // A text made of what the clerk typed or picked into a code cell, one piece after another.
    bool TypedCode(const std::string& text) const {
        std::vector<bool> reached(text.size() + 1);
        reached[0] = true;
        for (size_t at = 0; at < text.size(); ++at)
            if (reached[at])
                for (const std::string& piece : typedCodes_)
                    if (!piece.empty() && text.compare(at, piece.size(), piece) == 0) reached[at + piece.size()] = true;
        return reached[text.size()];
    }

    void Fail(const std::string& what) {
        if (fault_.step >= 0) return;
        fault_.step = int(next_);
        fault_.what = what;
    }

    // The catalogue's prices for a code, in any letter case.
    std::set<std::string> CataloguePrices(const std::string& code) const {
        std::set<std::string> prices;
        for (const auto& [id, row] : ExactRowsById("tavo.DB"))
            if (Upper(Unquoted(row.quoted.at("M2"))) == Upper(code)) prices.insert(Unquoted(row.quoted.at("M11")));
        return prices;
    }

    // A stored line is among the lines the grid shows.
    bool Shown(long long id) const {
        if (!OverLines()) return true; // a list of documents in their place
        for (int row = 0; row < Lines()->DisplayCount(); ++row)
            if (Lines()->DisplayBookmark(row) == id) return true;
        return false;
    }

    // (d) The line on screen where the clerk is, is the data set's current line.
    void CheckCurrentShown() {
        QTableView* view = View();
        if (!OverLines() || !view->isVisible() || QApplication::activePopupWidget()) return;
        const QModelIndex shown = view->currentIndex();
        const int current = Lines()->DisplayIndex();
        if (shown.isValid() && current >= 0 && shown.row() != current)
            Fail("(d) the grid shows line " + std::to_string(shown.row() + 1) + " as the current one, its data line " +
                 std::to_string(current + 1));
    }

    // What must hold once a step is done.
    void Check() {
        for (const std::string& window : windows_)
            if (std::find(w_.windows.begin(), w_.windows.end(), window) == w_.windows.end())
                return Fail("(e) the window “" + window + "” came up");
        std::set<long long> named; // lines the step's questions were about
        for (const Box& box : boxes_) {
            named.insert(box.line);
            if (box.text == kPriceQuestion) {
                const bool entered = codeEntered_.count(box.line) || (box.line > 0 && !before_.count(box.line));
                if (!entered) return Fail("(b) the price question came for a line whose 编号 the clerk did not enter");
                if (deleting_ || (deleted_.count(box.line) && changedByCommand_.count(box.line)))
                    return Fail("(c) the price question came for a line being deleted");
            } else if (std::none_of(w_.messages.begin(), w_.messages.end(), [&](const std::string& said) {
                           return std::regex_match(box.text, std::regex(said));
                       })) {
                return Fail("(e) unexpected message “" + box.text + "”");
            }
        }
        const StoredRows now = ExactRowsById(w_.file);
        const long long lineAfter = CurrentKey();
        // (a) Only the line left or entered, or one a command or question names, changes.
        std::set<long long> ids;
        for (const auto& [id, row] : prev_)
            ids.insert(id);
        for (const auto& [id, row] : now)
            ids.insert(id);
        int stored = 0;
        long long storedLine = lineAfter > 0 && !prev_.count(lineAfter) ? lineAfter : 0; // the new line stored
        const long long typedLine = CommandStoredTypedLine(now, lineAfter);
        for (long long id : ids) {
            const auto was = std::as_const(prev_).find(id);
            const auto is = now.find(id);
            if (was != prev_.end() && is != now.end() && was->second.exact == is->second.exact) continue;
            const bool command = changedByCommand_.count(id) || (undone_ && deleted_.count(id));
            const bool ours = command || id == lineBefore_ || id == lineAfter || named.count(id);
            if (is == now.end()) {
                if (!ours) return Fail("(a) a line the clerk did not leave or enter was removed: " + was->second.exact);
                // No command removed it: the grid's delete did, asked and answered 确定.
                if (!changedByCommand_.count(id) && !(undone_ && deleted_.count(id)) &&
                    std::none_of(boxes_.begin(), boxes_.end(), [](const Box& box) {
                        return box.text == kDeleteRowQuestion && box.accepted;
                    }))
                    return Fail(std::string("(c) a line was deleted without “") + kDeleteRowQuestion +
                                "” answered 确定: " + was->second.exact);
                continue;
            }
            if (was == prev_.end()) {
                const bool pending = lineBefore_ == -1 || named.count(-1) || id == lineAfter || creates_;
                if (!pending) return Fail("(a) a line was stored that the clerk was not on: " + is->second.exact);
                if (!creates_ && ++stored > 1) return Fail("(a) one new line was stored twice: " + is->second.exact);
                if (!creates_) storedLine = id;
                if (!creates_ || id == typedLine) CheckNewLine(id, is->second);
                if (fault_.step >= 0) return;
                continue;
            }
            if (ClearedByOpening(was->second, is->second)) continue;
            if (!ours)
                return Fail("(a) a line the clerk did not leave or enter changed: " + was->second.exact + " → " +
                            is->second.exact);
            if (!command && !named.count(id)) CheckTypedCells(id, was->second, is->second);
            else if (id == lineBefore_) NoteTakenByRules(id, was->second, is->second);
            if (fault_.step >= 0) return;
        }
        // (c) A question's answer has the answer's effect.
        for (const Box& box : boxes_) {
            if (box.text != kPriceQuestion || box.line <= 0 || !now.count(box.line) || box.answer.empty()) continue;
            const std::string price = Unquoted(now.at(box.line).quoted.at(w_.priceField));
            const bool yes = box.answer == "是" || box.answer == "&是" || box.answer.find("Yes") != std::string::npos;
            if (!yes && !Same(price, box.price))
                return Fail("(c) the price question answered " + box.answer + " changed the price from " + box.price +
                            " to " + price);
            if (yes) {
                const std::set<std::string> prices = CataloguePrices(box.code);
                if (std::none_of(prices.begin(), prices.end(), [&](const std::string& p) { return Same(p, price); }))
                    return Fail("(c) the price question answered 是 left the price " + price +
                                ", not the catalogue's");
            }
        }
        // (c) 撤消 brings a deleted line back as it was.
        if (undone_)
            for (auto it = deletedRows_.begin(); it != deletedRows_.end();) {
                const auto is = now.find(it->first);
                const auto was = prev_.find(it->first);
                if (is == now.end() || (was != prev_.end() && was->second.exact == is->second.exact)) {
                    ++it;
                    continue;
                }
                // A change typed into the line as it was deleted was stored with it.
                const std::set<std::string>& typed = deletedTyped_[it->first];
                for (const auto& [field, value] : is->second.quoted)
                    if (value != it->second.quoted.at(field) && !typed.count(Upper(field)))
                        return Fail("(c) 撤消 brought a line back otherwise than it was deleted: " +
                                    it->second.exact + " → " + is->second.exact);
                if (!Shown(it->first))
                    return Fail("(c) 撤消 brought a line back where its window does not show it: " + is->second.exact);
                it = deletedRows_.erase(it);
            }
        // (c) 撤消 with nothing refused brings back the lines deleted last.
        if (undoesHere_ && boxes_.empty()) {
            for (long long id : lastDeleted_)
                if (deletedRows_.count(id) && now.count(id))
                    return Fail("(c) 撤消 did not bring back the line deleted last: " + now.at(id).exact);
            lastDeleted_.clear();
        }
        if (deleting_) ForgetRefusedDeletion(now);
        if (deleting_)
            for (const auto& [id, row] : deletedRows_)
                if (changedByCommand_.count(id))
                    for (const auto& [field, value] : typed_[id])
                        deletedTyped_[id].insert(field);
        // (e) The window's other tables.
        if (const std::string wrong = CheckWrites(); !wrong.empty()) return Fail("(e) " + wrong);
        for (const auto& [file, rows] : steady_)
            if (ExactRows(file.c_str()) != rows) return Fail("(e) line entry changed " + file);
        if (w_.consistent)
            if (const std::string wrong = w_.consistent(prev_, now); !wrong.empty()) return Fail("(e) " + wrong);
        // A new line stored from the typing of the pending one keeps what was typed into it, also when the
        // step went on to a next new line (插入, 添加, 增单, ↓ past the last), which comes with nothing typed.
        if (typedLine) storedLine = typedLine;
        if (lineBefore_ == -1 && storedLine > 0 && typed_.count(-1)) {
            typed_[storedLine].insert(typed_[-1].begin(), typed_[-1].end());
            typed_.erase(-1);
        }
        if (lineBefore_ == -1 && storedLine > 0 && codeChanged_.erase(-1)) codeChanged_.insert(storedLine);
        // A deleted line purged since (器材设置's close) is gone for good: a new line may take its number.
        std::erase_if(deletedRows_, [&](const auto& row) { return !now.count(row.first); });
        prev_ = now;
    }

    // 删除 refused (the clerk's line holds a text its field cannot take) left its line as it was: there is
    // nothing for 撤消 to bring back.
    void ForgetRefusedDeletion(const StoredRows& now) {
        for (auto it = deletedRows_.begin(); it != deletedRows_.end();) {
            const auto is = now.find(it->first);
            const bool kept =
                changedByCommand_.count(it->first) && is != now.end() && is->second.exact == it->second.exact;
            if (kept) deleted_.erase(it->first);
            if (kept) lastDeleted_.erase(it->first);
            it = kept ? deletedRows_.erase(it) : std::next(it);
        }
    }

    // A command that stores a row of its own and leaves the clerk on it (payments' 添加) stores the new line
    // he was typing first: the one other new row, stored before it. 0 when there is none such.
    long long CommandStoredTypedLine(const StoredRows& now, long long lineAfter) const {
        if (!creates_ || lineBefore_ != -1 || !typed_.count(-1) || lineAfter <= 0 || prev_.count(lineAfter)) return 0;
        std::vector<long long> others;
        for (const auto& [id, row] : now)
            if (!prev_.count(id) && id != lineAfter) others.push_back(id);
        return others.size() == 1 && others[0] < lineAfter ? others[0] : 0;
    }

    // The window just opened emptied the field it clears in this row, and changed nothing else.
    bool ClearedByOpening(const ExactRow& was, const ExactRow& is) const {
        if (!opening_ || !*w_.openClears) return false;
        return std::all_of(is.quoted.begin(), is.quoted.end(), [&](const auto& field) {
            return field.second == was.quoted.at(field.first) ||
                   (SameText(field.first, w_.openClears) && Blank(field.second, false));
        });
    }

    // (b) Within a line changed by line entry, only the cells the clerk typed or picked into changed, and,
    // in a line he changed in this visit of it, those a rule of the window computes or stamps; (h) each of
    // those holds what its rule gives; (g) each cell he left a text in holds it.
    void CheckTypedCells(long long id, const ExactRow& was, const ExactRow& is) {
        const Left& typed = typed_[id];
        if (typed.empty())
            for (const auto& [field, value] : is.quoted) {
                if (was.quoted.at(field) == value) continue;
                // A converted cell's rule is due when the clerk leaves its column, typed into or not (a
                // refund's sign).
                if (Listed(w_.ruled, field) && w_.rule) {
                    const ClerkRule rule = w_.rule(field, LineSeen(id, &was, is, typed, true));
                    if (rule && rule->empty()) continue;
                }
                return Fail("(b) the line's " + field +
                                " changed though the clerk typed nothing there nor anywhere in the line: " +
                                was.exact + " → " + is.exact);
            }
        CheckRules(id, &was, is, typed);
        if (fault_.step < 0) CheckLeftValues(id, typed, &was, is);
    }

    // A command that changes more than the clerk's line (全部日期) completes his line too, unchecked cell by
    // cell; what its rules gave over a text he left stays so while stored, as a checked completion's does:
    // a code typed later does not take it back.
    void NoteTakenByRules(long long id, const ExactRow& was, const ExactRow& is) {
        const auto left = typed_.find(id);
        if (left == typed_.end() || !w_.rule) return;
        const ClerkLine visit = LineSeen(id, &was, is, left->second, false);
        for (const auto& [field, text] : left->second) {
            const auto stored = StoredField(is, field);
            if (!text || stored == is.quoted.end()) continue;
            if (const ClerkRule rule = w_.rule(stored->first, visit); rule && rule->empty())
                held_[{id, field}] = {*text, stored->second};
        }
    }

    // The stored field a left text (named in upper case) went into; the row's end when it has none.
    static decltype(ExactRow::quoted)::const_iterator StoredField(const ExactRow& row, const std::string& field) {
        return std::find_if(row.quoted.begin(), row.quoted.end(),
                            [&](const auto& f) { return Upper(f.first) == field; });
    }

    // The line as the window's rules see it: with what the clerk left in it in this visit, or in this step
    // only.
    ClerkLine LineSeen(long long id, const ExactRow* was, const ExactRow& is, const Left& typed, bool step) const {
        ClerkLine line;
        line.is = [&is](const char* field) { return Unquoted(is.quoted.at(field)); };
        line.was = [was](const char* field) { return was ? Unquoted(was->quoted.at(field)) : std::string(); };
        line.fresh = !was;
        line.left = [this, id, &typed, step](const char* field) -> std::optional<std::string> {
            const auto text = typed.find(Upper(field));
            if (text == typed.end() || !text->second) return std::nullopt;
            if (step && !leftNow_.count({id, Upper(field)}) && !leftNow_.count({-1, Upper(field)})) return std::nullopt;
            return text->second;
        };
        const std::set<long long>& changed = step ? codeChangedNow_ : codeChanged_;
        line.codeChanged = changed.count(id) || changed.count(-1);
        if (shownCell_.first == id) line.column = Upper(shownCell_.second);
        for (const std::string& day : {dayBefore_, w_.boxesDay ? w_.boxesDay() : std::string()})
            if (!day.empty()) line.days.push_back(day);
        line.today = DateToIso(Date());
        return line;
    }

    // (h) Every cell the clerk did not type into holds what the window's rule for it gives: a cell that
    // changed by a rule that applies in this visit, a cell that kept its value by every rule due in this
    // step. A cell no rule computes keeps its value; a new line's cells that place it are checked apart.
    void CheckRules(long long id, const ExactRow* was, const ExactRow& is, const Left& typed) {
        const ClerkLine visit = LineSeen(id, was, is, typed, false), step = LineSeen(id, was, is, typed, true);
        for (const auto& [field, value] : is.quoted) {
            if (typed.count(Upper(field))) continue;
            const bool changed = was ? was->quoted.at(field) != value : !Blank(value, true);
            if (!was && std::any_of(placement_.begin(), placement_.end(), [&](const auto& p) { return field == p.first; }))
                continue;
            // A line 删除 takes away is stored as it stands: no completion is due in it.
            if (!changed && deleting_) continue;
            const ClerkRule rule = w_.rule ? w_.rule(field, changed ? visit : step) : std::nullopt;
            if (changed && !rule)
                return Fail(was ? "(b) the line's " + field + " changed though the clerk typed nothing there: " +
                                      was->exact + " → " + is.exact
                                : "(b) a new line holds " + field + " the clerk did not type: " + is.exact);
            if (rule && !rule->empty())
                return Fail("(h) the line's " + field + " holds " + Unquoted(value) + ", " + *rule + ": " +
                            (was ? was->exact + " → " : std::string()) + is.exact);
        }
    }

    // (g) Every cell the clerk left a text in holds it, as its field converts it: numbers by value (amounts
    // to the cent), texts whole, codes in any letter case; or what a rule of the window gives over it.
    // A value found holding the text stays so while it is stored: a conversion that took the line's code
    // then is not undone by a code typed later.
    void CheckLeftValues(long long id, const Left& typed, const ExactRow* was, const ExactRow& row) {
        const ClerkLine visit = LineSeen(id, was, row, typed, false);
        for (const auto& [field, text] : typed) {
            if (!text) continue;
            const auto stored = StoredField(row, field);
            if (stored == row.quoted.end()) continue;
            const std::pair<std::string, std::string> left{*text, stored->second};
            if (const auto held = held_.find({id, field}); held != held_.end() && held->second == left) continue;
            const ClerkRule rule = w_.rule ? w_.rule(stored->first, visit) : std::nullopt;
            if (Listed(w_.ruled, stored->first) && rule) {
                if (!rule->empty())
                    return Fail("(h) the line's " + stored->first + " holds " + Unquoted(stored->second) +
                                ", the clerk left “" + *text + "” in it, " + *rule + ": " + row.exact);
            } else if (!(rule && rule->empty()) && !Holds(stored->first, *text, stored->second)) {
                return Fail("(g) the line's " + stored->first + " holds " + stored->second + ", the clerk left “" +
                            *text + "” in it: " + row.exact);
            }
            held_[{id, field}] = left;
            if (Listed(w_.amounts, stored->first) && text->find('.') != std::string::npos)
                fault_.reached.insert("amount with cents stored");
        }
    }

    bool Holds(const std::string& field, const std::string& text, const std::string& quoted) const {
        const std::string stored = Unquoted(quoted);
        if (SameText(field, w_.codeField)) return Upper(stored) == Upper(text);
        switch (kinds_.count(Upper(field)) ? kinds_.at(Upper(field)) : TFieldType::ftString) {
        case TFieldType::ftString:
            return stored == text;
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftInteger:
        case TFieldType::ftSmallint: {
            if (text.find_first_not_of(' ') == std::string::npos) return Blank(quoted, false);
            char* end = nullptr;
            const double typed = std::strtod(text.c_str(), &end);
            if (*end) return true; // not a number: no field takes it
            if (stored.empty()) return false;
            const double value = std::strtod(stored.c_str(), nullptr);
            return std::abs(value - typed) <= (Listed(w_.amounts, field) ? 0.005 : 0);
        }
        default: // dates come from the boxes and the calendar
            return true;
        }
    }

    // The table the window writes into elsewhere: only the fields it writes changed, and what it wrote holds
    // once the window is closed.
    std::string CheckWrites() {
        if (!w_.writes) return "";
        const StoredRows now = ExactRowsById(w_.writes->file);
        for (const auto& [id, row] : now) {
            const auto was = written_.find(id);
            if (was == written_.end()) return std::string("a row was added to ") + w_.writes->file + ": " + row.exact;
            for (const auto& [field, value] : row.quoted)
                if (value != was->second.quoted.at(field) && !Listed(w_.writes->fields, field))
                    return std::string("line entry changed ") + w_.writes->file + "'s " + field + ": " +
                           was->second.exact + " → " + row.exact;
        }
        return Closing() ? w_.writes->check() : "";
    }

    // A line stored new: in the document shown, holding something, its code one the clerk typed or
    // picked, and nothing in cells the clerk did not fill but what the window fills.
    void CheckNewLine(long long id, const ExactRow& row) {
        const bool deleted = *w_.deletedMark.first && lineBefore_ == -1 && changedByCommand_.count(-1) &&
                             deleted_.count(-1);
        if (deleted) deleted_.insert(id); // for 撤消 to bring back
        const decltype(placement_) placement =
            deleted ? decltype(placement_){{w_.deletedMark.first, w_.deletedMark.second}} : placement_;
        for (const auto& [field, value] : placement)
            if (!Same(Unquoted(row.quoted.at(field)), value))
                return Fail("(f) a new line lies elsewhere than in the document shown (" + std::string(field) + " " +
                            Unquoted(row.quoted.at(field)) + ", shown " + value + "): " + row.exact);
        Left typed = typed_[-1];
        typed.insert(typed_[id].begin(), typed_[id].end());
        const bool empty = std::all_of(row.quoted.begin(), row.quoted.end(), [&](const auto& field) {
            return !(Listed(w_.content, field.first) || typed.count(Upper(field.first))) ||
                   Blank(field.second, zeroTyped_);
        });
        if (empty) return Fail("(b) an empty line was stored: " + row.exact);
        if (*w_.dated && Blank(row.quoted.at(w_.dated), true))
            return Fail("(f) a new line was stored without its date: " + row.exact);
        const std::string code = *w_.codeField ? Upper(Unquoted(row.quoted.at(w_.codeField))) : "";
        // A new line 删除 stores as deleted holds the mark where the window marks it in the code itself.
        const bool markedInCode = deleted && SameText(w_.deletedMark.first, w_.codeField);
        if (*w_.codeField && !markedInCode && !TypedCode(code))
            return Fail("(b) a new line holds a code the clerk did not type or pick: " + row.exact);
        CheckRules(id, nullptr, row, typed);
        if (markedInCode) typed.erase(Upper(w_.codeField)); // the mark stands over the code typed
        if (fault_.step < 0) CheckLeftValues(id, typed, nullptr, row);
    }

    const ClerkWindow& w_;
    const std::vector<ClerkStep>& steps_;
    size_t next_ = 0;
    ClerkFault fault_;
    std::vector<std::string> log_;
    uint32_t answers_ = 0;
    bool zeroTyped_ = false; // a zero is something the clerk typed
    bool creates_ = false;   // the step's command stores rows of its own
    bool undone_ = false;    // the step undid a deletion
    bool deleting_ = false;  // the step's command deletes the clerk's line: nothing may be asked about it
    bool opening_ = false;   // the window has just been opened
    bool escaped_ = false;   // the step was Esc in the grid
    bool takenBack_ = false; // the step's command took back what was typed into the clerk's line
    std::optional<long long> ticked_; // the line the step's click ticked
    std::optional<std::pair<long long, std::string>> keyed_; // the cell whose text the step's keys changed
    StoredRows written_; // the table the window writes into elsewhere, as it was
    std::map<std::string, TFieldType> kinds_; // the line table's fields by upper-case name
    long long lineBefore_ = 0;
    std::vector<Box> boxes_;
    std::vector<std::string> windows_;
    std::vector<std::pair<const char*, std::string>> placement_;
    StoredRows prev_, before_;
    std::map<std::string, std::vector<std::string>> steady_;
    // By line, the fields the clerk changed: what he left in the cell (the editor's text, the item picked),
    // or nothing for a value he chose elsewhere (a tick, a date from the boxes).
    std::map<long long, Left> typed_;
    std::optional<OpenCell> cell_;
    std::pair<long long, std::string> shownCell_;  // the cell the clerk was in before the step
    std::string shownText_;                         // and what it held
    std::map<long long, ExactRow> deletedRows_;     // stored lines deleted, as they were, for 撤消
    std::map<long long, std::set<std::string>> deletedTyped_; // and the fields typed into them as they went
    std::set<long long> codeEntered_, deleted_, changedByCommand_;
    std::set<long long> codeChanged_, codeChangedNow_; // lines whose 编号 was left holding another code
    std::set<std::pair<long long, std::string>> leftNow_; // cells left holding a text in this step
    std::string dayBefore_;                                // the date boxes' day before the step
    bool clicked_ = false; // the step is a click
    bool undoesHere_ = false; // the step's 撤消 is where the last deletion can be brought back
    std::set<long long> lastDeleted_;
    std::string deletedWhere_; // where the window showed the lines the last 删除 took away // stored lines the visit's last 删除 took away, for 撤消 to bring back
    std::set<std::string> typedCodes_;
    // By line and field, a text the clerk left and the stored value found holding it.
    std::map<std::pair<long long, std::string>, std::pair<std::string, std::string>> held_;
};

std::string Kind(const ClerkFault& fault) {
    return fault.what.substr(0, fault.what.find(')') + 1);
}

} // namespace

std::vector<ClerkStep> RandomSteps(uint32_t seed, int count) {
    std::mt19937 random(seed);
    std::vector<ClerkStep> steps;
    for (int i = 0; i < count; ++i) {
        const unsigned roll = random() % 100;
        const ClerkStep::Kind kind = roll < 24   ? ClerkStep::Click
                                     : roll < 27 ? ClerkStep::DoubleClick
                                     : roll < 29 ? ClerkStep::Wheel
                                     : roll < 55 ? ClerkStep::Key
                                     : roll < 72 ? ClerkStep::Type
                                     : roll < 79 ? ClerkStep::List
                                     : roll < 92 ? ClerkStep::Button
                                     : roll < 97 ? ClerkStep::Field
                                                 : ClerkStep::Close;
        steps.push_back({kind, unsigned(random()), unsigned(random()), uint32_t(random()), i + 1});
    }
    return steps;
}

std::vector<ClerkStep> ChosenSteps(uint32_t seed, const std::string& numbers) {
    std::vector<int> chosen;
    std::stringstream list(numbers);
    for (std::string number; std::getline(list, number, ',');)
        if (!number.empty()) chosen.push_back(std::atoi(number.c_str()));
    const std::vector<ClerkStep> all =
        RandomSteps(seed, chosen.empty() ? 0 : *std::max_element(chosen.begin(), chosen.end()));
    std::vector<ClerkStep> steps;
    for (int number : chosen)
        if (number >= 1) steps.push_back(all[size_t(number - 1)]);
    return steps;
}

ClerkFault PlayClerk(const ClerkWindow& window, const std::vector<ClerkStep>& steps,
                     const std::function<void()>& write) {
    FixtureProgram program(write);
    NoClockInWidgets noClock;
    Clerk clerk(window, steps);
    return clerk.Play();
}

std::vector<ClerkStep> ShortestFaultySteps(const ClerkWindow& window, std::vector<ClerkStep> steps,
                                           const std::function<void()>& write, ClerkFault& fault) {
    steps.resize(std::min(steps.size(), size_t(fault.step + 1)));
    // Runs of steps left out, halving their length down to single steps.
    for (size_t run = std::max<size_t>(1, steps.size() / 2);; run /= 2) {
        for (size_t end = steps.size(); end > 0;) {
            const size_t begin = end > run ? end - run : 0;
            std::vector<ClerkStep> fewer = steps;
            fewer.erase(fewer.begin() + long(begin), fewer.begin() + long(end));
            ClerkFault again = PlayClerk(window, fewer, write);
            if (again.step >= 0 && Kind(again) == Kind(fault)) {
                fewer.resize(std::min(fewer.size(), size_t(again.step + 1)));
                steps = std::move(fewer);
                fault = std::move(again);
            }
            end = std::min(begin, steps.size());
        }
        if (run == 1) return steps;
    }
}
