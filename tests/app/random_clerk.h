// A clerk at random in one line grid of the program, through the real widgets on the offscreen platform:
// seeded steps (clicks on cells, the header and the space under the rows, keys, typing, list picks, the
// window's buttons, the close box, answers to questions), and after every step what must hold of the
// stored rows and the questions asked.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class TControl;
class TDBGrid;
class TForm;

// One window with a line grid, as the clerk reaches it from the main window.
struct ClerkWindow {
    const char* name;
    std::function<void()> open;     // the clerk's way to the window, from the main window on
    std::function<TForm*()> form;
    std::function<TDBGrid*()> grid;
    const char* file;               // the table file its lines are stored in
    int codeColumn;                 // the grid's 编号 column; -1 for none
    const char* codeField;          // a new line holds a code the clerk typed or picked; "" for none
    std::vector<const char*> content; // a stored line holds something in one of these
    // Fields of a new line naming where it lies, and what they must hold: the document shown.
    std::function<std::vector<std::pair<const char*, std::string>>()> placement;
    // The window's buttons the clerk presses, by caption.
    std::vector<std::pair<const char*, std::function<TControl*()>>> buttons;
    // The rows 删除 takes besides the current one (a whole document), from the stored rows' fields.
    std::function<bool(const std::function<std::string(const char*)>& field)> deletesAlso;
    std::vector<std::string> messages; // what the window may say to a clerk at random (patterns)
    bool addStores = false;            // 添加 stores a new line at once, for the clerk to fill
    std::function<TControl*()> closeButton = {}; // what closes a window without a close box
    std::function<void()> prepare = {};      // what the clerk sets in the window before the steps
};

// One step, drawn before it is played: its numbers pick among what is on screen when it comes.
struct ClerkStep {
    enum Kind { Click, Key, Type, List, Button, Close } kind;
    unsigned a, b;    // what is clicked, pressed, typed, picked
    uint32_t answers; // the answers to the questions the step brings
};

std::vector<ClerkStep> RandomSteps(uint32_t seed, int count);

// The first fault of a play: the step it came at (0-based) and what was wrong, with what the clerk did up
// to it; step -1 when none.
struct ClerkFault {
    int step = -1;
    std::string what;
    std::vector<std::string> done;
};

// Plays the steps in a fresh program whose folder `write` fills.
ClerkFault PlayClerk(const ClerkWindow& window, const std::vector<ClerkStep>& steps,
                     const std::function<void()>& write);

// The fewest of the steps that still bring a fault of the same kind as `fault`, which becomes theirs.
std::vector<ClerkStep> ShortestFaultySteps(const ClerkWindow& window, std::vector<ClerkStep> steps,
                                           const std::function<void()>& write, ClerkFault& fault);
