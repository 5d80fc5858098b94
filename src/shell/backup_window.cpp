// The backup window: layout, backup with the rotation of the older archives, restore through a staging
// folder, the template reset and the poll of the archiver.
#include "shell/backup_window.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "billing/bill_window.h"
#include "common/please_wait.h"
#include "contracts/document_window.h"
#include "data/ship_tables.h"
#include "data/table_defs.h"
#include "platform/db/batch_move.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/sys/file_switch.h"
#include "platform/sys/files.h"
#include "platform/sys/inifile.h"
#include "platform/sys/process.h"
#include "platform/sys/text.h"
#include "platform/sys/unsaved_change.h"
#include "platform/sys/whole_file.h"
#include "platform/vcl/layout.h"
#include "settlement/settlement_window.h"
#include "shell/archive_data_sets.h"
#include "shell/read_only_folder.h"
#include "shell/restore_plan.h"
#include "shell/settings_window.h"
#include "stats/statistics_window.h"

namespace fs = std::filesystem;

TForm20* Form20 = nullptr;

namespace {

// The only name a backup may take; RotateArchives renames the previous tavo.de in the folder
// before the new archive takes this name.
constexpr const char* kArchiveName = "tavo.de";
// Packed with the tables, since its name ends in .db, and extracted back into com/ afterwards to
// show that the new archive can be read.
constexpr const char* kMarker = "wetcn.db";
constexpr const char* kWorkFolder = ".tavo_backup/"; // the archive being made, in the backup folder

// Shown read-only in Memo1 on the help panel.
const char* const kHelpText =
    "    备份文件的位置可以直接输入，也可以点“浏览”选择，可以选在移动存储设备上。\n"
    "    备份文件名必须是tavo.de。同一文件夹中已有的备份会改名为tavo_1.de（更早的依次改为tavo_2.de"
    "……），一个文件夹中最多保留最近的五个备份。\n"
    "    恢复数据时请选择以.de结尾的备份文件。";

// Position of the last "/" of the path, searched from the end down to the second character; a path
// without one there counts as having it at the first character.
size_t LastSeparator(const std::string& path) {
    // For /home/u/b/tavo.de this returns 9, so Button1Click takes tavo.de as the file name and
    // /home/u/b/ as the folder.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? 0 : slash;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The tail is compared only when the text is at least as long as the ending, so a shorter text
    // simply gives false.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string WithSlash(const std::string& folder) {
    // An empty folder becomes "/", and a folder already ending in a slash is returned unchanged.
    return folder.empty() || folder.back() != '/' ? folder + "/" : folder;
}

// tavo_5.de goes, tavo_4.de becomes tavo_5.de, ... , tavo.de becomes tavo_1.de; each readable by its
// owner only.
void RotateArchives(const std::string& folder) {
    // The oldest goes first so that tavo_4.de can take its name; renaming from the highest number
    // down means no rename lands on a file that is still to be moved.
    DeleteFile(folder + "tavo_5.de");
    for (int n = 4; n >= 0; --n) {
        const std::string from = folder + (n ? "tavo_" + std::to_string(n) + ".de" : kArchiveName);
        const std::string to = folder + "tavo_" + std::to_string(n + 1) + ".de";
        // A missing number is skipped, so a folder holding only tavo.de ends with only tavo_1.de;
        // a failed rename leaves that file in place and skips the chmod.
        if (FileExists(from) && RenameFile(from, to)) chmod(to.c_str(), 0600);
    }
}

// The reason of a failure in the user's words: the data layer's texts of a file that is missing, damaged
// or cannot be written, and this window's own; "" for the engine's raw words.
std::string ReadableReason(const std::exception& error) {
    if (auto db = dynamic_cast<const EDatabaseError*>(&error)) {
        // A full disk gets the system's wording for ENOSPC with a trailing comma, so the caller
        // can append its own ending.
        if (db->Kind() == DbFailure::DiskFull) return WriteFailureReason(ENOSPC) + "，";
        const DbFailure kind = db->Kind();
        // Generic, vanished-row and wrong-state failures carry only the engine's wording, so they
        // give "" and the caller's message stands alone.
        return kind == DbFailure::Other || kind == DbFailure::RowGone || kind == DbFailure::WrongState ? ""
                                                                                                     : db->what();
    }
    // Other errors count only when they are the framework's Exception; anything else, such as a
    // standard library error, gives "".
    return dynamic_cast<const Exception*>(&error) ? error.what() : "";
}

// A failed backup, with the system's reason when one is known (error 0: none).
std::string BackupFailed(int error) {
    // Error 0 means no system reason was found; any other number is put into words and followed by
    // the note that the earlier backups are unchanged.
    return error == 0 ? "数据备份失败！" : "数据备份失败！" + WriteFailureReason(error) + "，原有备份没有改动。";
}

std::string RestoreFailed(int error) {
    return error == 0 ? "数据恢复失败！" : "数据恢复失败！" + FolderFailure(error);
}

// The bytes of the files a backup packs: the upper bound of the room its archive takes.
long long PackedBytes(const std::string& folder) {
    long long bytes = 0;
    std::error_code ec;
    // Picks the same files the archiver is given: names ending in .db in any letter case, except
    // those starting with an underscore; a folder that cannot be listed sums to 0.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 3 && LowerCase(name.substr(name.size() - 3)) == ".db" && name[0] != '_')
            bytes += static_cast<long long>(entry.file_size(ec));
    }
    return bytes;
}

// The archiver's listing of the archive being restored.
std::string StagedListing(const std::string& stagingFolder) {
    std::ifstream in(stagingFolder + "listing", std::ios::binary);
    // A missing listing file reads as an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

long long FileBytes(const std::string& path) {
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    // Gives 0 when the size cannot be read, for instance for a missing file.
    return ec ? 0 : static_cast<long long>(bytes);
}

} // namespace

std::string DefaultBackupPath() {
    const char* home = std::getenv("HOME");
    // Without HOME set, the path starts at the root folder.
    return std::string(home ? home : "") + "/岚石租赁数据备份/" + kArchiveName;
}

TForm20::TForm20(TComponent* owner) : TForm(owner) {
    Name = "Form20";
    SetCaption("备份恢复");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(400);
    SetClientHeight(170);

    RadioButton1 = NewControl<TRadioButton>(this, this, "RadioButton1", 40, 20, 90, 17, "数据备份");
    RadioButton1->SetChecked(true);
    RadioButton2 = NewControl<TRadioButton>(this, this, "RadioButton2", 160, 20, 90, 17, "数据恢复");
    SpeedButton4 = NewControl<TSpeedButton>(this, this, "SpeedButton4", 318, 14, 60, 25, "帮助");
    Label1 = NewControl<TLabel>(this, this, "Label1", 20, 60, 64, 13, "文件位置：");
    Edit1 = NewControl<TEdit>(this, this, "Edit1", 86, 56, 220, 21);
    Button2 = NewControl<TButton>(this, this, "Button2", 314, 54, 60, 25, "浏览");
    Button1 = NewControl<TButton>(this, this, "Button1", 100, 120, 75, 25, "确定");
    Button3 = NewControl<TButton>(this, this, "Button3", 220, 120, 75, 25, "取消");
    Label2 = NewControl<TLabel>(this, this, "Label2", 120, 20, 160, 13, "是否进行数据库备份？");
    Button4 = NewControl<TButton>(this, this, "Button4", 60, 120, 75, 25, "是");
    Button5 = NewControl<TButton>(this, this, "Button5", 160, 120, 75, 25, "否");
    Button6 = NewControl<TButton>(this, this, "Button6", 260, 120, 75, 25, "取消");
    // The exit question's controls start hidden; ShowExitMode shows them and hides the choice.
    for (TControl* exitOnly : std::initializer_list<TControl*>{Label2, Button4, Button5, Button6})
        exitOnly->SetVisible(false);

    // The help panel covers the whole 400 by 170 client area, so while it is visible it hides
    // every other control; Button7 hides it again.
    Panel1 = NewControl<TPanel>(this, this, "Panel1", 0, 0, 400, 170);
    Panel1->SetVisible(false);
    Memo1 = NewControl<TMemo>(this, Panel1, "Memo1", 8, 8, 384, 120);
    Memo1->SetReadOnly(true);
    Memo1->SetText(kHelpText);
    Button7 = NewControl<TButton>(this, Panel1, "Button7", 162, 136, 75, 25, "关闭");

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Name = "OpenDialog1";
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->Name = "SaveDialog1";
    // Both dialogs share the .de filter; the static_cast lets the save dialog, whose type derives
    // from the open dialog's, sit in one list.
    for (TOpenDialog* dialog : {OpenDialog1, static_cast<TOpenDialog*>(SaveDialog1)}) {
        dialog->Filter = "备份文件|*.DE";
        dialog->DefaultExt = "de";
    }
    SaveDialog1->FileName = kArchiveName;
    Timer1 = new TTimer(this);
    Timer1->Name = "Timer1";
    Timer1->SetEnabled(false);
    // Polls the archiver once a second; it is enabled only while an archiver is being watched.
    Timer1->SetInterval(1000);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
    Button7->OnClick = [this](TObject* s) { Button7Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
}

void TForm20::ShowMenuMode() {
    // Back in menu mode, a later successful backup reopens the data sets instead of ending the
    // program.
    exitMode = 0;
    SetCaption("备份恢复");
    for (TControl* exitOnly : std::initializer_list<TControl*>{Label2, Button4, Button5, Button6})
        exitOnly->SetVisible(false);
    for (TControl* menuOnly : std::initializer_list<TControl*>{RadioButton1, RadioButton2, Button1, Button3})
        menuOnly->SetVisible(true);
}

void TForm20::ShowExitMode() {
    SetCaption("数据库备份");
    for (TControl* exitOnly : std::initializer_list<TControl*>{Label2, Button4, Button5, Button6})
        exitOnly->SetVisible(true);
    for (TControl* menuOnly : std::initializer_list<TControl*>{RadioButton1, RadioButton2, Button1, Button3})
        menuOnly->SetVisible(false);
}

void TForm20::FormCreate(TObject*) {
    // Every relative name this window uses, the marker, backup.db and the archiver's files,
    // resolves against this folder, which is made current before each run.
    programFolder_ = ProgramFolder();
    const TIniFile ini = Settings();
    Edit1->SetText(ini.ReadString("sec1", "dir", DefaultBackupPath()));
    // Form1, Form11, Form18 and Form19 come before Form20 in CreateWindows, so these settings can
    // be written into them here.
    Form11->CheckBox1->SetChecked(ini.ReadInteger("sec1", "mc", 0) != 0);
    const bool readAloud = ini.ReadInteger("sec18", "bool1", 0) != 0;
    Form18->CheckBox2->SetChecked(readAloud);
    Form19->CheckBox2->SetChecked(readAloud);
    // zlsf defaults to 5 when the setting is missing.
    Form1->ChooseAlgorithm(ini.ReadInteger("sec1", "zlsf", 5));
}

void TForm20::Button2Click(TObject*) {
    // For a restore only an existing file is accepted; the save dialog for a backup takes any
    // name, which Button1Click checks later.
    if (RadioButton2->Checked()) {
        if (OpenDialog1->Execute()) {
            if (FileExists(OpenDialog1->FileName))
                Edit1->SetText(OpenDialog1->FileName);
            else
                ShowMessage("文件错误!");
        }
    } else if (SaveDialog1->Execute()) {
        Edit1->SetText(SaveDialog1->FileName);
    }
    // Made current again so that the relative names of the marker, backup.db and the archiver's
    // *.db resolve in the data folder.
    SetCurrentDir(programFolder_);
}

void TForm20::Button1Click(TObject*) {
    // Clears templateReset on every way out, early returns included, so a reset requested by the
    // clean-data window applies to one run only.
    struct ResetOnce {
        int& flag;
        ~ResetOnce() { flag = 0; }
    } resetOnce{templateReset};

    if (program_ != 0) return; // one archive run at a time
    SetCurrentDir(programFolder_);
    if (WarnIfFolderReadOnly()) return; // backup, restore and clean data all write the data folder
    const std::string path = Edit1->Text();
    // The path is saved even when the checks below reject it.
    Settings().WriteString("sec1", "dir", path);
    const size_t separator = LastSeparator(path);
    // A template reset skips both name checks, because it neither reads nor writes an archive.
    if (templateReset != 1) {
        // A backup must be named exactly tavo.de: /media/x/tavo.de passes, /media/x/mine.de is
        // refused.
        if (RadioButton1->Checked() && path.substr(std::min(separator + 1, path.size())) != kArchiveName) {
            ShowMessage("文件名错误!");
            return;
        }
        // A restore only needs the lower-case .de ending.
        if (RadioButton2->Checked() && !EndsWith(path, ".de")) {
            ShowMessage("文件格式错误!");
            return;
        }
    }
    // Backup and Restore add a trailing slash when it is missing.
    backupFolder_ = path.substr(0, std::min(separator + 1, path.size()));
    // The window stays hidden while the run goes on; Backup shows it again when the folder cannot
    // be written.
    Hide();
    if (RadioButton2->Checked() || templateReset == 1)
        Restore();
    else
        Backup();
}

void TForm20::Backup() {
    // Made from a help file when the data folder has no marker, so that a marker is there to be
    // packed.
    if (!FileExists(kMarker)) CopyFile(programFolder_ + "help/helpm.weu", kMarker, false);
    backupFolder_ = WithSlash(backupFolder_);
    if (!DirectoryExists(backupFolder_)) CreateDir(backupFolder_);
    // Writing and then removing a scratch file proves the folder writable before any data set is
    // closed.
    const std::string probe = backupFolder_ + "ecte.det";
    if (FILE* f = std::fopen(probe.c_str(), "wb")) {
        std::fclose(f);
        DeleteFile(probe);
    } else {
        ShowMessage("写入失败，请更换备份文件位置！");
        Show();
        return;
    }
    ShowPleaseWait("  正在备份数据，请稍等...");
    // Closes the backup's data sets and detaches every connection to the data folder.
    CloseDataSets(true);
    // backup.db also ends in .db, so it would otherwise be packed along with the tables.
    DeleteFile("backup.db");
    // Set before any failure path so that RunFailed removes the work folder and reopens the data
    // sets the way a backup needs.
    runIsBackup = 1;
    // The old extracted copy is removed, so that only an extraction from the new archive can make
    // it reappear for MarkerDone.
    DeleteFile(programFolder_ + "com/" + kMarker);
    // Packed under a working name first: the older archives move only once the new one is proven whole.
    std::error_code ec;
    // Leftovers of an earlier run are cleared; create_directory must then make the folder itself,
    // and if the folder is still there the failure is reported as EEXIST.
    fs::remove_all(WorkFolder(), ec);
    const bool made = fs::create_directory(WorkFolder(), ec);
    // The work folder is made private to its owner, like the archives.
    if (made) fs::permissions(WorkFolder(), fs::perms::owner_all, ec);
    if (!made || ec) {
        RunFailed(BackupFailed(ec ? ec.value() : EEXIST));
        return;
    }
    // Builds a 7z archive of the data folder's *.db files at the fastest setting (-mx1), leaving
    // out names that start with an underscore.
    StartArchiver(RunStep::Pack, {"a", "-t7z", WorkFolder() + kArchiveName, "*.db", "-mx1", "-x!_*.db"});
}

std::string TForm20::WorkFolder() const {
    // For the backup folder /media/x/ this is /media/x/.tavo_backup/.
    return backupFolder_ + kWorkFolder;
}

void TForm20::Restore() {
    ShowPleaseWait("  正在恢复数据，请稍等...");
    // ArchiveDataSets(false) picks which data sets a restore closes, a different set from a
    // backup's.
    CloseDataSets(false);
    backupFolder_ = WithSlash(backupFolder_);
    // The reset needs no archive, and it returns before runIsBackup is set.
    if (templateReset == 1) {
        ResetFromTemplates();
        return;
    }
    runIsBackup = 0;
    const std::string archive = Edit1->Text();
    if (!FileExists(archive)) {
        // true: the data sets marked to reopen when the restore file is missing are reopened as
        // well.
        ReopenDataSets(true);
        Form29->Hide();
        ShowMessage("没有发现备份文件！");
        return;
    }
    // Listed and unpacked aside first, so that a damaged or foreign archive changes nothing.
    stagingFolder_ = MakeStagingFolder(programFolder_);
    // An empty name means the folder could not be made; errno carries the reason.
    if (stagingFolder_.empty()) {
        RunFailed(RestoreFailed(errno));
        return;
    }
    // The first step writes the listing (-slt, one property per line) into the staging folder for
    // ListDone to check.
    StartArchiver(RunStep::List, {"l", "-slt", archive}, stagingFolder_ + "listing");
}

void TForm20::StartArchiver(RunStep step, const std::vector<std::string>& args, const std::string& output) {
    step_ = step;
    SetCurrentDir(programFolder_); // the archiver's names are relative to the data directory
    // 0 means the archiver could not be started; the run then ends at once, and the timer is never
    // enabled.
    program_ = Processes().startWatched(programFolder_ + "com/compr", args, output);
    if (program_ == 0)
        RunFailed(runIsBackup ? "数据备份失败！" : "数据恢复失败！");
    else
        Timer1->SetEnabled(true);
}

void TForm20::Timer1Timer(TObject*) {
    // A tick that arrives after the run has ended or failed does nothing.
    if (program_ == 0) return;
    const std::optional<int> status = Processes().exitStatus(program_);
    if (!status) return; // one archiver at a time: the next step waits for this one to end
    // Cleared before the step handler runs, so the handler can start the next step and set
    // program_ anew.
    program_ = 0;
    Timer1->SetEnabled(false);
    switch (step_) {
    case RunStep::Pack:
        PackDone(*status);
        break;
    case RunStep::Marker:
        MarkerDone(*status);
        break;
    case RunStep::List:
        ListDone(*status);
        break;
    case RunStep::Unpack:
        UnpackDone(*status);
        break;
    }
}

void TForm20::PackDone(int status) {
    if (status != 0) { // the archiver says nothing more; a probe of the room the archive takes may
        // The archiver gives no reason, so RoomFor checks the work folder against the packed
        // bytes; its result goes to BackupFailed as an error number, where 0 gives the plain
        // message.
        RunFailed(BackupFailed(RoomFor(WorkFolder(), PackedBytes(programFolder_))));
        return;
    }
    // The marker read back from the new archive proves that the archive is whole.
    StartArchiver(RunStep::Marker, {"e", "-ocom", WorkFolder() + kArchiveName, kMarker});
}

void TForm20::MarkerDone(int status) {
    const std::string packed = WorkFolder() + kArchiveName;
    // The archives hold the users' password table: readable by their owner only.
    if (status != 0 || !FileExists(programFolder_ + "com/" + kMarker)) {
        // Here the room checked is that of com/ for the marker's size.
        RunFailed(BackupFailed(RoomFor(programFolder_ + "com/", FileBytes(kMarker))));
        return;
    }
    // The archive is made private and flushed before any older archive moves; if this fails,
    // RunFailed removes only the work folder.
    if (chmod(packed.c_str(), 0600) != 0 || !SyncPath(packed)) {
        RunFailed(BackupFailed(errno));
        return;
    }
    // From here the older archives have been renamed, and the name tavo.de is free for the new
    // archive.
    RotateArchives(backupFolder_);
    if (!PutFileInPlace(packed, backupFolder_ + kArchiveName, {})) {
        RunFailed(BackupFailed(errno));
        return;
    }
    std::error_code ec;
    fs::remove_all(WorkFolder(), ec);
    // Flushes the folder so that the renames and the new name reach the disk.
    SyncPath(backupFolder_);
    // At the exit prompt the program ends after showing the success caption for a second; no data
    // set is reopened.
    if (exitMode == 1) {
        Form29->SetCaption("          数据备份成功！");
        Sleep(1000);
        Application->Terminate();
        return;
    }
    // false: only the data sets marked Reopened are opened again.
    ReopenDataSets(false);
    Form29->Hide();
    Application->MessageBox("    数据备份成功！    ", "数据备份", MB_OK);
    SetCurrentDir(programFolder_);
}

void TForm20::ListDone(int status) {
    if (status != 0) {
        // The test is whether the staging folder has room for the archive's own size.
        RunFailed(RestoreFailed(RoomFor(stagingFolder_, FileBytes(Edit1->Text()))));
        return;
    }
    // A refused listing stops the run before anything is unpacked.
    if (const std::string refusal = ListingRefusal(StagedListing(stagingFolder_)); !refusal.empty()) {
        RunFailed(refusal);
        return;
    }
    // With its paths, so that no entry lands at the top under another entry's name.
    StartArchiver(RunStep::Unpack, {"x", Edit1->Text(), "-o" + stagingFolder_ + "files", "-y"});
}

void TForm20::UnpackDone(int status) {
    if (status != 0) { // an archive unpacks to at least its own size
        RunFailed(RestoreFailed(RoomFor(stagingFolder_, FileBytes(Edit1->Text()))));
        return;
    }
    // PlanRestore checks the listing against the unpacked files and gives either the files to
    // switch or a refusal; a refusal stops the run before any data file changes.
    const RestorePlan plan = PlanRestore(StagedListing(stagingFolder_), stagingFolder_ + "files", stagingFolder_ + "tables", programFolder_);
    if (!plan.refusal.empty()) {
        RunFailed(plan.refusal);
        return;
    }
    try {
        // Swaps the planned files into the data folder through the staging folder; on failure its
        // exception text follows the failure message.
        SwitchFiles(programFolder_, plan.files, "restore", stagingFolder_);
    } catch (const std::exception& error) {
        RunFailed("数据恢复失败！" + std::string(error.what()));
        return;
    }
    stagingFolder_.clear();
    UpgradeWorkTableFeeMarks({*Form11->Table1, *Form11->Table2, *Form11->Table3, *Form11->Table4},
                             *Form27->Query1);
    Form29->SetCaption("          数据恢复成功！");
    Form29->Hide();
    Sleep(1000);
    Application->MessageBox("    数据恢复成功！    ", "数据恢复", MB_OK);
    // Starts a new instance with -h and ends this one.
    Restart();
}

void TForm20::RunFailed(const std::string& message) {
    // The poll is stopped first, so that no later tick dispatches a finished step.
    Timer1->SetEnabled(false);
    program_ = 0;
    std::error_code ec;
    if (runIsBackup) fs::remove_all(WorkFolder(), ec); // the temporary archive; no archive was touched
    if (!stagingFolder_.empty()) {
        fs::remove_all(stagingFolder_, ec);
        stagingFolder_.clear();
    }
    // A failed restore also reopens the data sets marked for a missing restore file; a failed
    // backup reopens only those marked Reopened.
    ReopenDataSets(runIsBackup == 0);
    Form29->Hide();
    ShowMessage(message);
    SetCurrentDir(programFolder_);
}

// The seven tables are made whole in a staging folder, then switched in together.
void TForm20::ResetFromTemplates() {
    const std::string templates = programFolder_ + "org/";
    TDatabase& db = TDatabase::ForDirectory(programFolder_);
    // A staging folder of its own, made fresh for this reset.
    const std::string staging = MakeStagingFolder(programFolder_);
    bool switching = false; // the switch's own failures say whether the books are as before
    try {
        // Thrown inside the try so that the catch shows FolderFailure's words alone.
        if (staging.empty()) throw Exception(FolderFailure(errno));
        std::vector<SwitchedFile> files;
        // Records each table under its current on-disk name, or under the spelled name when no
        // file exists, paired with its staged copy; it returns the on-disk path, which is empty
        // when there is none.
        auto stage = [&](const std::string& spelled) {
            const std::string onDisk = db.FindFile(spelled);
            files.push_back({onDisk.empty() ? spelled : ExtractFileName(onDisk), staging + spelled});
            return onDisk;
        };
        stage("tavo20.db");
        // tavo20.db is copied whole from its template rather than built table by table.
        if (!CopyFile(templates + "tavo1.dt", staging + "tavo20.db", false)) {
            // The template is blamed only when it cannot be read, or when the folder has room for its copy.
            const int error = errno;
            const std::string source = templates + "tavo1.dt";
            const int room = RoomFor(staging, FileBytes(source));
            // A missing or unreadable template, or enough room with no errno, names the template;
            // otherwise a disk-full number from RoomFor is reported ahead of errno.
            if (!FileExists(source) || access(source.c_str(), R_OK) != 0 || (room == 0 && error == 0))
                throw Exception("样板文件“tavo1.dt”不能复制！");
            throw Exception(WriteFailureReason(room != 0 ? room : error) + "，");
        }
        {
            TDatabase& stagingDb = TDatabase::ForDirectory(staging);
            // Detaches the staging folder's connections on every way out, a throw included, before
            // the catch removes that folder.
            struct Detach {
                TDatabase& db;
                ~Detach() { db.DetachAll(); }
            } detach{stagingDb};
            for (const TemplateTarget& target : kTemplateTargets) {
                // Each table is made anew with the columns its file has now, then refilled column by column.
                const std::string path = stage(target.tableFile);
                // A table with no file yet is made from its built-in definition.
                CreateTable(path.empty() ? *FindTableDef(target.tableFile) : db.Definition(path),
                            staging + target.tableFile);
                TTable source;
                source.SetDatabaseName(templates);
                source.SetTableName(target.templateFile);
                source.Open();
                TTable destination;
                destination.SetDatabaseName(staging);
                destination.SetTableName(target.tableFile);
                TBatchMove move;
                move.Source = &source;
                move.Destination = &destination;
                // Append mode copies the template's rows into the newly made, empty table.
                move.Mode = batAppend;
                move.Execute();
            }
        }
        // The data folder's connections are dropped so that the switch can replace its files.
        db.DetachAll();
        switching = true;
        SwitchFiles(programFolder_, files, "clean", staging);
    } catch (const std::exception& error) {
        std::error_code ec;
        if (!staging.empty()) fs::remove_all(staging, ec);
        ReopenDataSets(true);
        Form29->Hide();
        // Staging-folder and switch failures carry their full wording; any other failure happens
        // before the data folder changes, so its readable reason is followed by the note that the
        // data is unchanged.
        const bool reasonComplete = staging.empty() || switching;
        ShowMessage("数据清理失败！" +
                    (reasonComplete ? std::string(error.what()) : ReadableReason(error) + "原有数据没有改动。"));
        Abort();
    }
    // Same success message and restart as after a restore.
    Application->MessageBox("    数据恢复成功！    ", "数据恢复", MB_OK);
    Restart();
}

void TForm20::CloseDataSets(bool backup) {
    // closed_ remembers which data sets were closed here, for ReopenDataSets.
    for (const ArchiveDataSet& entry : ArchiveDataSets(backup))
        closed_.Close(entry.dataSet);
    // No connection may hold a table file while the files are packed or replaced.
    TDatabase::ForDirectory(programFolder_).DetachAll();
}

void TForm20::ReopenDataSets(bool restoreFileMissing) {
    // Each closed data set is looked up in the backup list; one that is not found there stays
    // closed.
    const std::vector<ArchiveDataSet> sets = ArchiveDataSets(true);
    closed_.ReopenIf([&](TDataSet* dataSet) {
        for (const ArchiveDataSet& entry : sets)
            if (entry.dataSet == dataSet)
                return entry.reopen == ArchiveReopen::Reopened ||
                       (restoreFileMissing && entry.reopen == ArchiveReopen::ReopenedWhenNoFile);
        return false;
    });
}

void TForm20::Restart() {
    // The new instance is started before this one ends.
    Processes().startProgram(ProgramFile(), {"-h"}, true);
    Application->Terminate();
}

void TForm20::Button3Click(TObject*) {
    Close();
}

void TForm20::Button4Click(TObject* sender) {
    // 是 at the exit prompt takes the same path as 确定.
    Button1Click(sender);
}

void TForm20::Button5Click(TObject*) {
    // 否 ends the program without a backup.
    Application->Terminate();
}

void TForm20::Button6Click(TObject*) {
    Close();
}

void TForm20::Button7Click(TObject*) {
    Panel1->SetVisible(false);
}

void TForm20::SpeedButton4Click(TObject*) {
    // Placed at the top-left corner at its own size, so that it lies over the whole form.
    Panel1->SetBounds(0, 0, Panel1->Width(), Panel1->Height());
    Panel1->SetVisible(true);
}
