// exportToChosenFile: the dialog, the overwrite question, the failure message and the opening.
#include "common/export_file.h"

#include "common/stay_on_top_pause.h"
#include "platform/sys/files.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"

bool exportToChosenFile(const ExportFileDialog& dialog, bool openAfterwards, const ExportFileWriter& write,
                        const WholeFileCheck& whole) {
    TSaveDialog save(nullptr);
    save.Title = dialog.title;
    save.Filter = dialog.filter;
    save.DefaultExt = dialog.defaultExt;
    // Without a kept name, every dialog proposes "R001".
    save.FileName = dialog.keptFileName ? *dialog.keptFileName : "R001";
    if (!save.Execute()) return false;
    const std::string path = save.FileName;
    // The name is kept as soon as the dialog is confirmed, so a refused overwrite or a failed
    // write still proposes this path next time.
    if (dialog.keptFileName) *dialog.keptFileName = path;
    // Any answer but Yes leaves the existing file untouched and returns false.
    if (FileExists(path) &&
        Application->MessageBox("文件已存在，是否覆盖？", "提示信息", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (!WriteFileWhole(path, write, whole)) {
        Application->MessageBox("无法写入文件“" + path +
                                    "”，请确认文件没有被其它程序打开，且文件夹可以写入。",
                                "提示信息", MB_OK | MB_ICONERROR);
        return false;
    }
    // The file is opened only after the write succeeded.
    if (openAfterwards) OpenInFront(path);
    return true;
}
