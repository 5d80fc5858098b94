// The video window.
#include "shell/video_window.h"

#include "platform/vcl/layout.h"

// TForm27's Button4Click and the rent window's callback use the global forms without a null check,
// so these must be created before those run.
TForm45* Form45 = nullptr;

TForm45::TForm45(TComponent* owner) : TForm(owner) {
    Name = "Form45";
    SetCaption("演示");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetColor(clSkyBlue);
    SetClientWidth(792);
    SetClientHeight(620);

    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 20, 800, 600);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetColor(clBlack);
    MediaPlayer1 = NewControl<TMediaPlayer>(this, this, "MediaPlayer1", 0, 0, 57, 20);
    // Only play and pause are shown. With AutoEnable off, both stay enabled in every mode instead
    // of following the player's state.
    const TButtonSet playPause = MPButton(TMPBtnType::btPlay) | MPButton(TMPBtnType::btPause);
    MediaPlayer1->SetVisibleButtons(playPause);
    MediaPlayer1->AutoEnable = false;
    MediaPlayer1->SetEnabledButtons(playPause);
    // The video is drawn into the black panel below the 20-pixel control strip.
    MediaPlayer1->SetDisplay(Panel1);
    ScrollBar1 = NewControl<TScrollBar>(this, this, "ScrollBar1", 64, 2, 566, 16);
    // This maximum holds only until the player notifies; MediaPlayer1Notify then sets it to the
    // medium's length.
    ScrollBar1->SetMax(7090);
    ScrollBar1->SetPageSize(0);
    Button1 = NewControl<TButton>(this, this, "Button1", 712, 0, 75, 20, "关闭");
    Timer1 = new TTimer(this);
    Timer1->Name = "Timer1";
    // Once a second, Timer1Timer moves the bar to the player's position, so the bar follows
    // playback.
    Timer1->SetInterval(1000);

    ScrollBar1->OnScroll = [this](TObject* s, TScrollCode c, int& p) { ScrollBar1Scroll(s, c, p); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Panel1->OnClick = [this](TObject* s) { Panel1Click(s); };
    MediaPlayer1->OnNotify = [this](TObject* s) { MediaPlayer1Notify(s); };
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
}

void TForm45::ScrollBar1Scroll(TObject*, TScrollCode, int& position) {
    // Seeking halts the medium; a playing video goes on from the new place.
    const bool playing = MediaPlayer1->Mode() == mpPlaying;
    MediaPlayer1->SetPosition(position);
    if (playing) MediaPlayer1->Play();
}

void TForm45::Button1Click(TObject*) {
    // Stopping before Close ensures no medium goes on playing once the window is gone.
    MediaPlayer1->Stop();
    Close();
}

void TForm45::Panel1Click(TObject*) {
    MediaPlayer1->Pause(); // pauses a playing medium, resumes a paused one
}

void TForm45::MediaPlayer1Notify(TObject*) {
    // The bar's range becomes the medium's length, in the same units as the positions that
    // Timer1Timer copies and ScrollBar1Scroll seeks to.
    ScrollBar1->SetMax(MediaPlayer1->Length());
}

void TForm45::Timer1Timer(TObject*) {
    ScrollBar1->SetPosition(MediaPlayer1->Position());
}
