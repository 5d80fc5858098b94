// TPanel, TSplitter, TCoolBar, TStatusBar.
#include "platform/vcl/panels.h"

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {}

void TPanel::SetBevelInner(TBevelCut value) {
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
    SetAlign(alLeft);
}

TCoolBand& TCoolBar::AddBand(const std::string& text, TWinControl* control) {
    bands_.push_back({text, control});
    Changed("Bands");
    return bands_.back();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
    SetAlign(alBottom);
}

void TStatusBar::AddPanel(int width) {
    panels_.push_back({"", width});
    Changed("Panels");
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
    panels_.at(index).Text = text;
    Changed("Panels");
}
