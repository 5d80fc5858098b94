// The rent-out window TForm18 and the return window TForm19: the movement documents of the current
// contract, their lines typed into a line grid over the settlement window's line tables.
#pragma once

#include "common/grid_enter_key.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

// What the two document windows share: the line grid's key handling, read-aloud and the line flags.
class TDocumentWindow : public TForm {
public:
    TCheckBox* CheckBox2; // 朗读数字

    int lineModified = 0;  // the current line was typed into and awaits completion
    int movedByKey = 0;    // the grid was last left by Tab
    int skipNextEnter = 0; // the Enter injected by a cell click only opens the editor

protected:
    TDocumentWindow(TComponent* owner, const char* name, const char* caption);
    // The line grid with its eleven columns; returnLines picks the return window's columns.
    TDBGrid* MakeLineGrid(const char* name, bool returnLines);
    GridKeyFlags KeyFlags() { return {&lineModified, &movedByKey, &skipNextEnter}; }

    void LineGridKeyDown(TDBGrid* grid, WORD& key, TShiftState shift);
    void LineGridColEnter();
    void LineGridKeyPress(char32_t key);
};

class TForm18 : public TDocumentWindow {
public:
    explicit TForm18(TComponent* owner);

    TDBGrid* DBGrid2; // rent-out lines, over TForm1::DataSource2

    int dateEditAllowed = 0; // 1 while program writes may change line dates

    void DBGrid2KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void DBGrid2CellClick(TColumn* column);
    void DBGrid2ColEnter(TObject* sender);
    void DBGrid2KeyPress(TObject* sender, char32_t& key);
};

class TForm19 : public TDocumentWindow {
public:
    explicit TForm19(TComponent* owner);

    TDBGrid* DBGrid1; // return lines, over TForm1::DataSource4

    void DBGrid1KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void DBGrid1CellClick(TColumn* column);
    void DBGrid1ColEnter(TObject* sender);
    void DBGrid1KeyPress(TObject* sender, char32_t& key);
};

extern TForm18* Form18;
extern TForm19* Form19;
