// The permission window TForm53: administrators add, rename, delete users, give them a right and change
// passwords, in a grid over the login window's users data set (whose cursor is the logged-in user).
#pragma once

#include <memory>
#include <string>

#include "platform/db/data_source.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/vcl.h"

class TForm53 : public TForm {
public:
    explicit TForm53(TComponent* owner);

    TPanel* Panel3;              // tool bar
    TSpeedButton* SpeedButton1;  // 添加
    TSpeedButton* SpeedButton2;  // 删除
    TSpeedButton* SpeedButton10; // 密码修改
    TSpeedButton* SpeedButton4;  // 帮助
    TDBGrid* DBGrid2;
    TBitBtn* BitBtn1; // 确定

    TPanel* Panel1; // password change
    TLabel* Label1;
    TMaskEdit* MaskEdit1; // old password
    TLabel* Label2;
    TMaskEdit* MaskEdit2; // new password
    TLabel* Label3;
    TLabel* Label4;
    TMaskEdit* MaskEdit3; // new password again
    TLabel* Label5;
    TMaskEdit* MaskEdit4; // e-mail address
    TLabel* Label6;
    TButton* Button1; // 确定
    TButton* Button2; // 取消

    TPanel* Panel2; // help
    TMemo* Memo1;
    TButton* Button3; // 关闭

    std::unique_ptr<TDataSource> DataSource1; // over TForm51::Table1

    void SpeedButton1Click(TObject* sender);
    void SpeedButton2Click(TObject* sender);
    void SpeedButton10Click(TObject* sender);
    void SpeedButton4Click(TObject* sender);
    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Button3Click(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void DBGrid2KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void DBGrid2KeyPress(TObject* sender, char32_t& key);

private:
    void DataSource1DataChange(TDataSource* sender, TField* field);
    void DataSource1StateChange(TDataSource* sender);

    bool deleting_ = false;  // 删除 writes the "*" that typing may not
    std::string storedName_; // the row's name when it entered its edit state
};

extern TForm53* Form53;
