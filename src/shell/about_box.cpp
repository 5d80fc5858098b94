// The About box.
#include "shell/about_box.h"

#include "platform/sys/process.h"
#include "platform/vcl/layout.h"
#include "shell/main_window.h"
#include "shell/product_info.h"
#include "shell/program_pictures.h"

TForm8* Form8 = nullptr;

// Builds the whole dialog in code: a fixed 404 by 183 client area, kept above other windows and
// centred on the desktop, with every control placed at absolute pixel positions.
TForm8::TForm8(TComponent* owner) : TForm(owner) {
    Name = "Form8";
    SetCaption("关于");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(404);
    SetClientHeight(183);

    Image1 = NewControl<TImage>(this, this, "Image1", 24, 24, 32, 32);
    LoadProgramPicture(Image1, kProgramIconPicture);
    // The title label shows the application title and the product version, joined by two spaces.
    Label1 = NewControl<TLabel>(this, this, "Label1", 76, 24, 310, 13,
                                std::string(kApplicationTitle) + "  " + kProductVersion);
    Label2 = NewControl<TLabel>(this, this, "Label2", 76, 56, 310, 40, kMakerNotice);
    // The notice label is 40 pixels high, so wrapping lets the text run onto a second line instead
    // of being cut off.
    Label2->WordWrap = true;
    Label3 = NewControl<TLabel>(this, this, "Label3", 76, 104, 310, 13, kMakerAddress);
    Label3->Font().SetColor(clBlue);
    Label3->Font().SetStyle(fsUnderline);
    // The blue underline and hand cursor make the address look like a link; clicking it opens the
    // address.
    Label3->SetCursor(crHandPoint);
    Button1 = NewControl<TButton>(this, this, "Button1", 164, 144, 75, 25, "确定");

    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Label3->OnClick = [this](TObject* s) { Label3Click(s); };
}

// The OK button hides the form rather than destroying it, so the same instance can be shown again.
void TForm8::Button1Click(TObject*) {
    Hide();
}

void TForm8::Label3Click(TObject*) {
    // Hands the address to the system, which opens it with its default handler.
    Processes().openDocument(kMakerAddress);
}
