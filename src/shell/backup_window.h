// The backup window TForm20: backup and restore of the data directory, chosen from the menu (menu mode) or
// offered when the program ends (exit mode), and the reset of the business data from the templates.
#pragma once

#include <string>

#include "data/schema_upgrade.h"
#include "platform/vcl/vcl.h"

class TForm20 : public TForm {
public:
    explicit TForm20(TComponent* owner);

    TRadioButton* RadioButton1; // 数据备份
    TRadioButton* RadioButton2; // 数据恢复
    TLabel* Label1;
    TEdit* Edit1;               // path of the archive
    TButton* Button2;           // 浏览
    TButton* Button1;           // 确定
    TButton* Button3;           // 取消
    TLabel* Label2;             // the exit question
    TButton* Button4;           // 是
    TButton* Button5;           // 否
    TButton* Button6;           // 取消
    TSpeedButton* SpeedButton4; // 帮助
    TPanel* Panel1;             // the help
    TMemo* Memo1;
    TButton* Button7; // 关闭 of the help
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;
    TTimer* Timer1; // polls the archiver

    int exitMode = 0;      // 1 = the exit prompt, 0 = menu mode
    int templateReset = 0; // 1 = the next 确定 resets the data from the templates
    int runIsBackup = 0;   // the archive run being polled: 1 backup, 0 restore

    // Menu mode: the choice with 确定 and 取消; the exit question hidden.
    void ShowMenuMode();
    // Exit mode: the question with 是, 否 and 取消; the choice hidden, 数据备份 chosen.
    void ShowExitMode();

    void FormCreate(TObject* sender);
    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Button3Click(TObject* sender);
    void Button4Click(TObject* sender);
    void Button5Click(TObject* sender);
    void Button6Click(TObject* sender);
    void Button7Click(TObject* sender);
    void SpeedButton4Click(TObject* sender);
    void Timer1Timer(TObject* sender);

private:
    // Where the archive run stands: packing, unpacking the marker from the new archive, or listing and
    // unpacking an archive to restore into the staging folder.
    enum class RunStep { Pack, Marker, List, Unpack };

    void Backup();
    void Restore();
    void ResetFromTemplates();
    void StartArchiver(RunStep step, const std::vector<std::string>& args, const std::string& output = "");
    void PackDone(int status);
    void MarkerDone(int status);
    void ListDone(int status);
    void UnpackDone(int status);
    void RunFailed(const std::string& message);
    void CloseDataSets(bool backup);
    void ReopenDataSets(bool restoreFileMissing);
    void Restart();
    std::string WorkFolder() const;

    std::string programFolder_; // also the data directory
    std::string backupFolder_;
    std::string stagingFolder_;
    RunStep step_ = RunStep::Pack;
    int program_ = 0; // the archiver being watched; 0 = none
    ClosedDataSets closed_;
};

extern TForm20* Form20;

// The file name the backup window proposes and the settings keep when nothing else is set.
std::string DefaultBackupPath();
