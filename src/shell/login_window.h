// The login window TForm51: the user list, the password box, and the users data set whose cursor is the
// logged-in user for the whole run.
#pragma once

#include <memory>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/vcl/dbctrls.h"
#include "platform/vcl/vcl.h"
#include "shell/title_drag.h"

class TForm51 : public TForm {
public:
    explicit TForm51(TComponent* owner);

    TPanel* Panel1;
    TImage* Image1; // title strip: the window is dragged by it
    TImage* Image5;
    TLabel* Label3; // product title, shadow
    TLabel* Label5; // product title
    TLabel* Label14;
    TDBLookupComboBox* DBLookupComboBox1; // the live users by name; a pick moves Table1 to that user
    TLabel* Label4;
    TMaskEdit* MaskEdit1; // password
    TLabel* Label15;      // 找回密码
    TButton* Button1;     // 确定
    TButton* Button2;     // 退出
    TSpeedButton* SpeedButton1;

    // tqx.db without deleted users; the cursor is the user who logs in.
    std::unique_ptr<TTable> Table1;
    std::unique_ptr<TDataSource> DataSource1;

    int designWidth = 0;
    // The row of the user who logged in (0 until a login). Moving Table1's cursor, as the permission
    // window's grid does, changes who is being looked at, not who is logged in.
    TBookmark loggedInUser = 0;
    // A column of the logged-in user's row as stored; before a login, of the user the cursor is on.
    std::string LoggedInUserField(const std::string& column) const;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void MaskEdit1KeyDown(TObject* sender, WORD& key, TShiftState shift);
    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void SpeedButton1Click(TObject* sender);
    void Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void Image1MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Image1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void Label15Click(TObject* sender);

private:
    void ShowMainWindow();

    TitleDrag drag_;
};

extern TForm51* Form51;

// The login window's picture files, in the program folder.
inline constexpr const char* kLoginStripPicture = "login_strip.jpg";
inline constexpr const char* kLoginLeftPicture = "login_left.jpg";

// The message of a refused login.
inline constexpr const char* kLoginFailed = "用户名或密码错误，登录失败！";
