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

// A bar the user drags to resize the aligned control just before it on its side; the parent then realigns,
// so the controls beyond follow.
class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* owner);

    int MinSize = 30; // the least size of that control and of the room left on the other side

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
    int SizeOf(const TControl* c) const { return Horizontal() ? c->Width() : c->Height(); }
    TControl* FindControl() const;
    TControl* control_ = nullptr; // the control being resized, while the button is down
    int downX_ = 0, downY_ = 0, maxSize_ = 0;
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
