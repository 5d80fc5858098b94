// Labels, pictures, list views and the browser.
#include "platform/qt/display_peers.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

#include "platform/qt/qt_convert.h"
#include "platform/vcl/menus.h"

namespace {
// Draws the picture from the top-left corner, cut at the control's size (a progress bar grows that way),
// or stretched over the control.
class PictureWidget : public QWidget {
public:
    using QWidget::QWidget;
    // A null image paints nothing, so the widget shows what lies behind it.
    QImage image;
    bool stretch = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (image.isNull()) return;
        QPainter painter(this);
        // Stretched, the image is scaled to rect(); otherwise it keeps its own size from the
        // top-left corner and anything beyond the widget's size is clipped.
        if (stretch)
            painter.drawImage(rect(), image);
        else
            painter.drawImage(0, 0, image);
    }
};
} // namespace

// label_ comes from dynamic_cast and is null when the control is not a TLabel; every use below
// checks it.
LabelPeer::LabelPeer(TControl* control, QWidget* parent)
    : ControlPeer(control, new QLabel(parent)), label_(dynamic_cast<TLabel*>(control)),
      text_(static_cast<QLabel*>(Widget())) {
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a caption from being read as rich-text markup.
    text_->setTextFormat(Qt::PlainText);
}

void LabelPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool all = property.empty();
    if (all || property == "Text") text_->setText(QStr(StripHotkey(Control()->Caption())));
    // Word wrap is set on every update, whatever property changed.
    if (label_) text_->setWordWrap(label_->WordWrap);
    // An auto-sized label is as large as its text, from its left top corner.
    if (label_ && label_->AutoSize && !label_->WordWrap &&
        (all || property == "Text" || property == "Font" || property == "Bounds"))
        text_->resize(text_->sizeHint());
}

ImagePeer::ImagePeer(TImage* image, QWidget* parent)
    : ControlPeer(image, new PictureWidget(parent)), image_(image) {}

void ImagePeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    auto* picture = static_cast<PictureWidget*>(Widget());
    bool all = property.empty();
    // An empty picture clears the image; otherwise the image is loaded from the picture's file
    // name, and only when the picture or all properties change. Stretch and the repaint are
    // applied on every update.
    if (all || property == "Picture")
        picture->image = image_->Picture().Empty() ? QImage() : LoadPicture(image_->Picture().FileName());
    picture->stretch = image_->Stretch();
    picture->update();
}

ListViewPeer::ListViewPeer(TListView* list, QWidget* parent)
    : ControlPeer(list, new QTreeWidget(parent)), list_(list), tree_(static_cast<QTreeWidget*>(Widget())) {
    tree_->setRootIsDecorated(false);
    tree_->setFocusPolicy(Qt::ClickFocus);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setUniformRowHeights(true);
}

void ListViewPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool all = property.empty();
    if (all || property == "Columns") {
        QStringList titles;
        for (int i = 0; i < list_->ColumnCount(); ++i)
            titles << QStr(list_->Columns(i).Caption);
        // Qt needs at least one column to show rows, so with no columns there is still one, with
        // its header hidden: the captions fill that single column.
        tree_->setColumnCount(std::max(1, list_->ColumnCount()));
        tree_->setHeaderLabels(titles);
        tree_->setHeaderHidden(list_->ColumnCount() == 0);
        for (int i = 0; i < list_->ColumnCount(); ++i)
            tree_->setColumnWidth(i, list_->Columns(i).Width);
        // Only the last column's AutoSize counts; it makes the header stretch the last section
        // over the remaining width.
        bool autoSize = list_->ColumnCount() > 0 && list_->Columns(list_->ColumnCount() - 1).AutoSize;
        tree_->header()->setStretchLastSection(autoSize);
    }
    if (all || property == "Items") {
        // On each change of the items the tree is cleared and rebuilt, the caption in the first
        // column and the subitems in the columns after it.
        tree_->clear();
        for (int i = 0; i < list_->ItemCount(); ++i) {
            TListItem& item = list_->Items(i);
            QStringList texts{QStr(item.Caption())};
            for (const std::string& sub : item.SubItems().Values())
                texts << QStr(sub);
            auto* row = new QTreeWidgetItem(texts);
            int image = item.ImageIndex();
            // An image index outside SmallImages, such as -1, or 3 with three images, leaves the
            // row without an icon.
            if (image >= 0 && image < int(list_->SmallImages.size()))
                row->setIcon(0, QIcon(QPixmap::fromImage(LoadPicture(list_->SmallImages[image]))));
            tree_->addTopLevelItem(row);
        }
    }
    // Selection behaviour is set on every update: with RowSelect a click selects the whole row,
    // otherwise a single cell.
    tree_->setSelectionBehavior(list_->RowSelect ? QAbstractItemView::SelectRows
                                                 : QAbstractItemView::SelectItems);
}

BrowserPeer::BrowserPeer(TWebBrowser* browser, QWidget* parent)
    : ControlPeer(browser, new QTextBrowser(parent)), view_(static_cast<QTextBrowser*>(Widget())) {
    // Clicked links are opened outside the view rather than inside it.
    view_->setOpenExternalLinks(true);
    view_->setFocusPolicy(Qt::ClickFocus);
}

void BrowserPeer::Navigate(const std::string& url) {
    QString text = QStr(url);
    // A string naming an existing file becomes a file URL of its absolute path, so a relative path
    // is resolved from the current directory; any other string is parsed as a URL as it stands.
    QUrl target =
        QFileInfo::exists(text) ? QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()) : QUrl(text);
    view_->setSource(target);
}
