// The splash window: placement, date format, the progress timer and the hand-over to the login window.
#include "shell/splash_window.h"

#include "platform/sys/datetime.h"
#include "platform/vcl/layout.h"
#include "shell/login_window.h"
#include "shell/program_pictures.h"

TForm34* Form34 = nullptr;

namespace {
// The splash is 486 by 288. The bar grows 20 per tick until it reaches 140, so from 0 it needs
// seven 200 ms ticks, and the hand-over can come on the eighth.
const int kSplashWidth = 486;
const int kSplashHeight = 288;
const int kBarFull = 140;
const int kBarStep = 20;

TImage* MakeImage(TForm* form, const char* name, const char* picture, int left, int top, int width,
                  int height) {
    auto* image = NewControl<TImage>(form, form, name, left, top, width, height);
    LoadProgramPicture(image, picture);
    return image;
}
} // namespace

TForm34::TForm34(TComponent* owner) : TForm(owner) {
    Name = "Form34";
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetBounds(0, 0, kSplashWidth, kSplashHeight);

    Image1 = MakeImage(this, "Image1", kSplashPicture, 0, 0, kSplashWidth, kSplashHeight);
    Image3 = MakeImage(this, "Image3", kSplashFramePicture, 273, 102, 171, 19);
    Image3->SetTransparent(true);
    // The bar starts 0 wide at the frame's position and never passes 140 of the frame's 171.
    Image2 = MakeImage(this, "Image2", kSplashBarPicture, 273, 102, 0, 19);
    Image2->SetTransparent(true);

    Timer1 = new TTimer(this);
    Timer1->Name = "Timer1";
    Timer1->SetInterval(200);
    Timer1->SetEnabled(false);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
}

TForm34::~TForm34() {
    // Clears the global only while it still points at this window, so a newer window assigned to
    // it is not cleared.
    if (Form34 == this) Form34 = nullptr;
}

void TForm34::FormCreate(TObject*) {
    SetShortDateFormat("yyyy-MM-dd", '-');
}

void TForm34::FormShow(TObject*) {
    // Centres the window on the screen: on 1024 by 768, top is (768-288)/2 = 240 and left is
    // (1024-486)/2 = 269. The images are then put back at their offsets with their current sizes.
    SetTop((Screen->Height() - kSplashHeight) / 2);
    SetLeft((Screen->Width() - kSplashWidth) / 2);
    SetWidth(kSplashWidth);
    SetHeight(kSplashHeight);
    Image3->SetBounds(273, 102, Image3->Width(), Image3->Height());
    Image2->SetBounds(273, 102, Image2->Width(), Image2->Height());
}

void TForm34::Timer1Timer(TObject*) {
    if (Image2->Width() < kBarFull) {
        Image2->SetWidth(Image2->Width() + kBarStep);
        return;
    }
    // Until the login window reports itself shown, the timer keeps firing and this check repeats
    // every tick.
    if (loginShown != 1) return; // the bar is full; the login window is not there yet
    Timer1->SetEnabled(false);
    Hide();
    // The login window was created 0 wide; it gets its width back here, centred.
    Form51->SetTop((Screen->Height() - Form51->Height()) / 2);
    // Its Width is still 0, so the stored design width is used both to centre it and to size it.
    Form51->SetLeft((Screen->Width() - Form51->designWidth) / 2);
    Form51->SetWidth(Form51->designWidth);
}
