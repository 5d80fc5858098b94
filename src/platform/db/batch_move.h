// Moving the rows of a data set into a table file: append column by column in order, or copy (the
// destination made anew with the source's columns).
#pragma once

class TDataSet;
class TTable;

enum TBatchMode { batAppend, batCopy };

class TBatchMove {
public:
    TDataSet* Source = nullptr;
    TTable* Destination = nullptr;
    TBatchMode Mode = batAppend;

    void Execute(); // all rows of the source (its filter applied), in one commit
    int MovedCount() const { return moved_; }

private:
    int moved_ = 0;
};
