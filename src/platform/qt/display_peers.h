// Peers of the controls that show something: labels, pictures, list views in report style and the
// browser (a text browser showing the help as HTML).
#pragma once

#include "platform/qt/peer.h"
#include "platform/vcl/labels.h"
#include "platform/vcl/list_view.h"
#include "platform/vcl/media.h"

class QLabel;
class QTextBrowser;
class QTreeWidget;

// Labels and other controls that show their caption as a text (the data label).
class LabelPeer : public ControlPeer {
public:
    LabelPeer(TControl* control, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    bool OwnBackground() const override {
        return !(label_ && label_->Transparent) && ControlPeer::OwnBackground();
    }

private:
    TLabel* label_; // null for a control that is not a label
    QLabel* text_;
};

class ImagePeer : public ControlPeer {
public:
    ImagePeer(TImage* image, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    bool OwnBackground() const override { return false; }

private:
    TImage* image_;
};

class ListViewPeer : public ControlPeer {
public:
    ListViewPeer(TListView* list, QWidget* parent);

protected:
    void Update(std::string_view property) override;
    MouseKind MouseHandling() const override { return MouseKind::NativeWithClick; }
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }

private:
    TListView* list_;
    QTreeWidget* tree_;
};

class BrowserPeer : public ControlPeer {
public:
    BrowserPeer(TWebBrowser* browser, QWidget* parent);
    void Navigate(const std::string& url);

protected:
    MouseKind MouseHandling() const override { return MouseKind::Native; }

private:
    QTextBrowser* view_;
};
