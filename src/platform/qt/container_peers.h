// Peers of the containers and layout controls: panels (colour, bevels, caption), group boxes, scroll boxes,
// splitters, cool bars (band captions beside their controls) and status bars (panels with texts).
#pragma once

#include "platform/qt/peer.h"
#include "platform/vcl/panels.h"

class QScrollArea;

class PanelPeer : public ControlPeer {
public:
    PanelPeer(TPanel* panel, QWidget* parent);

protected:
    void Update(std::string_view property) override;
};

class GroupBoxPeer : public ControlPeer {
public:
    GroupBoxPeer(TGroupBox* group, QWidget* parent);

protected:
    void Update(std::string_view property) override;
};

class ScrollBoxPeer : public ControlPeer {
public:
    ScrollBoxPeer(TScrollBox* box, QWidget* parent);
    QWidget* ChildArea() const override { return content_; }
    // The scrolled area grows or shrinks to hold every child.
    void ChildMoved() override;

protected:
    void Update(std::string_view property) override;

private:
    TScrollBox* box_;
    QScrollArea* area_;
    QWidget* content_;
};

class SplitterPeer : public ControlPeer {
public:
    SplitterPeer(TSplitter* splitter, QWidget* parent);

protected:
    bool TracksDrag() const override { return true; }
};

class CoolBarPeer : public ControlPeer {
public:
    CoolBarPeer(TCoolBar* bar, QWidget* parent);

protected:
    void Update(std::string_view property) override;
};

class StatusBarPeer : public ControlPeer {
public:
    StatusBarPeer(TStatusBar* bar, QWidget* parent);

protected:
    void Update(std::string_view property) override;
};
