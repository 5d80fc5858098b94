// Peers of the data-aware controls besides the grid: lookup combo and list boxes, and the data label.
#pragma once

#include "platform/qt/peer.h"
#include "platform/vcl/dbctrls.h"

class QComboBox;
class QListWidget;

class LookupComboPeer : public ControlPeer {
public:
    LookupComboPeer(TDBLookupComboBox* combo, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    // Both lookup peers ask for native mouse handling and paint their own background in the
    // palette's Base role.
    MouseKind MouseHandling() const override { return MouseKind::Native; }
    bool OwnBackground() const override { return true; }
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }

private:
    // The core control the peer reflects and reports picks to.
    TDBLookupComboBox* combo_;
    // The widget Widget() returns, cast once in the constructor.
    QComboBox* box_;
};

class LookupListPeer : public ControlPeer {
public:
    LookupListPeer(TDBLookupListBox* list, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::Native; }
    bool OwnBackground() const override { return true; }
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }

private:
    TDBLookupListBox* list_;
    QListWidget* view_;
};
