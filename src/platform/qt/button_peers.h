// Peers of the buttons and choice controls: push buttons (with glyph), speed buttons (glyph above the
// caption), check boxes, radio buttons and radio groups. A click goes to the core, which decides the state.
#pragma once

#include <vector>

#include "platform/qt/peer.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/check_boxes.h"

class QAbstractButton;
class GroupFrame;
class QPushButton;
class QToolButton;

class ButtonPeer : public ControlPeer {
public:
    ButtonPeer(TButton* button, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }

private:
    TButton* button_;
    QPushButton* push_;
};

class SpeedButtonPeer : public ControlPeer {
public:
    SpeedButtonPeer(TSpeedButton* button, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }

private:
    TSpeedButton* button_;
    QToolButton* tool_;
};

// Check boxes and radio buttons: the core keeps the state and unchecks a radio button's siblings.
class CheckPeer : public ControlPeer {
public:
    CheckPeer(TWinControl* control, QAbstractButton* button);

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }

private:
    bool Checked() const;
    QAbstractButton* button_;
};

class RadioGroupPeer : public ControlPeer {
public:
    RadioGroupPeer(TRadioGroup* group, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }

private:
    void Rebuild();
    TRadioGroup* group_;
    GroupFrame* box_;
    std::vector<QAbstractButton*> buttons_;
};

// A glyph file as an icon; a bitmap's bottom-left colour is transparent, as on the platform.
QIcon GlyphIcon(const std::string& fileName);
