// Entry point: the Qt application with its backend, the windows, then the event loop.
#include <QApplication>

#include "platform/qt/qt_backend.h"
#include "platform/vcl/application.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QtBackend backend;
    TApplication application;
    application.Title = "岚石建筑租赁核算管理系统";
    TForm* mainForm = nullptr;
    application.CreateForm(mainForm);
    mainForm->SetCaption(application.Title);
    mainForm->SetColor(clBtnHighlight);
    mainForm->SetBounds((Screen->Width() - 800) / 2, (Screen->Height() - 592) / 2, 800, 592);
    mainForm->Show();
    application.Run();
    return 0;
}
