// The one message of a data folder that cannot be written.
#include "shell/read_only_folder.h"

#include "platform/sys/files.h"
#include "platform/vcl/vcl.h"

bool WarnIfFolderReadOnly() {
    if (FolderWritable(GetCurrentDir())) return false;
    ShowMessage("程序文件夹不能写入，本次只能查看数据，修改都不能保存！");
    return true;
}
