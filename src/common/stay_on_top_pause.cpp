// Stepping back for the program the desktop opens a file with, until the person comes back.
#include "common/stay_on_top_pause.h"

#include <vector>

#include "platform/sys/process.h"
#include "platform/vcl/activation.h"

bool OpenInFront(const std::string& path) {
    std::vector<TForm*> steppedBack;
    // In the order the windows were made, an opener before the windows it opens: a window that opens
    // from one staying on top stays on top with it, so the opener steps back first.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* form = Screen->Forms(i);
        if (!form->Visible() || form->FormStyle() != fsStayOnTop) continue;
        form->SetFormStyle(fsNormal);
        steppedBack.push_back(form);
    }
    const auto forward = [steppedBack] {
        for (TForm* form : steppedBack)
            form->SetFormStyle(fsStayOnTop);
    };
    const bool opened = Processes().openDocument(path);
    if (!opened)
        forward();
    else if (!steppedBack.empty())
        WhenActivatedAgain(forward);
    return opened;
}
