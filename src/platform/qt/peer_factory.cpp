// The peer for each control kind of the window layer.
#include <QCheckBox>
#include <QRadioButton>

#include "platform/qt/button_peers.h"
#include "platform/qt/container_peers.h"
#include "platform/qt/data_peers.h"
#include "platform/qt/display_peers.h"
#include "platform/qt/form_peer.h"
#include "platform/qt/grid_peer.h"
#include "platform/qt/media_peer.h"
#include "platform/qt/text_peers.h"
#include "platform/qt/value_peers.h"

// Tests the kinds in order and the first match wins, so a kind tested earlier takes any control
// that also belongs to a later kind. For example, a TMemo that is also a TCustomEdit gets MemoPeer
// and never EditPeer. A control that matches none of these becomes a plain ControlPeer over a new
// QWidget with surface mouse handling.
std::unique_ptr<ControlPeer> CreatePeer(TControl* control, QWidget* parent) {
    // A form is a top-level window, so it gets no parent area.
    if (auto* c = dynamic_cast<TForm*>(control)) return std::make_unique<FormPeer>(c);
    if (auto* c = dynamic_cast<TMemo*>(control)) return std::make_unique<MemoPeer>(c, parent);
    if (auto* c = dynamic_cast<TCustomEdit*>(control)) return std::make_unique<EditPeer>(c, parent);
    if (auto* c = dynamic_cast<TComboBox*>(control)) return std::make_unique<ComboBoxPeer>(c, parent);
    if (auto* c = dynamic_cast<TButton*>(control)) return std::make_unique<ButtonPeer>(c, parent);
    if (auto* c = dynamic_cast<TSpeedButton*>(control)) return std::make_unique<SpeedButtonPeer>(c, parent);
    // Check boxes and radio buttons share CheckPeer. The widget is made here with the parent area
    // as its Qt parent, and only its class differs between the two.
    if (auto* c = dynamic_cast<TCheckBox*>(control))
        return std::make_unique<CheckPeer>(c, new QCheckBox(parent));
    if (auto* c = dynamic_cast<TRadioButton*>(control))
        return std::make_unique<CheckPeer>(c, new QRadioButton(parent));
    if (auto* c = dynamic_cast<TRadioGroup*>(control)) return std::make_unique<RadioGroupPeer>(c, parent);
    if (auto* c = dynamic_cast<TLabel*>(control)) return std::make_unique<LabelPeer>(c, parent);
    // Data-bound text is shown with the same peer as a plain label.
    if (auto* c = dynamic_cast<TDBText*>(control)) return std::make_unique<LabelPeer>(c, parent);
    // Each data-aware control gets a peer of its own, rather than the peer of the plain control it
    // resembles.
    if (auto* c = dynamic_cast<TDBGrid*>(control)) return std::make_unique<GridPeer>(c, parent);
    if (auto* c = dynamic_cast<TDBLookupComboBox*>(control))
        return std::make_unique<LookupComboPeer>(c, parent);
    if (auto* c = dynamic_cast<TDBLookupListBox*>(control))
        return std::make_unique<LookupListPeer>(c, parent);
    if (auto* c = dynamic_cast<TImage*>(control)) return std::make_unique<ImagePeer>(c, parent);
    if (auto* c = dynamic_cast<TListView*>(control)) return std::make_unique<ListViewPeer>(c, parent);
    if (auto* c = dynamic_cast<TWebBrowser*>(control)) return std::make_unique<BrowserPeer>(c, parent);
    // Containers come after the leaf kinds, and their peers decide the ChildArea into which the
    // children's widgets are mirrored.
    if (auto* c = dynamic_cast<TPanel*>(control)) return std::make_unique<PanelPeer>(c, parent);
    if (auto* c = dynamic_cast<TGroupBox*>(control)) return std::make_unique<GroupBoxPeer>(c, parent);
    if (auto* c = dynamic_cast<TScrollBox*>(control)) return std::make_unique<ScrollBoxPeer>(c, parent);
    if (auto* c = dynamic_cast<TSplitter*>(control)) return std::make_unique<SplitterPeer>(c, parent);
    if (auto* c = dynamic_cast<TCoolBar*>(control)) return std::make_unique<CoolBarPeer>(c, parent);
    if (auto* c = dynamic_cast<TStatusBar*>(control)) return std::make_unique<StatusBarPeer>(c, parent);
    if (auto* c = dynamic_cast<TUpDown*>(control)) return std::make_unique<UpDownPeer>(c, parent);
    if (auto* c = dynamic_cast<TMonthCalendar*>(control))
        return std::make_unique<MonthCalendarPeer>(c, parent);
    if (auto* c = dynamic_cast<TDateTimePicker*>(control)) return std::make_unique<DatePickerPeer>(c, parent);
    if (auto* c = dynamic_cast<TScrollBar*>(control)) return std::make_unique<ScrollBarPeer>(c, parent);
    // The media player's peer is only its widget; playback itself goes through the backend's
    // sessions.
    if (auto* c = dynamic_cast<TMediaPlayer*>(control)) return std::make_unique<MediaPlayerPeer>(c, parent);
    // Anything else (a plain container) is a plain surface.
    return std::make_unique<ControlPeer>(control, new QWidget(parent));
}
