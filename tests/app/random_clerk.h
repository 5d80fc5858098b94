// A clerk at random in one line grid of the program, through the real widgets on the offscreen platform:
// seeded steps (clicks, double-clicks and the wheel on cells, the header and the space under the rows, keys,
// typing, list picks, header fields, the window's buttons, the close box, answers to questions), and after
// every step what must hold of the stored rows, the questions asked and the line on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/exact_rows.h"

class TControl;
class TDBGrid;
class TForm;
class TWinControl;

// A stored row's field, as plain text.
using RowField = std::function<std::string(const char*)>;

// One of the window's commands the clerk presses.
struct ClerkButton {
    const char* caption;
    std::function<TControl*()> control;
    // Stored rows the command changes besides the clerk's line (a whole document, its dates); none if empty.
    std::function<bool(const RowField& field)> alsoChanges = {};
    bool creates = false;  // it stores rows of its own (a fee line, 添加 where it stores at once)
    const char* sets = ""; // a field it sets in the clerk's line, as the clerk chose (the line's date)
    bool takesBack = false; // it first takes back what was typed into the clerk's line (选中/取消 reads the list again)
};

// A box above the grid the clerk types into or picks from; a date box takes the texts a date part takes.
struct ClerkField {
    const char* name;
    std::function<TWinControl*()> control;
    std::vector<const char*> texts;
};

// A line of the clerk's as the rules of its computed and stamped cells see it after a step that stored it.
struct ClerkLine {
    RowField is;  // as stored now
    RowField was; // as stored before the step; every field empty for a line stored new
    bool fresh = false;
    // What the clerk left in a field of the line (its text), or nothing; for the cells that changed, in
    // this visit of the line, for the cells that kept their value, in this step (a completion due now).
    std::function<std::optional<std::string>(const char* field)> left;
    bool codeChanged = false;      // 编号 left holding another code than the line held
    std::string column;            // the field (upper case) the cursor was in on the line as the step began
    std::vector<std::string> days; // the date boxes' day before and after the step, where they form one
    std::string today;
    bool Left(const char* field) const { return left(field).has_value(); }
};

// A computed or stamped cell's rule: nothing where it does not apply (the cell keeps its value), "" where
// the cell holds what the rule gives, else what it gives, named after the rule.
using ClerkRule = std::optional<std::string>;

// One window with a line grid, as the clerk reaches it from the main window.
struct ClerkWindow {
    const char* name = "";
    std::function<void()> open = {};     // the clerk's way to the window, from the main window on
    std::function<TForm*()> form = {};
    std::function<TDBGrid*()> grid = {};
    const char* file = "";               // the table file its lines are stored in
    int codeColumn = -1;                 // the grid's 编号 column; -1 for none
    const char* codeField = "";          // a new line holds a code the clerk typed or picked; "" for none
    std::vector<const char*> content = {}; // a stored line holds something in one of these
    // Fields of a new line naming where it lies, and what they must hold: the document shown.
    std::function<std::vector<std::pair<const char*, std::string>>()> placement = {};
    // The field and value 删除 marks a line deleted with; a new line it stores lies there, in no document.
    std::pair<const char*, const char*> deletedMark = {"", ""};
    std::vector<ClerkButton> buttons = {};
    // The command the Insert key stands for (插入, or 添加 where there is none); "" where the key is the
    // grid's own insert.
    const char* insertCommand = "";
    std::vector<std::string> messages = {}; // what the window may say to a clerk at random (patterns)
    std::function<TControl*()> closeButton = {}; // what closes a window without a close box
    std::function<void()> prepare = {};          // what the clerk sets in the window before the steps
    // The rule of every cell the window computes or stamps (ClerkRule); a cell it gives no rule for keeps
    // what it held unless the clerk typed into it.
    std::function<ClerkRule(const std::string& field, const ClerkLine& line)> rule = {};
    // Typed cells the window converts as they are stored (a refund's sign): their rule decides what they
    // hold, not the text left in them.
    std::vector<const char*> ruled = {};
    const char* dated = "";      // the field a new line the window stores holds its date in
    const char* priceField = ""; // the price the price question offers the catalogue's for
    std::vector<const char*> amounts = {}; // fields holding money: stored to the cent
    // Where 删除 takes lines away (`undoing` false) and where 撤消 brings them back (true), as the display
    // mode and the document shown: 撤消 elsewhere brings back nothing and the deletion stays to be undone;
    // "" where 撤消 brings back nothing. Anywhere where this is not given.
    std::function<std::string(bool undoing)> undoWhere = {};
    // The day the date boxes above the grid form ("" when they form none); none where there are none.
    std::function<std::string()> boxesDay = {};
    // A table the window writes into besides its lines (what closing it adds up): the fields it writes, and
    // what must hold of them once the window is closed ("" when it does).
    struct Writes {
        const char* file;
        std::vector<const char*> fields;
        std::function<std::string()> check;
    };
    std::optional<Writes> writes = {};
    // Table files line entry in this window leaves as they are.
    std::vector<const char*> steady = {"tavo3.DB"};
    // What must hold across the window's tables after a step that changed the stored lines from `was` to
    // `is`; "" when it does.
    std::function<std::string(const std::map<long long, ExactRow>& was, const std::map<long long, ExactRow>& is)>
        consistent = {};
    std::vector<ClerkField> fields = {}; // boxes above the grid the clerk fills
    // Windows a command may bring up (by caption), closed by their close box.
    std::vector<std::string> windows = {};
    // A field opening the window empties in its stored rows (the ticks of the listed contracts).
    const char* openClears = "";
    // Rows closing the window removes or changes (rows marked deleted), the clerk's line as he left it.
    std::function<bool(const RowField& field)> closeChanges = {};
    // After the window closed itself for a pick elsewhere (选择合同): whether the pick waits, and the
    // pick (numbered by the step that asked for it), which brings the window back.
    std::function<bool()> pickWaiting = {};
    std::function<void(unsigned pick)> pick = {};
    bool liveList = false;     // the grid's data set is a query whose rows are the file's own
    const char* clickField = ""; // a field a click on any cell of a line sets (a tick)
    // Leaving 编号 runs its lookup again, with the price question, though the clerk typed nothing there:
    // when a key left him in it, and when the window closes with him in it.
    bool keyEntersCode = false;
    bool closeLeavesCode = false;
};

// One step, drawn before it is played: its numbers pick among what is on screen when it comes.
struct ClerkStep {
    enum Kind { Click, DoubleClick, Wheel, Key, Type, List, Button, Field, Close } kind;
    unsigned a, b;    // what is clicked, pressed, typed, picked
    uint32_t answers; // the answers to the questions the step brings
    int number;       // its place among the steps its seed drew, from 1
};

std::vector<ClerkStep> RandomSteps(uint32_t seed, int count);

// The first fault of a play: the step it came at (its place among the steps played, their count at the
// last closing; -1 when none) and what was wrong, with what the clerk did up to it.
struct ClerkFault {
    int step = -1;
    std::string what;
    std::vector<std::string> done;
    // What the play reached of the paths its checks are about (a code completed on a stored line below the
    // first, an amount with cents stored, a refund left by a click, a stored cell's own value typed again).
    std::set<std::string> reached;
};

// Plays the steps in a fresh program whose folder `write` fills.
ClerkFault PlayClerk(const ClerkWindow& window, const std::vector<ClerkStep>& steps,
                     const std::function<void()>& write);

// The fewest of the steps that still bring a fault of the same kind as `fault`, which becomes theirs; only
// steps are left out, none added.
std::vector<ClerkStep> ShortestFaultySteps(const ClerkWindow& window, std::vector<ClerkStep> steps,
                                           const std::function<void()>& write, ClerkFault& fault);

// The steps of a seed given by their numbers ("3,7,12"), to replay a fault as it was reported.
std::vector<ClerkStep> ChosenSteps(uint32_t seed, const std::string& numbers);
