// Peers of the text controls: edits (also masked and password), memos and combo boxes. Typed keys go to the
// core, which changes the text at its caret; the widget shows text and caret. The widget itself only moves
// the caret (reported to the core as it moves), and its own text changes (paste, delete, cut) reach the
// core as typed text.
#pragma once

#include "platform/qt/peer.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/edits.h"

class QComboBox;
class QLineEdit;
class QTextEdit;

// The widget property that holds an edit's password character for the style.
inline constexpr const char* kPasswordCharProperty = "passwordChar";

class EditPeer : public ControlPeer {
public:
    EditPeer(TCustomEdit* edit, QWidget* parent);
    bool AlsoNativeKey(const QKeyEvent* event) const override;

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::NativeWithClick; }
    bool OwnBackground() const override { return true; }
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }

private:
    void ReportCaret();
    TCustomEdit* edit_;
    QLineEdit* line_;
};

// A memo lays its lines out at the layouts' line height (the face's pixel size and 2) and without scroll
// bars, so that the lines a layout's width holds stay whole and its lines fit its height.
class MemoPeer : public ControlPeer {
public:
    MemoPeer(TMemo* memo, QWidget* parent);
    bool AlsoNativeKey(const QKeyEvent* event) const override;

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::NativeWithClick; }
    bool OwnBackground() const override { return true; }
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }

private:
    void ReportCaret();
    TMemo* memo_;
    QTextEdit* text_;
};

class ComboBoxPeer : public ControlPeer {
public:
    ComboBoxPeer(TComboBox* combo, QWidget* parent);
    bool AlsoNativeKey(const QKeyEvent* event) const override;

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }
    bool OwnBackground() const override { return true; }
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }

private:
    TComboBox* combo_;
    QComboBox* box_;
};

// Caret and clipboard keys that an edit handles itself after the core has seen them.
bool CaretKey(const QKeyEvent* event, bool multiLine);
