// Buttons, check boxes, radio buttons and radio groups.
#include "platform/qt/button_peers.h"

#include <QBitmap>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/qt/container_peers.h"
#include "platform/qt/qt_convert.h"
#include "platform/vcl/user_input.h"

QIcon GlyphIcon(const std::string& fileName) {
    if (fileName.empty()) return QIcon();
    QImage image = LoadPicture(fileName);
    if (image.isNull()) return QIcon();
    QPixmap pixmap = QPixmap::fromImage(image);
    // Only a file whose name ends in ".bmp", in any letter case, gets the mask. Every pixel that
    // matches the colour at (0, height-1) becomes transparent. Other formats are used as loaded.
    // An empty name or an image that fails to load gives a null icon, and SpeedButtonPeer reads a
    // null icon as text-only.
    if (QStr(fileName).toLower().endsWith(".bmp"))
        pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    return QIcon(pixmap);
}

ButtonPeer::ButtonPeer(TButton* button, QWidget* parent)
    : ControlPeer(button, new QPushButton(parent)), button_(button),
      push_(static_cast<QPushButton*>(Widget())) {
    // The focus policy is set only here, from the core button at construction; Update never
    // changes it.
    push_->setFocusPolicy(button->TakesFocusOnClick() ? Qt::ClickFocus : Qt::NoFocus);
    // The widget is the connection's context object, so the connection ends when the QPushButton
    // is destroyed. The click itself goes to the core through UserAction.
    QObject::connect(push_, &QPushButton::clicked, push_,
                     [this] { UserAction([&] { UserInput::Click(button_); }); });
}

void ButtonPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool all = property.empty();
    // An empty property means a full refresh; otherwise only the named aspect is pushed to the
    // widget.
    if (all || property == "Text") push_->setText(QStr(button_->Caption()));
    if (all || property == "Default") push_->setDefault(button_->Default());
    // Only a TBitBtn carries a glyph, so a plain TButton never gets an icon.
    if (auto* bit = dynamic_cast<TBitBtn*>(button_); bit && (all || property == "Glyph")) {
        push_->setIcon(GlyphIcon(bit->Glyph()));
        // actualSize never exceeds the size it is given. A 100x100 bitmap is shown at 64x64, while
        // a 16x16 glyph stays 16x16.
        push_->setIconSize(push_->icon().actualSize(QSize(64, 64)));
    }
}

SpeedButtonPeer::SpeedButtonPeer(TSpeedButton* button, QWidget* parent)
    : ControlPeer(button, new QToolButton(parent)), button_(button),
      tool_(static_cast<QToolButton*>(Widget())) {
    tool_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(tool_, &QToolButton::clicked, tool_,
                     [this] { UserAction([&] { UserInput::Click(button_); }); });
}

void SpeedButtonPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool all = property.empty();
    if (all || property == "Text") tool_->setText(QStr(button_->Caption()));
    if (all || property == "Glyph") {
        tool_->setIcon(GlyphIcon(button_->Glyph()));
        // The same capping as for push buttons applies, with a 48x48 limit.
        tool_->setIconSize(tool_->icon().actualSize(QSize(48, 48)));
    }
    // The style depends on the icon, the caption and the layout together, so it is recomputed when
    // any of them changes. With a glyph, caption "Save" and blGlyphTop, the text goes under the
    // icon. With an empty caption it is icon only. With no glyph it is text only.
    if (all || property == "Glyph" || property == "Text" || property == "Layout") {
        tool_->setToolButtonStyle(tool_->icon().isNull()             ? Qt::ToolButtonTextOnly
                                  : button_->Caption().empty()        ? Qt::ToolButtonIconOnly
                                  : button_->Layout() == blGlyphTop ? Qt::ToolButtonTextUnderIcon
                                                                     : Qt::ToolButtonTextBesideIcon);
    }
    if (all || property == "Flat") tool_->setAutoRaise(button_->Flat());
    if (all || property == "Down" || property == "Value") {
        // The button is checkable only while Down, so it shows pressed. Once Down clears, it is an
        // ordinary button whose clicks cannot latch it.
        tool_->setCheckable(button_->Down());
        tool_->setChecked(button_->Down());
    }
}

CheckPeer::CheckPeer(TWinControl* control, QAbstractButton* button)
    : ControlPeer(control, button), button_(button) {
    button_->setFocusPolicy(Qt::ClickFocus);
    button_->setAutoExclusive(false); // the core unchecks the siblings
    QObject::connect(button_, &QAbstractButton::clicked, button_,
                     [this] { UserAction([&] { UserInput::Click(Control()); }); });
}

// Any control that is not a TCheckBox is cast as a TRadioButton, so only these two kinds may be
// given to this peer.
bool CheckPeer::Checked() const {
    if (auto* check = dynamic_cast<TCheckBox*>(Control())) return check->Checked();
    return static_cast<TRadioButton*>(Control())->Checked();
}

void CheckPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool all = property.empty();
    if (all || property == "Text") button_->setText(QStr(Control()->Caption()));
    if (all || property == "Checked" || property == "Value") button_->setChecked(Checked());
}

RadioGroupPeer::RadioGroupPeer(TRadioGroup* group, QWidget* parent)
    : ControlPeer(group, new GroupFrame(parent)), group_(group), box_(static_cast<GroupFrame*>(Widget())) {
    // The windows' pixel layouts place a group's items tightly: default margins leave no room.
    auto* grid = new QGridLayout(box_);
    // Rows sit with no vertical gap; horizontal spacing keeps Qt's default.
    grid->setVerticalSpacing(0);
}

// Items fill the columns from top to bottom, then left to right, as on the platform.
void RadioGroupPeer::Rebuild() {
    // The old buttons are deleted before the new ones are laid out; Qt drops a deleted widget from
    // its layout.
    for (QAbstractButton* button : buttons_)
        delete button;
    buttons_.clear();
    auto* grid = static_cast<QGridLayout*>(box_->layout());
    int count = group_->Items().Count();
    int columns = std::max(1, group_->Columns());
    // The row count rounds up. For 7 items in 3 columns there are 3 rows, and item i goes to row
    // i%3, column i/3. Items 0-2 fill the first column and item 6 sits alone at the top of the
    // third. A Columns value of 0 or less counts as 1.
    int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(QStr(group_->Items()[i]), box_);
        button->setAutoExclusive(false);
        button->setFocusPolicy(Qt::ClickFocus);
        // Each button captures its own index, and Pick receives that position.
        QObject::connect(button, &QRadioButton::clicked, button,
                         [this, i] { UserAction([&] { UserInput::Pick(group_, i); }); });
        grid->addWidget(button, i % rows, i / rows);
        buttons_.push_back(button);
    }
}

void RadioGroupPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool all = property.empty();
    // The top margin equals the font height, so the items start below the caption that GroupFrame
    // paints across the top.
    if (all || property == "Font") box_->layout()->setContentsMargins(6, box_->fontMetrics().height(), 6, 2);
    // The caption and the check marks are refreshed on every update, whatever the property.
    // Between them, Rebuild runs only when the items or the column count change.
    box_->caption = QStr(group_->Caption());
    box_->update();
    if (all || property == "Items" || property == "Columns") Rebuild();
    // An ItemIndex that matches no button, such as -1, leaves every button unchecked.
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        buttons_[i]->setChecked(i == group_->ItemIndex());
}
