// TPanel, TSplitter (dragging resizes the control beside it), TCoolBar, TStatusBar.
#include "platform/vcl/panels.h"

#include <algorithm>

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {}

void TPanel::SetBevelInner(TBevelCut value) {
    // Setting the same bevel sends no notice.
    if (bevelInner_ == value) return;
    bevelInner_ = value;
    Changed("BevelInner");
}

void TPanel::SetBevelOuter(TBevelCut value) {
    if (bevelOuter_ == value) return;
    bevelOuter_ = value;
    Changed("BevelOuter");
}

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
    // A new splitter sits on the left with the horizontal-split cursor.
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

TControl* TSplitter::FindControl() const {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        // A visible sibling with the same Align whose edge meets the splitter is chosen. For
        // alLeft, a control with Left 0 and Width 120 touches a splitter at Left 120.
        bool touches = Align() == alLeft    ? c->Left() + c->Width() == Left()
                       : Align() == alRight ? c->Left() == Left() + Width()
                       : Align() == alTop   ? c->Top() + c->Height() == Top()
                                            : c->Top() == Top() + Height();
        if (touches) return c;
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // Only a left press starts a drag, and only on a parented splitter aligned to an edge.
    if (button != mbLeft || !Parent() || Align() == alNone || Align() == alClient) return;
    control_ = FindControl();
    if (!control_) return;
    downX_ = x;
    downY_ = y;
    // The other controls on this axis keep their sizes, and the rest keeps MinSize.
    maxSize_ =
        (Horizontal() ? Parent()->ClientWidth() : Parent()->ClientHeight()) - MinSize + SizeOf(control_);
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        bool sameAxis = Horizontal() ? c->Align() == alLeft || c->Align() == alRight
                                     : c->Align() == alTop || c->Align() == alBottom;
        if (c->Visible() && sameAxis) maxSize_ -= SizeOf(c);
    }
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!control_) return;
    // The splitter follows the control, so the distance counts from where the button went down.
    int split = Horizontal() ? x - downX_ : y - downY_;
    // For alLeft and alTop, dragging right or down grows the control; for alRight and alBottom the
    // same drag shrinks it.
    int size = SizeOf(control_) + (Align() == alLeft || Align() == alTop ? split : -split);
    // std::max is applied last, so MinSize wins when maxSize_ is below it: with maxSize_ 20 and
    // MinSize 30 the size is 30.
    size = std::max(MinSize, std::min(size, maxSize_));
    int grow = size - SizeOf(control_);
    // A drag that changes nothing leaves the bounds alone.
    if (grow == 0) return;
    int left = control_->Left(), top = control_->Top(), width = control_->Width(),
        height = control_->Height();
    switch (Align()) {
    case alLeft:
        control_->SetBounds(left, top, size, height);
        break;
    case alRight: // the far edge stays
        control_->SetBounds(left - grow, top, size, height);
        break;
    case alTop:
        control_->SetBounds(left, top, width, size);
        break;
    default:
        // For alBottom the top edge moves up by grow, so the bottom edge stays put.
        control_->SetBounds(left, top - grow, width, size);
        break;
    }
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    // Releasing the left button ends the drag, and later moves are ignored.
    if (button == mbLeft) control_ = nullptr;
}

TCoolBand& TCoolBar::AddBand(const std::string& text, TWinControl* control) {
    // The returned reference points into bands_ and may dangle after another AddBand.
    bands_.push_back({text, control});
    Changed("Bands");
    return bands_.back();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
    // A status bar is aligned to the bottom by default.
    SetAlign(alBottom);
}

void TStatusBar::AddPanel(int width) {
    panels_.push_back({"", width});
    Changed("Panels");
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
    // at() throws std::out_of_range for a panel index that does not exist.
    panels_.at(index).Text = text;
    Changed("Panels");
}
