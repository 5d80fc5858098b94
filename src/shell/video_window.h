// The video window TForm45: plays a tutorial video, with a position bar that follows it. Its media player
// is also the player of the document windows' spoken digits.
#pragma once

#include "platform/vcl/vcl.h"

class TForm45 : public TForm {
public:
    explicit TForm45(TComponent* owner);

    TPanel* Panel1; // the video's surface
    TMediaPlayer* MediaPlayer1;
    TScrollBar* ScrollBar1;
    TButton* Button1; // 关闭
    TTimer* Timer1;

    void ScrollBar1Scroll(TObject* sender, TScrollCode code, int& position);
    void Button1Click(TObject* sender);
    void Panel1Click(TObject* sender);
    void MediaPlayer1Notify(TObject* sender);
    void Timer1Timer(TObject* sender);
};

extern TForm45* Form45;
