// The line being entered in a grid. One owner per grid holds the line's state, whether the user changed it
// since it was entered and the cell the user entered last; every way of leaving the line ends
// it through Leave, which stores, drops or completes it by the rules the grid's window supplies.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/db/dataset.h"

class TControl;
class TDBGrid;

// Where the line under the grid's cursor stands.
enum class LineState {
    Browsed,      // a stored line, not being changed
    NewUntouched, // a new line nothing was typed into
    NewTyped,     // a new line holding what the user typed or picked
    Editing,      // a stored line being changed
};

// The ways a user leaves a line.
enum class LineExit {
    Click,         // a click on another line, under the lines or on the title
    Key,           // ↑, ↓, Tab past the last column, Page Up/Down, Ctrl+Home/End
    Command,       // a window's button: 添加, 插入, 删除, 撤销, 前单, 后单, 增单, a date button
    InsertKey,     // the Insert key, acting as the window's 插入 or 添加, or adding a line itself
    CtrlDelete,    // the line deleted: the grid's Ctrl+Delete, once asked, or a window's 删除
    Escape,        // Esc with nothing left in the cell editor to take back: the line's change is taken back
    OtherDocument, // another document or another display mode shown
    Close,         // 关闭, 取消 or the close box
};

// The ways that store a changed line: every way but a deletion and Esc.
inline const std::set<LineExit> kStoringWays = {LineExit::Click,         LineExit::Key,
                                                LineExit::Command,       LineExit::InsertKey,
                                                LineExit::OtherDocument, LineExit::Close};

// How a line ended when it was left.
enum class LineEnd {
    Nothing,   // no line was being entered: nothing to store
    Stored,    // the line was stored as typed
    Dropped,   // the line was new and untouched, or its change came to nothing: it went
    Completed, // the line was stored and then completed by the window's rule
    Deleted,   // the stored line was deleted
    Refused,   // a gate or the window's rule refused: the line stays being entered
};

// What a window tells the grid about its lines: the rule table of the transition.
struct LineRules {
    // Completes a line the user changed, once it is stored: the window's completion as leaving the column
    // does (code lookup, numbering, conversion, amounts). Runs for the ways listed in `completesOn`.
    std::function<void(LineExit)> complete;
    std::set<LineExit> completesOn;
    // Forgets the window's own marks of a change when the line they were about is dropped, so that no
    // other line is completed with them.
    std::function<void()> dropped;
    // The button the Insert key presses: the window's 插入, or 添加 where there is none. None: the key does
    // nothing, unless `insertKeyAdds` (a grid no window gave rules to keeps the data grid's own insert).
    TControl* insertButton = nullptr;
    // No button adds lines, yet the Insert key does, as a plain data grid's: the line being entered is left
    // first, and a new one comes before the cursor's line.
    bool insertKeyAdds = false;
    // A new line typed into that holds nothing of what the user enters (every such cell emptied again):
    // it is dropped as an untouched one. None: every line typed into is stored.
    std::function<bool()> holdsNothing;
};

class LineEntry {
public:
    explicit LineEntry(TDBGrid& grid) : grid_(grid) {}

    LineState State() const;
    // The line was changed by the user (typed, pasted or picked into) since it was entered, its change
    // undone or its completion last ran. A change belongs to the line opened for it: with the cursor on
    // another row (the line left the view when it was stored, or went), nothing awaits completion.
    bool Changed() const;
    void NoteTyped() { changed_ = true; }
    // Another line came under the cursor, the change was taken back (Esc) or the completion took care of
    // it: nothing awaits completion.
    void ClearChange() { changed_ = false; }

    // The cell the user's last grid action left the user in: its row (0 for the line being inserted) and
    // column. Cleared when the window opens anew.
    struct Cell {
        TBookmark row;
        int column;
        bool sameText = false;
    };
    void NoteCellEntered();
    void ForgetCell() { last_.reset(); }
    // The user is still in the cell the last grid action left them in.
    bool InLastCell() const;
    // The user typed into that cell the text it already held: no change, so nothing is asked about it,
    // though the cell was still left by the user.
    void NoteSameTextTyped() {
        if (last_) last_->sameText = true;
    }
    bool SameTextTyped() const { return InLastCell() && last_->sameText; }

    // The user opens the line under the cursor for a change (a key, a paste, a pick, Ctrl+Delete): the
    // data set lets the line-entry actions write this row, and no other.
    void Open();
    // A window command's own write to lines of the grid's data set (删除, 撤销, the date arrows, 杂费):
    // the rows it names, or every line shown, are opened for it while the object lives.
    // What the user is typing into the line is handed to its field first: a text the field refuses stops
    // the command before it sets anything, so that none of its values waits in the line for a later post.
    class Writing {
    public:
        Writing(LineEntry& line, std::vector<TBookmark> rows) : writes_(line.DataSet(), std::move(rows)) {
            HandOver(line);
        }
        Writing(LineEntry& line, TDataSet::Writes::Scope scope) : writes_(line.DataSet(), scope) { HandOver(line); }

    private:
        static void HandOver(LineEntry& line);
        TDataSet::Writes writes_;
    };

    // The window's rule table; a grid given none keeps the plain behaviour of a data grid.
    void SetRules(LineRules rules) {
        rules_ = std::move(rules);
        ruled_ = true;
    }
    const LineRules& Rules() const { return rules_; }
    bool Ruled() const { return ruled_; }

    // The one transition: the line being entered is left in this way. The typed text goes into its cell;
    // a new untouched line, or an edit that changed nothing, is dropped; a changed line is stored and,
    // when the window's rule says so for this way, completed. A gate or rule that refuses (an abort)
    // gives Refused with the line still being entered; any other failure is passed on. Deleting and Esc
    // store nothing: a new line goes, an edit is taken back, and a deletion then deletes the stored line.
    LineEnd Leave(LineExit way);
    // The line being entered goes as it stands, nothing of it stored: a new line is dropped, an edit taken
    // back (a write the folder refused, a line the window's 删除 marks or a fee replaces, 撤消).
    void Drop();
    // The window closes: the line is left as closing leaves it, and what a gate or rule refused on the way
    // goes with the window, so that no later post stores it and no line stays pending.
    LineEnd Close();

private:
    TDataSet* DataSet() const;
    LineEnd Discard(LineExit way);

    TDBGrid& grid_;
    bool changed_ = false;
    std::optional<Cell> last_;
    LineRules rules_;
    bool ruled_ = false;
};
