// The splash window TForm34: on screen while the windows are created, then a short progress animation
// until the login window is shown.
#pragma once

#include "platform/vcl/vcl.h"

class TForm34 : public TForm {
public:
    explicit TForm34(TComponent* owner);
    ~TForm34() override;

    TImage* Image1; // background
    TImage* Image3; // empty progress frame
    TImage* Image2; // progress bar; its width is the progress
    TTimer* Timer1;

    int loginShown = 0; // 1 once the login window has been shown

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void Timer1Timer(TObject* sender);
};

extern TForm34* Form34;

// The splash's picture files, in the program folder.
inline constexpr const char* kSplashPicture = "splash.jpg";
inline constexpr const char* kSplashFramePicture = "splash_frame.jpg";
inline constexpr const char* kSplashBarPicture = "splash_bar.jpg";
