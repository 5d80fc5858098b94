// The About box TForm8: the program's icon, title and version, the maker's notice and web address.
#pragma once

#include "platform/vcl/vcl.h"

class TForm8 : public TForm {
public:
    explicit TForm8(TComponent* owner);

    TImage* Image1;
    TLabel* Label1; // title and version
    TLabel* Label2; // the maker's notice
    TLabel* Label3; // the maker's web address, a link
    TButton* Button1;

    void Button1Click(TObject* sender);
    void Label3Click(TObject* sender);
};

extern TForm8* Form8;
