// Peers of the containers and layout controls: panels (colour, bevels, caption), group boxes, scroll boxes,
// splitters, cool bars (band captions beside their controls) and status bars (panels with texts).
#pragma once

#include "platform/qt/peer.h"
#include "platform/vcl/panels.h"

#include <QString>
#include <functional>

class QPainter;
class QScrollArea;

// A widget whose face is painted by a function: colour, bevels, captions.
class FaceWidget : public QWidget {
public:
    FaceWidget(QWidget* parent, std::function<void(QPainter&, QWidget*)> paint)
        : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void(QPainter&, QWidget*)> paint_;
};

// A group frame: an etched line around the widget whose top runs through the middle of the
// caption's line, the caption on it from 8 pixels in. Children placed by their top and left sit inside.
class GroupFrame : public FaceWidget {
public:
    explicit GroupFrame(QWidget* parent);
    QString caption;
    // Where the frame's top line runs, for the widget's font.
    int FrameTop() const;
};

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
