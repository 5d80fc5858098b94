// The random clerk: plays steps on the real widgets and checks the stored rows after each.
#include "app/random_clerk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <regex>

#include "app/fixture_program.h"
#include "platform/db/table.h"
#include "platform/sys/text.h"
#include "platform/qt/peer.h"
#include "platform/vcl/dbgrid.h"
#include "support/exact_rows.h"

namespace {

const char* const kPriceQuestion = "单价将改为器材设置中的默认数值，是否更改？";
// Codes known and unknown in either letter case, numbers, other text; the Chinese comes as an input method
// commits it.
const char* const kTyped[] = {"gg6", "GG3", "kj", "KJ", "f1", "zz9", "7", "12.5", "-3", "0", "abc", "钢管", "押金"};
const std::pair<Qt::Key, const char*> kKeys[] = {
    {Qt::Key_Tab, "Tab"},      {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_Return, "Enter"},
    {Qt::Key_Escape, "Esc"},   {Qt::Key_Up, "↑"},              {Qt::Key_Down, "↓"},
    {Qt::Key_Left, "←"},       {Qt::Key_Right, "→"},           {Qt::Key_PageUp, "Page Up"},
    {Qt::Key_PageDown, "Page Down"}};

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

QWidget* WidgetOf(const TComponent* component) {
    return QtBackend::Current()->WidgetOf(component);
}

void Pump() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class Clerk : public QObject {
public:
    Clerk(const ClerkWindow& window, const std::vector<ClerkStep>& steps) : w_(window), steps_(steps) {
        qApp->installEventFilter(this);
    }
    ~Clerk() override { qApp->removeEventFilter(this); }

    // The stored rows are compared with those of the start: a row the clerk typed into in one visit may be
    // stored as the window next opens.
    ClerkFault Play() {
        before_ = ExactRowsById(w_.file);
        while (next_ < steps_.size() && fault_.step < 0) {
            bool done = false;
            codeEntered_.clear();
            boxes_.clear();
            windows_.clear();
            log_.push_back("open " + std::string(w_.name));
            // The steps start once the window is up: a modal one while its opener still runs.
            bool returned = false;
            std::function<void()> start = [&] {
                if (!OnScreen() && !returned) return QTimer::singleShot(0, start);
                Visit();
                done = true;
            };
            QTimer::singleShot(0, start);
            w_.open();
            returned = true;
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
            boxes_.push_back({box->text().toStdString(), CurrentKey()});
            if (boxes_.back().text == kPriceQuestion) touched_.insert(boxes_.back().line); // the clerk's answer
            QTimer::singleShot(0, box, [this, box] { Answer(box); });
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
    };

    TDBGrid* Grid() const { return w_.grid(); }
    QTableView* View() const { return qobject_cast<QTableView*>(WidgetOf(Grid())); }
    TDataSet* Lines() const { return Grid()->DataSet(); }
    // The line the grid's cursor is on: its row id, -1 for a new line not stored yet, 0 for none.
    long long CurrentKey() const {
        auto* lines = dynamic_cast<TTable*>(Lines());
        if (!lines || !lines->Active() || !SameText(lines->TableName(), w_.file)) return 0; // a list of documents
        return lines->State() == dsInsert ? -1 : lines->GetBookmark();
    }
    // The window and its grid as Qt shows them: a grid not on screen is brought up to date when shown.
    bool OnScreen() const {
        QWidget* window = WidgetOf(w_.form());
        return w_.form()->Visible() && window && window->isVisible() && View() && View()->isVisible();
    }
    // The window is gone, or going once the step's events are done (a modal one ends its loop then).
    bool Closing() const { return !w_.form()->Visible() || w_.form()->ModalResult() != mrNone; }
    bool InCodeColumn() const { return w_.codeColumn >= 0 && Grid()->SelectedIndex() == w_.codeColumn; }

    void Answer(QMessageBox* box) {
        std::mt19937 pick(answers_ + uint32_t(boxes_.size()));
        QAbstractButton* chosen = nullptr;
        const QList<QAbstractButton*> buttons = box->buttons();
        std::string said;
        switch (pick() % 3) {
        case 0:
            said = "Enter";
            QTest::keyClick(box, Qt::Key_Return);
            break;
        default:
            chosen = buttons.size() > 1 ? buttons[int(pick() % buttons.size())] : buttons.value(0);
            said = chosen ? chosen->text().toStdString() : "";
            if (chosen) chosen->click();
        }
        if (log_.empty()) log_.emplace_back();
        log_.back() += "; “" + box->text().toStdString() + "” answered " + said;
    }

    void Visit() {
        // Shown once the desktop has it; a window that never comes is a fault, not a wait without end.
        if (!QTest::qWaitFor([this] { return !w_.form()->Visible() || OnScreen(); }, 10000))
            return Fail("(e) the window or its grid is not on screen");
        if (!w_.form()->Visible()) return Fail("the window did not open");
        if (w_.prepare) {
            w_.prepare();
            Pump();
        }
        Check();
        while (fault_.step < 0 && next_ < steps_.size() && !Closing()) {
            PlayStep(steps_[next_]);
            ++next_;
        }
        // The steps are done: the window is closed, after Esc twice when it refuses (a value it cannot take).
        for (int attempt = 0; attempt < 2 && !Closing() && fault_.step < 0; ++attempt) {
            if (attempt) {
                log_.push_back("key Esc, key Esc");
                QTest::keyClick(KeyTarget(), Qt::Key_Escape);
                QTest::keyClick(KeyTarget(), Qt::Key_Escape);
                Pump();
            }
            boxes_.clear();
            Close();
            Pump();
            Check();
        }
        if (!Closing()) {
            if (fault_.step < 0) Fail("the window stays open after the close box");
            w_.form()->SetModalResult(mrCancel);
            w_.form()->Hide();
            Pump();
        }
    }

    void PlayStep(const ClerkStep& step) {
        boxes_.clear();
        windows_.clear();
        answers_ = step.answers;
        placement_ = w_.placement ? w_.placement() : decltype(placement_){};
        added_ = false;
        const long long line = CurrentKey();
        const bool grid = Application && w_.form()->FocusedControl() == static_cast<TWinControl*>(Grid());
        switch (step.kind) {
        case ClerkStep::Key:
        case ClerkStep::Type:
            if (!grid) {
                ClickCell(step.a, step.b);
                break;
            }
            step.kind == ClerkStep::Key ? PressKey(step.a) : Type(step.a, line);
            break;
        case ClerkStep::Click:
            ClickCell(step.a, step.b);
            break;
        case ClerkStep::List:
            PickFromList(step.a, step.b, line);
            break;
        case ClerkStep::Button:
            PressButton(step.b, line);
            break;
        case ClerkStep::Close:
            Close();
            break;
        }
        Pump();
        if (Lines() && Lines()->Active() && Lines()->State() != dsInsert) {
            codeEntered_.erase(-1);
            touched_.erase(-1);
        }
        if (fault_.step < 0) Check();
    }

    void ClickCell(unsigned a, unsigned b) {
        QTableView* view = View();
        const int rows = view->model()->rowCount(), columns = view->model()->columnCount();
        if (columns == 0) return;
        const int row = int(a % unsigned(rows + 2)), column = int(b % unsigned(columns));
        const std::string title = view->model()->headerData(column, Qt::Horizontal).toString().toStdString();
        if (row == rows + 1) {
            log_.push_back("click the title " + title);
            QHeaderView* header = view->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 3, header->height() / 2));
            return;
        }
        if (row == rows) {
            const int below = rows ? view->visualRect(view->model()->index(rows - 1, 0)).bottom() + 4 : 4;
            if (below >= view->viewport()->height()) return;
            log_.push_back("click under the lines, " + title);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              QPoint(view->columnViewportPosition(column) + 3, below));
            return;
        }
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        const QRect cell = view->visualRect(index);
        if (!view->viewport()->rect().contains(cell.center())) return;
        log_.push_back("click line " + std::to_string(row + 1) + ", " + title);
        TDataSet* lines = Lines();
        if (lines && lines->Active() && rows != lines->DisplayCount())
            return Fail("(e) the grid shows " + std::to_string(rows) + " lines, its data " +
                        std::to_string(lines->DisplayCount()));
        std::optional<std::vector<Variant>> clicked;
        const int was = lines && lines->Active() ? lines->DisplayIndex() : -1;
        if (lines && lines->Active() && row != was) clicked = lines->DisplayValues(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        Pump();
        const bool onIt = lines && lines->Active() && lines->DisplayIndex() >= 0 &&
                          lines->DisplayIndex() < lines->DisplayCount();
        if (clicked && boxes_.empty() &&
            (!onIt || lines->DisplayValues(lines->DisplayIndex()) != *clicked))
            return Fail("(a) the click made another line current than the clicked one (line " +
                        std::to_string(lines->DisplayIndex() + 1) + " of " + std::to_string(lines->DisplayCount()) +
                        ", line " + std::to_string(was + 1) + " before)");
        if (boxes_.empty() && CoreColumn(column) == w_.codeColumn && InCodeColumn())
            codeEntered_.insert(CurrentKey());
    }
    // The grid's column shown as the view's column.
    int CoreColumn(int viewColumn) const {
        for (int i = 0; i < Grid()->Columns().Count(); ++i)
            if (Grid()->Columns()[i]->Visible() && viewColumn-- == 0) return i;
        return -1;
    }

    // Keys and typing go where the keys are: an open cell editor, else the grid.
    QWidget* KeyTarget() const {
        QWidget* focus = QApplication::focusWidget();
        QTableView* view = View();
        return focus && (focus == view || view->isAncestorOf(focus)) ? focus : view;
    }

    void PressKey(unsigned a) {
        const auto& [key, name] = kKeys[a % std::size(kKeys)];
        log_.push_back(std::string("key ") + name);
        QTest::keyClick(KeyTarget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        Pump();
        if (InCodeColumn()) codeEntered_.insert(CurrentKey());
    }

    void Type(unsigned a, long long line) {
        const std::string text = kTyped[a % std::size(kTyped)];
        const bool code = InCodeColumn();
        log_.push_back("type " + text);
        zeroTyped_ = zeroTyped_ || text == "0";
        touched_.insert(line);
        if (code) {
            codeEntered_.insert(line);
            typed_.insert(Upper(text));
        }
        if (static_cast<unsigned char>(text[0]) >= 0x80) {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromStdString(text));
            QApplication::sendEvent(KeyTarget(), &commit);
        } else {
            QTest::keyClicks(KeyTarget(), QString::fromStdString(text));
        }
        touched_.insert(CurrentKey());
        if (code) codeEntered_.insert(CurrentKey());
    }

    // The cell's drop-down, when one is open on the cell: opened, then left by Esc or Enter or a choice
    // made in it by keys or mouse.
    void PickFromList(unsigned a, unsigned b, long long line) {
        auto* picker = View()->viewport()->findChild<QComboBox*>();
        if (!picker || !picker->isVisible()) return;
        picker->showPopup();
        Pump();
        QAbstractItemView* items = picker->view();
        if (!items->isVisible()) return;
        const bool code = InCodeColumn();
        switch (b % 4) {
        case 0:
            log_.push_back("open the list, Esc");
            QTest::keyClick(items, Qt::Key_Escape);
            break;
        case 1:
            log_.push_back("open the list, Enter");
            QTest::keyClick(items, Qt::Key_Return);
            break;
        default: {
            const int at = int(a % unsigned(std::max(1, picker->count())));
            const QModelIndex item = picker->model()->index(at, 0);
            const std::string text = item.data().toString().toStdString();
            log_.push_back("pick " + text + " from the list");
            touched_.insert(line);
            if (code) typed_.insert(Upper(text));
            items->scrollTo(item);
            QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(item).center());
        }
        }
        Pump();
        if (code) codeEntered_.insert(CurrentKey());
    }

    // By the close box, or the window's own button when it has none.
    void Close() {
        if (w_.form()->BorderIcons() & biSystemMenu) {
            log_.push_back("close box");
            WidgetOf(w_.form())->close();
        } else {
            log_.push_back("press " + w_.closeButton()->Caption());
            QTest::mouseClick(WidgetOf(w_.closeButton()), Qt::LeftButton);
        }
    }

    void PressButton(unsigned b, long long line) {
        const auto& [caption, button] = w_.buttons[b % w_.buttons.size()];
        QWidget* widget = WidgetOf(button());
        if (!widget || !widget->isVisible() || !widget->isEnabled()) return;
        log_.push_back(std::string("press ") + caption);
        const std::string text = caption;
        if (text == "删除") {
            touched_.insert(line);
            deleted_.insert(line);
            if (w_.deletesAlso)
                for (const auto& [id, row] : ExactRowsById(w_.file))
                    if (w_.deletesAlso([&](const char* field) { return Unquoted(row.quoted.at(field)); })) {
                        touched_.insert(id);
                        deleted_.insert(id);
                    }
        } else if (text == "添加") {
            added_ = w_.addStores;
        } else if (text == "撤销" || text == "撤消") {
            touched_.insert(deleted_.begin(), deleted_.end());
        }
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // A text made of what the clerk typed or picked into a code cell, one piece after another.
    bool Typed(const std::string& text) const {
        std::vector<bool> reached(text.size() + 1);
        reached[0] = true;
        for (size_t at = 0; at < text.size(); ++at)
            if (reached[at])
                for (const std::string& piece : typed_)
                    if (!piece.empty() && text.compare(at, piece.size(), piece) == 0) reached[at + piece.size()] = true;
        return reached[text.size()];
    }

    void Fail(const std::string& what) {
        if (fault_.step >= 0) return;
        fault_.step = int(next_);
        fault_.what = what;
    }

    // What must hold once a step is done.
    void Check() {
        for (const std::string& window : windows_)
            return Fail("(e) the window “" + window + "” came up");
        for (const Box& box : boxes_) {
            if (box.text == kPriceQuestion) {
                const bool entered = codeEntered_.count(box.line) || (box.line > 0 && !before_.count(box.line));
                if (!entered) return Fail("(b) the price question came for a line whose 编号 the clerk did not enter");
            } else if (std::none_of(w_.messages.begin(), w_.messages.end(), [&](const std::string& said) {
                           return std::regex_match(box.text, std::regex(said));
                       })) {
                return Fail("(e) unexpected message “" + box.text + "”");
            }
        }
        const StoredRows now = ExactRowsById(w_.file);
        for (const auto& [id, row] : before_) {
            if (touched_.count(id)) continue;
            auto it = now.find(id);
            if (it == now.end()) return Fail("(a) a line the clerk did not touch was removed: " + row.exact);
            if (it->second.exact != row.exact)
                return Fail("(a) a line the clerk did not touch changed: " + row.exact + " → " + it->second.exact);
        }
        for (const auto& [id, row] : now) {
            if (before_.count(id) || !seen_.insert(id).second) continue;
            for (const auto& [field, value] : placement_)
                if (!Same(Unquoted(row.quoted.at(field)), value))
                    return Fail("(c) a new line lies elsewhere than in the document shown (" + std::string(field) +
                                " " + Unquoted(row.quoted.at(field)) + ", shown " + value + "): " + row.exact);
            if (!added_ && std::all_of(w_.content.begin(), w_.content.end(),
                            [&](const char* field) { return Blank(row.quoted.at(field), zeroTyped_); }))
                return Fail("(d) an empty line was stored: " + row.exact);
            const std::string code = *w_.codeField ? Upper(Unquoted(row.quoted.at(w_.codeField))) : "";
            if (*w_.codeField && !Typed(code))
                return Fail("(c) a new line holds a code the clerk did not type or pick: " + row.exact);
        }
    }

    const ClerkWindow& w_;
    const std::vector<ClerkStep>& steps_;
    size_t next_ = 0;
    ClerkFault fault_;
    std::vector<std::string> log_;
    uint32_t answers_ = 0;
    bool added_ = false;     // the step stored a new line for the clerk to fill
    bool zeroTyped_ = false; // a zero is something the clerk typed
    std::vector<Box> boxes_;
    std::vector<std::string> windows_;
    std::vector<std::pair<const char*, std::string>> placement_;
    StoredRows before_;
    std::set<long long> touched_, codeEntered_, seen_, deleted_;
    std::set<std::string> typed_;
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
        const ClerkStep::Kind kind = roll < 30   ? ClerkStep::Click
                                     : roll < 60 ? ClerkStep::Key
                                     : roll < 78 ? ClerkStep::Type
                                     : roll < 86 ? ClerkStep::List
                                     : roll < 98 ? ClerkStep::Button
                                                 : ClerkStep::Close;
        steps.push_back({kind, unsigned(random()), unsigned(random()), uint32_t(random())});
    }
    return steps;
}

ClerkFault PlayClerk(const ClerkWindow& window, const std::vector<ClerkStep>& steps,
                     const std::function<void()>& write) {
    FixtureProgram program(write);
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
                fewer.resize(size_t(again.step + 1));
                steps = std::move(fewer);
                fault = std::move(again);
            }
            end = std::min(begin, steps.size());
        }
        if (run == 1) return steps;
    }
}
