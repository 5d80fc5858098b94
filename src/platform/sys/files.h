// Files and folders: each call answers false on failure, never throws.
#pragma once

#include <functional>
#include <string>

bool FileExists(const std::string& path); // a file, not a folder
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists); // the target appears whole
bool RenameFile(const std::string& from, const std::string& to);                  // fails when `to` exists
bool CreateDir(const std::string& path);                                          // one level
// Whether a new file can be made in `folder`: a probe file is made and removed.
bool FolderWritable(const std::string& folder);
// 0 when a file of `bytes` bytes fits into `folder` (room is taken for a probe file and given back at once),
// else the system's error number (ENOSPC for a full disk): the reason a write of that size fails there.
int RoomFor(const std::string& folder, long long bytes);
// Stands in for the probe (root writes anywhere, so tests cannot make a folder read-only); empty = the probe.
void SetFolderWritableCheck(std::function<bool(const std::string&)> check);
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& path);
// Raised by every SetCurrentDir: a relative name resolved at two times with the same count named one folder.
long long CurrentDirChanges();
std::string ProgramFolder(); // the executable's folder, with a trailing "/"
std::string ProgramFile();   // the executable itself ("tavo" in a folder that stands for the program's)
// Another folder to stand for the program's (tests lay out a program folder of their own); "" = the real one.
void SetProgramFolder(const std::string& folder);

// A hook run before each write, sync, rename and delete of the file helpers, the switch of table files
// and the making of a table file (a fault-injection point for tests); nullptr = none.
void SetFileStepHook(void (*hook)());
void FileStep();

std::string ExtractFileName(const std::string& path);                       // "/a/b.db" -> "b.db"
std::string ExtractFilePath(const std::string& path);                       // "/a/b.db" -> "/a/"
std::string ChangeFileExt(const std::string& path, const std::string& ext); // ext with its dot, or ""

// The path of the file in `folder` whose name equals `name` without regard to ASCII case ("" when none):
// table files are named as the system spells them, whatever case they have on disk.
std::string FindFileNoCase(const std::string& folder, const std::string& name);
