// Start-up, the single-instance rule and the last handler.
#include "shell/startup.h"

#include "data/table_file_check.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/row_prefetch.h"
#include "platform/sys/file_switch.h"
#include "platform/sys/files.h"
#include "platform/sys/single_instance.h"
#include "platform/vcl/printer_error.h"
#include "platform/vcl/vcl.h"
#include "shell/creation_order.h"
#include "shell/data_folder_checks.h"
#include "shell/main_window.h"
#include "shell/optimise_window.h"
#include "shell/read_only_folder.h"

namespace {

// False when another instance runs and no argument lets this one start too; the user has been told.
bool MayStart(int argc, char** argv) {
    bool alreadyExists = false;
    bool made = CreateNamedLock("RunOnlyOneInstance", alreadyExists);
    bool argument = argc > 1 && argv[1][0] != '\0';
    if ((made && !alreadyExists) || argument) return true;
    Application->MessageBox("软件已经启动，不能重复打开！", Application->Title, MB_OK);
    return false;
}

// A restore or clean data that did not finish has been put back before any table opened. False when the
// books could not be put back: they are half of each, so the start ends (the next one tries again).
bool ReportUndoneSwitch(const UndoneSwitch& undone) {
    if (undone.what.empty()) return true;
    const std::string action = undone.what == "restore" ? "恢复" : "清理";
    if (undone.putBack)
        ShowMessage("上次数据" + action + "没有完成，数据已还原为" + action + "前的状态，请重新进行数据" + action + "！");
    else
        ShowMessage("上次数据" + action + "没有完成，" + action + "前的数据未能放回，请确认程序文件夹可以写入后重新启动程序！");
    return undone.putBack;
}

// The row ids that the movement lines' opens only counted are read once the splash has been painted, while
// its fixed wait keeps the clerk waiting anyway, so that the clerk's first stored line finds them read. A read that fails is left to the write or the let-go that needs it.
class SplashIdRead {
public:
    SplashIdRead() : timer_(nullptr) {
        timer_.SetInterval(50); // the splash's first paint goes first
        timer_.OnTimer = [this](TObject*) {
            timer_.SetEnabled(false);
            try {
                TDatabase::ForDirectory("").ReadPutOff({});
            } catch (const EDatabaseError&) {
            }
        };
    }

private:
    TTimer timer_;
};

} // namespace

StartupFailure ClassifyFailure(const std::exception& error) {
    if (auto db = dynamic_cast<const EDatabaseError*>(&error); db && db->Kind() == DbFailure::Damaged)
        return {StartupFailure::DamagedTable, db->File()};
    if (dynamic_cast<const EPrinter*>(&error)) return {StartupFailure::Printer, ""};
    return {StartupFailure::Other, ""};
}

void ReportStartupFailure(const std::exception& error) {
    const StartupFailure failure = ClassifyFailure(error);
    switch (failure.kind) {
    case StartupFailure::DamagedTable:
        ShowMessage("数据库遭到破坏，请使用下面的修复工具，打开" + failure.table + "文件进行修复！");
        StartRepairTool(ProgramFolder());
        break;
    case StartupFailure::Printer:
        ShowMessage("未正确安装打印机驱动，请安装后重新运行程序！");
        break;
    case StartupFailure::Other:
        Application->ShowException(error);
        break;
    }
}

int RunApplication(int argc, char** argv) {
    TApplication application;
    application.Title = kApplicationTitle;
    if (!MayStart(argc, argv) || !FolderPathFits()) return 0;
    TDatabase::SetDataFolder(GetCurrentDir());
    RegisterWorkTables();
    try {
        if (!ReportUndoneSwitch(RecoverUnfinishedSwitch(GetCurrentDir()))) return 0;
        WarnIfFolderReadOnly(); // the start goes on: the books can still be viewed
        RecreateDamagedWorkTables(GetCurrentDir());
        WarnIfCommitFilesForeign();
        {
            TRowIdPrefetch prefetch; // done with once the windows are made
            ReadAheadLargeTables(prefetch);
            CreateSplash();
            CreateWindows();
        }
        SplashIdRead idRead;
        application.Run();
    } catch (const std::exception& error) {
        ReportStartupFailure(error);
    }
    return 0;
}
