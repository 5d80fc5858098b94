// The backend without a display: a virtual clock that fires timers, scripted answers for message boxes,
// modal windows and file dialogs, and a record of everything shown, played, navigated to and printed.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/page_model.h"
#include "platform/sys/datetime.h"
#include "platform/vcl/backend.h"

class TTimer;

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // Something the script did not foresee (an unexpected modal window or question). The harness makes
    // it a test failure; without a handler it throws.
    std::function<void(const std::string& what)> OnUnexpected;

    // The clock: Now() is the virtual time once the backend is installed with UseVirtualClock.
    void UseVirtualClock(TDateTime start);
    TDateTime Time() const;
    // Moves the clock on, firing each timer that comes due, in time order, as the loop would.
    void Advance(int ms);

    // Message boxes. An answer for a text wins over the queue; a box with only an OK button needs no
    // answer; any other unanswered box is unexpected (and answered with its last button).
    void AnswerBox(const std::string& text, int answer);
    void AnswerNextBox(int answer);
    const std::vector<MessageBoxRequest>& Boxes() const { return boxes_; }

    // Modal windows: each showing of the window runs the next body given for it. The body acts on the
    // window through UserInput and ends the showing (a modal result, Close).
    void OnModal(TForm* form, std::function<void()> body);
    const std::vector<TForm*>& ModalsShown() const { return modalsShown_; }

    // File dialogs answer in order: a file name, or std::nullopt for Cancel.
    void AnswerFileDialog(std::optional<std::string> fileName);
    const std::vector<FileDialogRequest>& FileDialogs() const { return fileDialogs_; }
    void AnswerPrinterSetup(bool ok);
    int PrinterSetups() const { return printerSetups_; }

    // Reports: copies of what was previewed and printed. A preview may print its pages (as the person
    // pressing print in the preview window); OnPreview runs while a preview is open. A failing printer
    // makes every print throw its message.
    const std::vector<ReportDocument>& Previews() const { return previews_; }
    const std::vector<ReportDocument>& Prints() const { return prints_; }
    void PrintFromPreview(bool print) { printFromPreview_ = print; }
    std::function<void(const ReportDocument&)> OnPreview;
    void FailPrinter(const std::string& message) { printerFailure_ = message; }

    // Records.
    struct MediaEvent {
        std::string fileName;
        MediaCommand command;
    };
    const std::vector<MediaEvent>& MediaEvents() const { return mediaEvents_; }
    void SetMediaLength(const std::string& fileName, int ms); // a medium that exists, with its length
    const std::vector<std::string>& Navigations() const { return navigations_; }
    const std::vector<TPopupMenu*>& Popups() const { return popups_; }
    const std::vector<int>& Sleeps() const { return sleeps_; }
    int Paints() const { return paints_; }
    void SetScreenSize(int width, int height);

    // Backend
    void ComponentCreated(TComponent*) override {}
    void ComponentChanged(TComponent* component, const char* property) override;
    void ComponentDestroyed(TComponent* component) override;
    void RunMessageLoop() override {}
    void RunModal(TForm* form) override;
    void ProcessPaint() override { ++paints_; }
    void Sleep(int ms) override;
    int ScreenWidth() override { return screenWidth_; }
    int ScreenHeight() override { return screenHeight_; }
    int MessageBox(const MessageBoxRequest& request) override;
    bool FileDialog(FileDialogRequest& request) override;
    bool PrinterSetup() override;
    void Popup(TPopupMenu* menu, int x, int y) override;
    void PreviewReport(const ReportDocument& document) override;
    void PrintReport(const ReportDocument& document) override;
    void Media(TMediaPlayer* player, MediaCommand command) override;
    int MediaPosition(TMediaPlayer* player) override;
    int MediaLength(TMediaPlayer* player) override;
    void Navigate(TWebBrowser* browser, const std::string& url) override;

private:
    void Unexpected(const std::string& what);
    void RunTimer(TTimer* timer);
    void AdvanceMedia(long long toMs);

    long long nowMs_ = 0; // virtual milliseconds since the start time
    TDateTime start_ = 0;
    bool virtualClock_ = false;
    std::map<TTimer*, long long> timers_; // due time of each running timer
    std::vector<TTimer*> timerOrder_;     // creation order breaks ties

    std::map<std::string, std::deque<int>> answersByText_;
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> boxes_;
    std::map<TForm*, std::deque<std::function<void()>>> modalBodies_;
    std::vector<TForm*> modalsShown_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<FileDialogRequest> fileDialogs_;
    std::deque<bool> printerAnswers_;
    int printerSetups_ = 0;
    std::vector<ReportDocument> previews_;
    std::vector<ReportDocument> prints_;
    bool printFromPreview_ = false;
    std::string printerFailure_;

    struct MediaState {
        int length = 0;
        int position = 0;
        bool playing = false;
    };
    std::map<std::string, int> mediaLengths_;
    std::map<TMediaPlayer*, MediaState> players_;
    std::vector<MediaEvent> mediaEvents_;
    std::vector<std::string> navigations_;
    std::vector<TPopupMenu*> popups_;
    std::vector<int> sleeps_;
    int paints_ = 0;
    int screenWidth_ = 1024;
    int screenHeight_ = 768;
};
