// Report layouts: a report over a data set with a column-header band and a detail band, labels, data
// texts, system date/time and ruled lines, in bands or placed on the page itself (printed on every page at
// their current place). Laying out gives the page model; preview and print hand it to the backend.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/report/page_model.h"
#include "platform/sys/datetime.h"
#include "platform/vcl/component.h"

class TDataSet;
class TQRBand;
class TQuickRep;

// Anything a report prints, at a place in layout pixels: from the page's top-left when it stands on the
// page, from the band's top-left (the left margin) when it stands in a band.
class TQRPrintable : public TComponent {
public:
    TQRPrintable(TQuickRep* report, TQRBand* band, const std::string& name);

    int Left = 0, Top = 0, Width = 0, Height = 0;
    ReportFont Font;
    ReportAlignment Alignment = ReportAlignment::Left;
    bool Figure = false; // a number; any text wider than its place is printed smaller

    TQuickRep* Report() const { return report_; }
    std::string Text() const { return PrintedText(); } // as it would print now
    void SetBounds(int left, int top, int width, int height);
    // Adds itself to the page, offset by the band's origin.
    virtual void Place(ReportPage& page, int dx, int dy) const;

protected:
    virtual std::string PrintedText() const = 0;

private:
    TQuickRep* report_;
};

class TQRLabel : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    std::string Caption;

protected:
    std::string PrintedText() const override { return Caption; }
};

// A field of the row being laid out, or of another data set's current row. OnPrint may change the text.
class TQRDBText : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    TDataSet* DataSet = nullptr; // nullptr: the report's data set
    std::string DataField;
    std::function<void(const TQRDBText* sender, std::string& value)> OnPrint;

protected:
    std::string PrintedText() const override;
};

enum TQRSysDataType { qrsDate, qrsTime, qrsDateTime };

// The date and/or time of the run, after a fixed text.
class TQRSysData : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    TQRSysDataType Data = qrsDateTime;
    std::string Text;

protected:
    std::string PrintedText() const override;
};

// A ruled line: vertical from (Left, Top) down Height pixels, or horizontal along Width pixels.
class TQRLine : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    bool Vertical = false;
    void Place(ReportPage& page, int dx, int dy) const override;

protected:
    std::string PrintedText() const override { return {}; }
};

enum TQRBandType { rbColumnHeader, rbDetail };

class TQRBand : public TComponent {
public:
    TQRBand(TQuickRep* report, TQRBandType type, const std::string& name, int height);
    TQRBandType BandType;
    int Height;
    int Width = 0;                              // 0: the page between the margins
    bool FrameTop = false, FrameBottom = false; // ruled across the band's width

    const std::vector<TQRPrintable*>& Items() const { return items_; }

private:
    friend class TQRPrintable;
    std::vector<TQRPrintable*> items_;
};

struct TQRMargins {
    double Top = 0, Bottom = 0, Left = 0, Right = 0; // millimetres
};

class TQuickRep : public TComponent {
public:
    TQuickRep(TComponent* owner, const std::string& name);

    TDataSet* DataSet = nullptr; // the rows; none: no rows
    ReportPaper PaperSize = ReportPaper::A4;
    ReportOrientation Orientation = ReportOrientation::Portrait;
    TQRMargins Margins;
    std::string ReportTitle; // the print job's name
    std::string Subject;     // the contract or document number of this run, set before each run
    bool PrintIfEmpty = true;
    ReportFont Font; // given to the items created afterwards

    TQRBand* ColumnHeader = nullptr;
    TQRBand* Detail = nullptr;
    TQRBand* AddBand(TQRBandType type, int height);

    // A printable on the page (band = nullptr) or in a band, named within the report's owner.
    template <class T>
    T* Add(TQRBand* band, const std::string& name, int left, int top, int width, int height) {
        T* item = new T(this, band, name);
        item->SetBounds(left, top, width, height);
        return item;
    }
    TQRLabel* AddLabel(TQRBand* band, const std::string& name, int left, int top, int width, int height,
                       const std::string& caption);
    const std::vector<TQRPrintable*>& PageItems() const { return pageItems_; }

    // Before each run, and at the start of each page before any of it is placed.
    TNotifyEvent BeforePrint;
    TNotifyEvent OnStartPage;

    // Runs the report: the pages it prints now. Rows are read in data-set order without moving the cursor.
    ReportDocument Layout();
    void Preview(); // returns once the preview is closed
    void Print();   // the current printer, no dialog

    // The page size in layout pixels, and a length in millimetres as layout pixels.
    static void PagePixels(ReportPaper paper, ReportOrientation orientation, int& width, int& height);
    static int MmToPixels(double mm);
    int PageWidth() const;
    int BandLeft() const { return MmToPixels(Margins.Left); }
    int BandWidth() const { return PageWidth() - BandLeft() - MmToPixels(Margins.Right); }
    // The part of the page a printer reaches: all of it but a border of 3 mm.
    static int PrintableBorder() { return MmToPixels(3); }
    int PrintableRight() const { return PageWidth() - PrintableBorder(); }
    int PrintableBottom() const;
    TDateTime RunTime() const { return runTime_; } // when the current run started
    int RecordCount() const;                       // the rows of the data set now

private:
    friend class TQRPrintable;
    void PlaceBand(const TQRBand& band, ReportPage& page, int top) const;

    std::vector<TQRPrintable*> pageItems_;
    TDateTime runTime_ = 0;
};
