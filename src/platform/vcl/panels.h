// Containers and layout controls: TPanel, TGroupBox, TScrollBox, TSplitter, TCoolBar and TStatusBar.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/control.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);

private:
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner) : TWinControl(owner) {}
};

// A scrolling container; Increment is the step of its vertical scroll bar.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* owner) : TWinControl(owner) {}
    int VertScrollIncrement = 8;
};

class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* owner);
};

// One band of a cool bar: a caption and the control it holds.
struct TCoolBand {
    std::string Text;
    TWinControl* Control = nullptr;
    int Width = 0;
    int MinHeight = 0;
};

class TCoolBar : public TWinControl {
public:
    explicit TCoolBar(TComponent* owner) : TWinControl(owner) {}

    int BandCount() const { return static_cast<int>(bands_.size()); }
    TCoolBand& Bands(int index) { return bands_.at(index); }
    TCoolBand& AddBand(const std::string& text, TWinControl* control);

private:
    std::vector<TCoolBand> bands_;
};

struct TStatusPanel {
    std::string Text;
    int Width = 50;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* owner);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    const TStatusPanel& Panels(int index) const { return panels_.at(index); }
    void AddPanel(int width);
    void SetPanelText(int index, const std::string& text);

private:
    std::vector<TStatusPanel> panels_;
};
