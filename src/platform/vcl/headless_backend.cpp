// The headless backend: scripts, records and the virtual clock.
#include "platform/vcl/headless_backend.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "platform/vcl/forms.h"
#include "platform/vcl/printer_error.h"
#include "platform/vcl/media.h"
#include "platform/vcl/timers.h"
#include "platform/vcl/user_input.h"

namespace {
// The milliseconds in a day turn the clock's millisecond count into the fractional days of a
// TDateTime.
const long long kMsPerDay = 86400000;

// Names the buttons of a box for the unexpected-box messages; any button set other than the three
// listed counts as OK alone.
std::string ButtonsOf(unsigned flags) {
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
        return "OK/Cancel";
    case MB_YESNO:
        return "Yes/No";
    case MB_YESNOCANCEL:
        return "Yes/No/Cancel";
    default:
        return "OK";
    }
}

// Whether a scripted answer is a button of the box. For example, IDYES against an OK/Cancel box is
// false, and MessageBox then reports it as unexpected.
bool IsAnswerOf(int answer, unsigned flags) {
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
        return answer == IDOK || answer == IDCANCEL;
    case MB_YESNO:
        return answer == IDYES || answer == IDNO;
    case MB_YESNOCANCEL:
        return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    default:
        return answer == IDOK;
    }
}

// The answer given when the script has none or a wrong one: Cancel where the box has it, else No,
// else OK.
int LastButtonOf(unsigned flags) {
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}
} // namespace

HeadlessBackend::HeadlessBackend() = default;

// Hands SetClock an empty function in place of the hook installed by UseVirtualClock, whose lambda
// captures this backend.
HeadlessBackend::~HeadlessBackend() {
    if (virtualClock_) SetClock({});
}

// With no handler set, the unforeseen event throws logic_error. With a handler, the caller goes on
// and returns its fallback answer.
void HeadlessBackend::Unexpected(const std::string& what) {
    if (OnUnexpected)
        OnUnexpected(what);
    else
        throw std::logic_error(what);
}

// Restarts the virtual count at zero from start; the installed hook reads Time(), so each later
// reading of the clock follows nowMs_.
void HeadlessBackend::UseVirtualClock(TDateTime start) {
    start_ = start;
    nowMs_ = 0;
    virtualClock_ = true;
    SetClock([this] { return Time(); });
}

TDateTime HeadlessBackend::Time() const {
    // For example, 43200000 ms past start adds 0.5, half a day.
    return start_ + static_cast<double>(nowMs_) / kMsPerDay;
}

// Each pass takes the earliest due running timer. Ties go to the one met first in timerOrder_,
// since only a strictly earlier due replaces it. A timer started by a handler is seen on the next
// pass. Example: from 0, a 100 ms timer with Advance(250) ticks at 100 and 200, then media go to
// 250.
void HeadlessBackend::Advance(int ms) {
    long long target = nowMs_ + ms;
    for (;;) {
        TTimer* next = nullptr;
        long long due = LLONG_MAX;
        for (TTimer* timer : timerOrder_)
            if (auto it = timers_.find(timer); it != timers_.end() && it->second < due) {
                due = it->second;
                next = timer;
            }
        if (!next || due > target) break;
        // An overdue timer ticks at the present time: the max keeps the clock from going back.
        AdvanceMedia(std::max(due, nowMs_));
        timers_[next] = nowMs_ + next->Interval(); // an overdue tick comes once, as the platform merges them
        UserInput::TimerTick(next);
    }
    AdvanceMedia(target);
}

// Only timers are followed. A timer joins timerOrder_ on its first change. Any change of a running
// timer sets its due time a full interval from now, and a stopped one loses its due time so
// Advance skips it.
void HeadlessBackend::ComponentChanged(TComponent* component, const char* property) {
    auto* timer = dynamic_cast<TTimer*>(component);
    if (!timer) return;
    if (std::find(timerOrder_.begin(), timerOrder_.end(), timer) == timerOrder_.end())
        timerOrder_.push_back(timer);
    (void)property; // any change restarts the count
    if (timer->Running())
        timers_[timer] = nowMs_ + timer->Interval();
    else
        timers_.erase(timer);
}

// Removes the component's timer, player and modal entries, so neither Advance nor a later RunModal
// reaches a destroyed object.
void HeadlessBackend::ComponentDestroyed(TComponent* component) {
    auto same = [component](const auto& entry) { return entry.first == component; };
    std::erase_if(timers_, same);
    std::erase_if(players_, same);
    std::erase_if(modalBodies_, same);
    std::erase_if(timerOrder_, [component](TTimer* timer) { return timer == component; });
    std::erase_if(modalsShown_, [component](TForm* form) { return form == component; });
}

void HeadlessBackend::Sleep(int ms) {
    sleeps_.push_back(ms);
    AdvanceMedia(nowMs_ + ms); // time passes, but no timer fires while the thread sleeps
}

void HeadlessBackend::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void HeadlessBackend::AnswerBox(const std::string& text, int answer) {
    answersByText_[text].push_back(answer);
}

void HeadlessBackend::AnswerNextBox(int answer) {
    answers_.push_back(answer);
}

// Every box is recorded before it is answered. An answer for the same text comes first, then the
// queue, which an OK-only box never consumes. Example: a Yes/No box with no answer for its text
// and an empty queue is unexpected and gets IDNO.
int HeadlessBackend::MessageBox(const MessageBoxRequest& request) {
    boxes_.push_back(request);
    int answer = 0;
    if (auto it = answersByText_.find(request.text); it != answersByText_.end() && !it->second.empty()) {
        answer = it->second.front();
        it->second.pop_front();
    } else if (!answers_.empty() && (request.flags & MB_BUTTONMASK) != MB_OK) {
        answer = answers_.front();
        answers_.pop_front();
    } else if ((request.flags & MB_BUTTONMASK) == MB_OK) {
        return IDOK;
    } else {
        Unexpected("unanswered message box \"" + request.text + "\" (" + ButtonsOf(request.flags) + ")");
        return LastButtonOf(request.flags);
    }
    // A scripted answer that is not a button of the box is reported and replaced by the box's last
    // button.
    if (!IsAnswerOf(answer, request.flags)) {
        Unexpected("answer " + std::to_string(answer) + " is not a button of \"" + request.text + "\" (" +
                   ButtonsOf(request.flags) + ")");
        return LastButtonOf(request.flags);
    }
    return answer;
}

void HeadlessBackend::OnModal(TForm* form, std::function<void()> body) {
    modalBodies_[form].push_back(std::move(body));
}

// The showing is recorded first; a window with no body left is reported and given mrCancel. After
// the body, ModalEnded decides whether the showing is over.
void HeadlessBackend::RunModal(TForm* form) {
    modalsShown_.push_back(form);
    UserInput::Dispatch([] {}); // keys injected before the showing go to the modal window
    auto it = modalBodies_.find(form);
    if (it == modalBodies_.end() || it->second.empty()) {
        Unexpected("unexpected modal window " + (form->Name.empty() ? form->Caption() : form->Name));
        form->SetModalResult(mrCancel);
    } else {
        // The body is moved out and popped before it runs, so a showing started inside it takes
        // the following body, not this one again.
        auto body = std::move(it->second.front());
        it->second.pop_front();
        body();
    }
    if (form->ModalEnded()) return;
    Unexpected("modal window " + (form->Name.empty() ? form->Caption() : form->Name) +
               " is still open after its script");
    form->SetModalResult(mrCancel);
    // OnCloseQuery is removed before the forced end, so that handler is not asked about it.
    form->OnCloseQuery = nullptr;
    form->ModalEnded();
}

void HeadlessBackend::AnswerFileDialog(std::optional<std::string> fileName) {
    fileAnswers_.push_back(std::move(fileName));
}

// The request is recorded as asked; a std::nullopt answer means Cancel and leaves fileName
// untouched.
bool HeadlessBackend::FileDialog(FileDialogRequest& request) {
    fileDialogs_.push_back(request);
    if (fileAnswers_.empty()) {
        Unexpected("unexpected file dialog \"" + request.title + "\"");
        return false;
    }
    std::optional<std::string> answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    if (!answer) return false;
    request.fileName = *answer;
    return true;
}

void HeadlessBackend::AnswerPrinterSetup(bool ok) {
    printerAnswers_.push_back(ok);
}

bool HeadlessBackend::PrinterSetup() {
    ++printerSetups_;
    // With no scripted answer, the setup is accepted.
    if (printerAnswers_.empty()) return true;
    bool ok = printerAnswers_.front();
    printerAnswers_.pop_front();
    return ok;
}

// The preview is recorded and OnPreview runs before any print from it, so a failing printer throws
// only after the preview is kept.
void HeadlessBackend::PreviewReport(const ReportDocument& document) {
    previews_.push_back(document);
    if (OnPreview) OnPreview(document);
    if (printFromPreview_) PrintReport(document);
}

void HeadlessBackend::PrintReport(const ReportDocument& document) {
    if (!printerFailure_.empty()) throw EPrinter(printerFailure_);
    prints_.push_back(document);
}

void HeadlessBackend::Popup(TPopupMenu* menu, int, int) {
    popups_.push_back(menu);
}

void HeadlessBackend::SetMediaLength(const std::string& fileName, int ms) {
    mediaLengths_[fileName] = ms;
}

// Every command is recorded before it acts, even one that then throws. Open takes the length given
// by SetMediaLength, or 0 for a real file on disk. A name known neither way throws EMCIDeviceError
// and leaves no player state. Seek stops play and clamps: 9000 in a 5000 ms medium lands at 5000.
void HeadlessBackend::Media(TMediaPlayer* player, MediaCommand command) {
    mediaEvents_.push_back({player->FileName(), command});
    MediaState& state = players_[player];
    switch (command) {
    case MediaCommand::Open: {
        auto known = mediaLengths_.find(player->FileName());
        if (known == mediaLengths_.end() && !std::filesystem::is_regular_file(player->FileName())) {
            players_.erase(player);
            throw EMCIDeviceError(
                "Cannot find the specified file. Make sure the path and filename are correct.");
        }
        state = {known == mediaLengths_.end() ? 0 : known->second, 0, false};
        break;
    }
    case MediaCommand::Close:
        players_.erase(player);
        break;
    case MediaCommand::Play:
        state.playing = true;
        break;
    case MediaCommand::Pause:
    case MediaCommand::Stop:
        state.playing = false;
        break;
    case MediaCommand::Seek:
        state.position = std::clamp(player->SeekTarget(), 0, state.length);
        state.playing = false;
        break;
    }
}

int HeadlessBackend::MediaPosition(TMediaPlayer* player) {
    // operator[] creates a zero state for a player that was never opened, so its position and
    // length read 0.
    return players_[player].position;
}

int HeadlessBackend::MediaLength(TMediaPlayer* player) {
    return players_[player].length;
}

// Each playing medium moves on by the elapsed time, capped at its length, and stops at the end.
// Example: at 3000 of 5000 with 2500 elapsed, it reaches 5000, stops and is notified. Notices go
// out after the loop, so handlers run once players_ is no longer being walked.
void HeadlessBackend::AdvanceMedia(long long toMs) {
    if (toMs <= nowMs_) return; // a timer's handler may have moved the clock further already
    int elapsed = static_cast<int>(toMs - nowMs_);
    nowMs_ = toMs;
    std::vector<TMediaPlayer*> finished;
    for (auto& [player, state] : players_) {
        if (!state.playing) continue;
        state.position = std::min(state.length, state.position + elapsed);
        if (state.position == state.length) {
            state.playing = false;
            finished.push_back(player);
        }
    }
    for (TMediaPlayer* player : finished)
        UserInput::MediaNotify(player);
}

void HeadlessBackend::Navigate(TWebBrowser*, const std::string& url) {
    navigations_.push_back(url);
}
