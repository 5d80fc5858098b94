// Panels, group boxes, scroll boxes, splitters, cool bars and status bars.
#include "platform/qt/container_peers.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <qdrawutil.h>

#include "platform/qt/qt_convert.h"

// All drawing is delegated to the callable given at construction, which receives the painter and
// this widget.
void FaceWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_(painter, this);
}

GroupFrame::GroupFrame(QWidget* parent)
    : FaceWidget(parent, [this](QPainter& painter, QWidget*) {
          // The frame starts FrameTop pixels down, half the font height, so the caption's vertical
          // middle lies on the frame's top line.
          qDrawShadeRect(&painter, rect().adjusted(0, FrameTop(), 0, 0), palette(), true, 1);
          if (caption.isEmpty()) return;
          // The caption box starts 8 pixels in and is 4 pixels wider than the text. Filling it
          // with the window colour blanks the frame line behind the text.
          QRect text(8, 0, fontMetrics().horizontalAdvance(caption) + 4, fontMetrics().height());
          painter.fillRect(text, palette().window());
          painter.setPen(palette().color(QPalette::WindowText)); // greyed while disabled
          painter.drawText(text, Qt::AlignCenter, caption);
      }) {}

int GroupFrame::FrameTop() const {
    return fontMetrics().height() / 2;
}

namespace {
// Draws a 1-pixel panel, sunken for bvLowered and raised otherwise. It then shrinks rect by a
// pixel on each side, so the next bevel and the text land inside it; bvNone leaves rect as it is.
void Bevel(QPainter& painter, QRect& rect, TBevelCut cut, const QPalette& palette) {
    if (cut == bvNone) return;
    qDrawShadePanel(&painter, rect, palette, cut == bvLowered, 1);
    rect.adjust(1, 1, -1, -1);
}
} // namespace

PanelPeer::PanelPeer(TPanel* panel, QWidget* parent)
    : ControlPeer(panel, new FaceWidget(parent, [panel](QPainter& painter, QWidget* widget) {
                      QRect rect = widget->rect();
                      painter.fillRect(rect, QtColor(panel->Color()));
                      // The outer bevel is drawn first, then the inner one a pixel inside it, and
                      // the caption is centred in what remains.
                      Bevel(painter, rect, panel->BevelOuter(), widget->palette());
                      Bevel(painter, rect, panel->BevelInner(), widget->palette());
                      painter.setPen(QtColor(panel->Font().Color()));
                      painter.drawText(rect, Qt::AlignCenter, QStr(panel->Caption()));
                  })) {}

void PanelPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    // The painter reads the core state each time it runs, so any property change only has to
    // schedule a repaint.
    Widget()->update();
}

GroupBoxPeer::GroupBoxPeer(TGroupBox* group, QWidget* parent) : ControlPeer(group, new GroupFrame(parent)) {}

void GroupBoxPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    // The caption is copied into the frame's field, which its painter reads.
    static_cast<GroupFrame*>(Widget())->caption = QStr(Control()->Caption());
    Widget()->update();
}

ScrollBoxPeer::ScrollBoxPeer(TScrollBox* box, QWidget* parent)
    : ControlPeer(box, new QScrollArea(parent)), box_(box), area_(static_cast<QScrollArea*>(Widget())) {
    // The children live on content_. Because the area does not resize it, its size stays as
    // ChildMoved sets it, and the scroll range follows the children rather than the viewport.
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    area_->setWidget(content_);
    area_->setWidgetResizable(false);
    // The viewport paints the background in the colour Update sets, and the transparent content
    // lets it show through.
    area_->viewport()->setAutoFillBackground(true);
}

void ScrollBoxPeer::ChildMoved() {
    QRect children = content_->childrenRect();
    // QRect's right and bottom are inclusive, hence the +1. A single child at (10,10) of 100x50
    // gives right 109 and bottom 59, so the content becomes 110x60. With no children it stays at
    // least 1x1.
    content_->resize(std::max(1, children.right() + 1), std::max(1, children.bottom() + 1));
}

void ScrollBoxPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    QPalette palette = area_->viewport()->palette();
    palette.setColor(QPalette::Window, QtColor(box_->Color()));
    area_->viewport()->setPalette(palette);
    // A scroll increment below 1 is raised to 1.
    area_->verticalScrollBar()->setSingleStep(std::max(1, box_->VertScrollIncrement));
    ChildMoved();
}

SplitterPeer::SplitterPeer(TSplitter* splitter, QWidget* parent)
    : ControlPeer(splitter, new QWidget(parent)) {}

// Each band shows its caption just left of its control, on a raised strip across the bar.
CoolBarPeer::CoolBarPeer(TCoolBar* bar, QWidget* parent)
    : ControlPeer(bar, new FaceWidget(parent, [bar](QPainter& painter, QWidget* widget) {
                      painter.fillRect(widget->rect(), QtColor(bar->Color()));
                      painter.setPen(QtColor(bar->Font().Color()));
                      for (int i = 0; i < bar->BandCount(); ++i) {
                          const TCoolBand& band = bar->Bands(i);
                          if (!band.Control) continue;
                          // Each strip reaches 2 pixels above and below its band's control.
                          int top = band.Control->Top() - 2, height = band.Control->Height() + 4;
                          QRect strip(0, top, widget->width(), height);
                          qDrawShadePanel(&painter, strip, widget->palette(), false, 1);
                          // The caption runs from x=8 to 2 pixels left of the control. A control
                          // at Left 90 gives a width of 80. The width is 0 when the control lies
                          // within 10 pixels of the edge.
                          painter.drawText(QRect(8, top, std::max(0, band.Control->Left() - 10), height),
                                           Qt::AlignVCenter | Qt::AlignLeft, QStr(band.Text));
                      }
                  })) {}

void CoolBarPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    Widget()->update();
}

StatusBarPeer::StatusBarPeer(TStatusBar* bar, QWidget* parent)
    : ControlPeer(bar, new FaceWidget(parent, [bar](QPainter& painter, QWidget* widget) {
                      painter.fillRect(widget->rect(), QtColor(bar->Color()));
                      painter.setPen(QtColor(bar->Font().Color()));
                      int left = 0;
                      for (int i = 0; i < bar->PanelCount(); ++i) {
                          const TStatusPanel& panel = bar->Panels(i);
                          bool last = i + 1 == bar->PanelCount();
                          // Every panel but the last takes its own Width, and the last takes
                          // whatever remains. In a 400-pixel bar with widths 100 and 150, panels
                          // start at 0, 100 and 250, and the last is 150 wide.
                          int width = last ? widget->width() - left : panel.Width;
                          // Each panel stops 2 pixels short of the next one and begins 2 pixels
                          // below the top.
                          QRect rect(left, 2, width - 2, widget->height() - 2);
                          qDrawShadePanel(&painter, rect, widget->palette(), true, 1);
                          painter.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                           QStr(panel.Text));
                          left += width;
                      }
                  })) {}

void StatusBarPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    Widget()->update();
}
