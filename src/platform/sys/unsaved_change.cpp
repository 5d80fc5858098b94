// The texts of an unsaved change, one mapping for every file the program writes.
#include "platform/sys/unsaved_change.h"

#include <cerrno>
#include <string>

// Each text names the file in full-width quotes and says the change was not saved, so it reads
// whole on its own.
std::string DiskFullText(const std::string& file) {
    return "磁盘已满，“" + file + "”的修改没有保存，请腾出磁盘空间后重新操作！";
}

// Two causes may share one reason: ENOSPC and EDQUOT both read as a full disk, EACCES and EPERM
// both as no write permission; any other number is shown with its value inside the generic
// system-error text.
std::string WriteFailureReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "磁盘空间不足";
    case EROFS:
        return "磁盘是只读的";
    case EACCES:
    case EPERM:
        return "没有写入权限";
    case EIO:
        return "磁盘读写出错";
    case ENAMETOOLONG:
        return "文件路径太长";
    case EMFILE:
    case ENFILE:
        return "打开的文件太多";
    case ENOMEM:
        return "内存不足";
    default:
        return "系统错误（错误号 " + std::to_string(error) + "）";
    }
}

std::string ReadOnlyText(const std::string& file) {
    return "“" + file + "”是只读的，修改没有保存，请检查程序文件夹的写入权限！";
}

// The same groups as WriteFailureReason decide the text: a full disk or quota gives the disk-full
// text, EROFS, EACCES or EPERM the read-only one, and anything else, EIO included, the general
// one.
std::string UnsavedChangeText(const std::string& file, int error) {
    if (error == ENOSPC || error == EDQUOT) return DiskFullText(file);
    if (error == EROFS || error == EACCES || error == EPERM) return ReadOnlyText(file);
    return "“" + file + "”不能写入，修改没有保存，请检查程序文件夹！";
}
