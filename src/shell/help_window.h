// The help window TForm9: the program's help pages in a browser, the two tutorial videos and the About box.
#pragma once

#include <string>

#include "platform/vcl/vcl.h"

// The help pages' start page, under the program folder.
inline constexpr const char* kHelpStartPage = "help/index.html";

class TForm9 : public TForm {
public:
    explicit TForm9(TComponent* owner);

    TPanel* Panel1;
    TButton* Button6; // 演示教程1
    TButton* Button7; // 演示教程2
    TButton* Button3; // 关于
    TButton* Button1; // 关闭
    TWebBrowser* CppWebBrowser1;

    void Button1Click(TObject* sender);
    void Button3Click(TObject* sender);
    void Button6Click(TObject* sender);
    void Button7Click(TObject* sender);

private:
    void PlayTutorial(const std::string& fileName);
};

extern TForm9* Form9;

// The help command: shows the help pages and, while the first tutorial video is missing, starts
// unpacking the videos next to the program.
void ShowHelp();
