/*
 * Two checks on the data folder, the current directory: FolderPathFits tells the user and returns
 * false when the directory's byte length exceeds LongestFolderPath, and WarnIfCommitFilesForeign
 * only warns, naming every foreign file in one message.
 */
#include "shell/data_folder_checks.h"

#include "platform/db/data_folder.h"
#include "platform/db/database.h"
#include "platform/sys/files.h"
#include "platform/vcl/vcl.h"

bool FolderPathFits() {
    const size_t longest = LongestFolderPath();
    // A path of exactly longest bytes still fits; only a longer one is refused.
    if (GetCurrentDir().size() <= longest) return true;
    ShowMessage("程序文件夹的路径太长，数据文件无法打开，请把程序移到路径不超过 " + std::to_string(longest) +
                " 个字节的文件夹后重新启动程序！");
    return false;
}

void WarnIfCommitFilesForeign() {
    const std::vector<std::string> names = ForeignPrivateFiles(TDatabase::ForDirectory(GetCurrentDir()));
    if (names.empty()) return;
    std::string listed; // without quotes, which would keep the box from breaking the line between names
    for (const std::string& name : names)
        listed += (listed.empty() ? "" : "、") + name;
    ShowMessage("程序文件夹中的文件 " + listed +
                " 都不是本程序的文件，同时修改几个数据表时不能保证一起保存。请把这些文件移走后重新启动程序！");
}
