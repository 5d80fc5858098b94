// The data upgrade and optimise window TForm54: adds the columns older table files lack, and starts the
// table repair tool with the tables it repairs closed until the window closes.
#pragma once

#include <string>

#include "data/schema_upgrade.h"
#include "platform/vcl/vcl.h"

class TForm54 : public TForm {
public:
    explicit TForm54(TComponent* owner);

    TButton* Button1; // 数据升级
    TLabel* Label1;
    TButton* Button2; // 数据优化
    TLabel* Label2;
    TLabel* Label3; // how to use the repair tool

    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);

private:
    ClosedDataSets repairing_; // closed while the repair tool may be working on their files
};

extern TForm54* Form54;

// Starts the table repair tool of the program folder (with its trailing "/"), shown and not waited for,
// with that folder as the current directory.
void StartRepairTool(const std::string& programFolder);
