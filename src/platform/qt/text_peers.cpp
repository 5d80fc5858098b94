// Edits, memos and combo boxes.
#include "platform/qt/text_peers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QStringList>

#include "platform/qt/cut_figures.h"
#include "platform/qt/qt_convert.h"
#include "platform/vcl/user_input.h"

namespace {
// The layouts' face puts its lines as many pixels apart as its size and two more; the CJK face here has a
// taller line of its own.
int LayoutLineHeight(const QFont& font) {
    return (font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize()) + 2;
}

// A line edit that, without the caret, shows the cut mark for a figure wider than its box (rather than
// the figure's beginning), and the whole figure as its tooltip.
class EditLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // With the figure cut, the text itself is not drawn: the style's frame is painted and then
    // only the cut mark, in the text colour for the enabled or disabled state, placed horizontally
    // as the edit's own alignment places text and centred vertically.
    void paintEvent(QPaintEvent* event) override {
        if (!FigureShownCut()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        painter.drawText(TextRect(), Qt::AlignVCenter | (alignment() & Qt::AlignHorizontal_Mask),
                         kCutFigureMark);
    }

    // The tooltip shows the whole text only while the cut mark stands in for it; any other event,
    // or a figure that fits, takes the line edit's usual handling.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !FigureShownCut()) return QLineEdit::event(event);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }

private:
    static constexpr int kTextMargin = 2; // the line edit's own, beside its text

    // The contents rectangle less the text margins and kTextMargin on each side; both the fit test
    // and the drawing of the mark use it, so they agree on the width.
    QRect TextRect() const {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        return style()
            ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
            .marginsRemoved(textMargins())
            .adjusted(kTextMargin, 0, -kTextMargin, 0);
    }

    // Only an edit without focus and with normal echo can show the mark, so password edits keep
    // their echo characters; FigureCut decides from the text, font and the text rectangle's width.
    bool FigureShownCut() const {
        return !hasFocus() && echoMode() == QLineEdit::Normal &&
               FigureCut(text(), font(), TextRect().width());
    }
};
} // namespace

// Clipboard, select-all, undo and redo shortcuts always count, as do the horizontal caret keys and
// Delete; vertical and page keys count only for a multi-line control, and every other key does
// not.
bool CaretKey(const QKeyEvent* event, bool multiLine) {
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
        event->matches(QKeySequence::Cut) || event->matches(QKeySequence::SelectAll) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return multiLine;
    default:
        return false;
    }
}

// The widget takes focus only by a click. textEdited is emitted only for the person's own edits,
// not for setText, and the whole new text goes to the core as typed.
EditPeer::EditPeer(TCustomEdit* edit, QWidget* parent)
    : ControlPeer(edit, new EditLine(parent)), edit_(edit), line_(static_cast<QLineEdit*>(Widget())) {
    line_->setFocusPolicy(Qt::ClickFocus);
    // No length limit on the widget: it would cut a pasted text to fit. The core refuses a text over
    // MaxLength (in GBK bytes) and the widget then shows the core's text again.
    QObject::connect(line_, &QLineEdit::textEdited, line_, [this](const QString& text) {
        if (!Updating()) UserAction([&] { UserInput::Type(edit_, StdStr(text)); });
    });
    QObject::connect(line_, &QLineEdit::cursorPositionChanged, line_, [this] { ReportCaret(); });
    QObject::connect(line_, &QLineEdit::selectionChanged, line_, [this] { ReportCaret(); });
}

// Nothing is reported while the peer updates the widget or while the widget's text differs from
// the core's, since positions in one text would not match the other. CharsBefore maps widget
// positions to the core's counting; with no selection the length is 0 at the caret.
void EditPeer::ReportCaret() {
    QString text = line_->text();
    if (Updating() || text != QStr(edit_->Text())) return;
    int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    int end = line_->hasSelectedText() ? line_->selectionEnd() : start;
    edit_->SetSelStart(CharsBefore(text, start));
    edit_->SetSelLength(CharsBefore(text, end) - CharsBefore(text, start));
}

bool EditPeer::AlsoNativeKey(const QKeyEvent* event) const {
    return CaretKey(event, false);
}

// setText runs only on a real change, so an unchanged text keeps the widget's caret and undo
// history.
void EditPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool all = property.empty();
    if (all || property == "Text" || property == "Value") {
        QString text = QStr(edit_->Text());
        if (line_->text() != text) line_->setText(text);
        // UnitsBefore maps the core's selection back to widget positions, the inverse of
        // CharsBefore in ReportCaret.
        int start = UnitsBefore(text, edit_->SelStart());
        int length = UnitsBefore(text, edit_->SelStart() + edit_->SelLength()) - start;
        if (!line_->hasFocus()) // an edit without the caret shows the beginning of its text
            line_->setCursorPosition(0);
        else if (length > 0)
            line_->setSelection(start, length);
        else
            line_->setCursorPosition(start);
    }
    if (all || property == "ReadOnly") line_->setReadOnly(edit_->ReadOnly());
    if (all || property == "PasswordChar") {
        // The echo mode is set anew so that the line takes the character from the style again.
        line_->setProperty(kPasswordCharProperty, int(static_cast<unsigned char>(edit_->PasswordChar())));
        line_->setEchoMode(QLineEdit::Normal);
        // Switching to Normal first makes the later Password an actual change even when the edit
        // was already in password mode.
        if (edit_->PasswordChar()) line_->setEchoMode(QLineEdit::Password);
    }
}

// Tab moves focus instead of inserting a tab, pasted rich text arrives as plain text, and the
// document margin is 2 px.
MemoPeer::MemoPeer(TMemo* memo, QWidget* parent)
    : ControlPeer(memo, new QTextEdit(parent)), memo_(memo), text_(static_cast<QTextEdit*>(Widget())) {
    text_->setFocusPolicy(Qt::ClickFocus);
    text_->setTabChangesFocus(true);
    text_->setAcceptRichText(false);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->document()->setDocumentMargin(2);
    QObject::connect(text_, &QTextEdit::textChanged, text_, [this] {
        // textChanged also fires for setPlainText, which the Updating check keeps from reaching
        // the core; the whole plain text is sent as typed.
        if (!Updating()) UserAction([&] { UserInput::Type(memo_, StdStr(text_->toPlainText())); });
    });
    QObject::connect(text_, &QTextEdit::cursorPositionChanged, text_, [this] { ReportCaret(); });
    QObject::connect(text_, &QTextEdit::selectionChanged, text_, [this] { ReportCaret(); });
}

void MemoPeer::ReportCaret() {
    QString text = text_->toPlainText();
    if (Updating() || text != QStr(memo_->Text())) return;
    QTextCursor cursor = text_->textCursor();
    // selectionStart and selectionEnd equal the caret position when nothing is selected, giving a
    // length of 0.
    memo_->SetSelStart(CharsBefore(text, cursor.selectionStart()));
    memo_->SetSelLength(CharsBefore(text, cursor.selectionEnd()) -
                        CharsBefore(text, cursor.selectionStart()));
}

bool MemoPeer::AlsoNativeKey(const QKeyEvent* event) const {
    return CaretKey(event, true);
}

void MemoPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool all = property.empty();
    if (all || property == "Text" || property == "Value") {
        QString text = QStr(memo_->Text());
        if (text_->toPlainText() != text) text_->setPlainText(text);
        QTextCursor cursor = text_->textCursor();
        // With focus the cursor's anchor goes to SelStart and its position to the selection's end,
        // so the core's selection reappears.
        if (text_->hasFocus()) { // a memo without the caret shows its first line
            cursor.setPosition(UnitsBefore(text, memo_->SelStart()));
            cursor.setPosition(UnitsBefore(text, memo_->SelStart() + memo_->SelLength()),
                               QTextCursor::KeepAnchor);
        } else {
            cursor.setPosition(0);
        }
        text_->setTextCursor(cursor);
    }
    // The fixed line height is merged into every block after each text change as well as a font
    // change, since the blocks are built anew when the text is replaced.
    if (all || property == "Text" || property == "Value" || property == "Font") {
        QTextCursor lines(text_->document());
        lines.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setLineHeight(LayoutLineHeight(text_->font()), QTextBlockFormat::FixedHeight);
        lines.mergeBlockFormat(format);
    }
    if (all || property == "ReadOnly") text_->setReadOnly(memo_->ReadOnly());
    // Applied on every update, whatever property changed: WordWrap wraps at the widget's width,
    // otherwise lines never wrap.
    text_->setLineWrapMode(memo_->WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

ComboBoxPeer::ComboBoxPeer(TComboBox* combo, QWidget* parent)
    : ControlPeer(combo, new QComboBox(parent)), combo_(combo), box_(static_cast<QComboBox*>(Widget())) {
    box_->setFocusPolicy(Qt::ClickFocus);
    // NoInsert keeps Enter in an editable box from adding the typed text as an item.
    box_->setInsertPolicy(QComboBox::NoInsert);
    // activated is emitted only for the person's choice; the chosen index goes to the core.
    QObject::connect(box_, &QComboBox::activated, box_, [this](int index) {
        if (!Updating()) UserAction([&] { UserInput::Pick(combo_, index); });
    });
}

// Arrows and page keys pick the neighbouring item, as in the platform's combo box.
bool ComboBoxPeer::AlsoNativeKey(const QKeyEvent* event) const {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        // Other keys count only when the box is editable, and then as for a single-line edit.
        return box_->isEditable() && CaretKey(event, false);
    }
}

void ComboBoxPeer::Update(std::string_view property) {
    ControlPeer::Update(property);
    bool all = property.empty();
    if (all || property == "Style") {
        // Only csDropDown gives an editable box; setEditable runs only on a change.
        bool editable = combo_->Style() == csDropDown;
        if (box_->isEditable() != editable) {
            box_->setEditable(editable);
            if (editable) {
                // The line edit exists only once the box is editable, so its focus policy and
                // textEdited connection are set each time the box becomes editable.
                box_->lineEdit()->setFocusPolicy(Qt::ClickFocus);
                QObject::connect(box_->lineEdit(), &QLineEdit::textEdited, box_, [this](const QString& text) {
                    if (!Updating()) UserAction([&] { UserInput::Type(combo_, StdStr(text)); });
                });
            }
        }
    }
    if (all || property == "Items" || property == "Style") {
        QStringList items;
        for (const std::string& item : combo_->Items().Values())
            items << QStr(item);
        // clear resets the current index, which is why an Items or Style change also reapplies
        // ItemIndex below.
        box_->clear();
        box_->addItems(items);
    }
    // DropDownCount below 1 still shows one row.
    box_->setMaxVisibleItems(std::max(1, combo_->DropDownCount));
    if (all || property == "Items" || property == "Style" || property == "ItemIndex" || property == "Text" ||
        property == "Value") {
        // The index is set only when it differs; an ItemIndex of -1 leaves no item current.
        if (box_->currentIndex() != combo_->ItemIndex()) box_->setCurrentIndex(combo_->ItemIndex());
        QString text = QStr(combo_->Text());
        // Only an editable box has edit text to match to the core's Text.
        if (box_->isEditable() && box_->currentText() != text) box_->setEditText(text);
    }
}
