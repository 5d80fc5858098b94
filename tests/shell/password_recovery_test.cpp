// Recovering a forgotten password: the window opened from the login window's link, the address checks, the
// request as the mail relay receives it, the mailed password stored and used to log in, and failures.
#include <gtest/gtest.h>

#include "common/password_hash.h"
#include "common/please_wait.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/password_recovery_window.h"
#include "shell/user_passwords.h"
#include "support/loopback_http_server.h"
#include "support/users_fixture.h"

namespace {

// "您的随机密码是：0042,登录后请尽快修改密码。" as GBK, form-encoded.
const char* const kMessage0042 =
    "%C4%FA%B5%C4%CB%E6%BB%FA%C3%DC%C2%EB%CA%C7%A3%BA0042%2C%B5%C7%C2%BC%BA%F3%C7"
    "%EB%BE%A1%BF%EC%D0%DE%B8%C4%C3%DC%C2%EB%A1%A3";

// A fixture for the recovery window that sends each test's request to its own loopback server and
// can pin the number the window draws.
class PasswordRecoveryTest : public UsersTest {
protected:
    // Three users are added after the fixture's own: one with a plain address, one whose address
    // holds '+', '&' and '=' to exercise form encoding, and one with no bound address.
    PasswordRecoveryTest() {
        extraUsers = {{"张三", "old1", "编辑", "zs@example.com"},
                      {"李四", "old2", "查看", "li+s&t=1@ex.cn"},
                      {"王五", "old3", "编辑", ""}};
    }
    // The endpoint is written after the base fixture prepares the folder, so by default every
    // recovery request lands in server; a test can point it elsewhere with UseEndpoint.
    void PrepareFolder() override {
        UsersTest::PrepareFolder();
        UseEndpoint(server.Url());
    }
    // The install settings are written whole, so each call replaces the endpoint written before
    // it; an empty endpoint still writes the key, with no value.
    void UseEndpoint(const std::string& endpoint) const {
        WriteInstallSettings("[recovery]\nendpoint=" + endpoint + "\n");
    }
    // A wrong password shows the link; the link opens the window.
    void OpenRecovery(const std::string& user, bool drawsFortyTwo = true) {
        ShowLogin();
        PickUser(user);
        LogIn("wrong");
        ASSERT_TRUE(Form51->Label15->Visible());
        UserInput::Click(Form51->Label15);
        ASSERT_TRUE(Form55->Visible());
        // Pinning the draw to 42 makes the mailed password "0042", which kMessage0042 and the
        // login checks expect; passing false leaves DrawNumber as the window sets it.
        if (drawsFortyTwo) Form55->DrawNumber = [] { return 42; };
    }

    // Records every request it receives; tests read them back through Requests().
    LoopbackHttpServer server;
};

TEST_F(PasswordRecoveryTest, MailsTheNewPasswordStoresItAndTheUserLogsInWithIt) {
    OpenRecovery("张三");
    EXPECT_EQ(Form55->Edit1->Text(), "zs@example.com");
    EXPECT_EQ(Form55->Button2->Caption(), "获取密码");
    // Boxes are counted before the click so the check after it shows success raised no message
    // box.
    const size_t boxes = Boxes().size();
    UserInput::Click(Form55->Button2);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& request = requests[0];
    EXPECT_EQ(request.requestLine, "POST /notebsv.php HTTP/1.1");
    EXPECT_EQ(request.Header("Accept"), "text/html, */*");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded;charset=gbk");
    EXPECT_FALSE(request.HasHeader("User-Agent"));
    // The address is form-encoded, so '@' becomes %40, and the drawn 42 is zero-padded to four
    // digits inside the encoded message.
    EXPECT_EQ(request.body, std::string("val=6&username=zs%40example.com&textarea=") + kMessage0042);

    EXPECT_EQ(Boxes().size(), boxes) << "success is told by the popup";
    EXPECT_TRUE(Form29->Visible());
    EXPECT_EQ(Form29->Caption(), "密码已发送至zs@example.com");
    // The popup is 85 high while it shows the notice and 50 once its button has been clicked, as
    // checked below.
    EXPECT_EQ(Form29->Height(), 85);
    EXPECT_TRUE(Form29->Button1->Visible());
    const std::string stored = Stored("张三");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(checkUserPassword("0042", stored));
    // Only the zero-padded four-digit text matches the stored hash; the bare number 42 does not.
    EXPECT_FALSE(checkUserPassword("42", stored));

    UserInput::Click(Form29->Button1);
    EXPECT_FALSE(Form29->Visible());
    EXPECT_EQ(Form29->Height(), 50);
    // Closing the recovery window first leaves the login window to take the two attempts below.
    UserInput::Click(Form55->Button1);
    EXPECT_FALSE(Form55->Visible());

    LogIn("42");
    EXPECT_TRUE(Form51->Visible()) << "only the four-digit form logs in";
    LogIn("0042");
    EXPECT_FALSE(Form51->Visible());
    EXPECT_TRUE(Form2->Visible());
}

TEST_F(PasswordRecoveryTest, AddressIsEncodedSoThatSpecialCharactersKeepTheirMeaning) {
    OpenRecovery("李四");
    UserInput::Click(Form55->Button2);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body,
              std::string("val=6&username=li%2Bs%26t%3D1%40ex.cn&textarea=") + kMessage0042);
    EXPECT_EQ(Form29->Caption(), "密码已发送至li+s&t=1@ex.cn");
}

TEST_F(PasswordRecoveryTest, TheDrawnPasswordIsFourDigitsThatLogIn) {
    OpenRecovery("张三", false);
    UserInput::Click(Form55->Button2);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& body = requests[0].body;
    const std::string before = "%A3%BA", after = "%2C"; // "：" and ","
    // The digits lie between the encoded full-width colon and the encoded comma; if either marker
    // were missing, find would give npos and the size check below fails with the body printed.
    const size_t start = body.find(before) + before.size();
    const std::string digits = body.substr(start, body.find(after, start) - start);
    ASSERT_EQ(digits.size(), 4u) << body;
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    UserInput::Click(Form29->Button1);
    LogIn(digits);
    EXPECT_FALSE(Form51->Visible());
}

TEST_F(PasswordRecoveryTest, AFailedRequestStoresNothing) {
    // Two extra loopback servers: one answers every request with status 500, the other with 302.
    LoopbackHttpServer failing(500), redirecting(302);
    const struct {
        const char* what;
        std::string endpoint;
    } cases[] = {{"closed port", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort())},
                 {"error status", failing.Url()},
                 {"redirect", redirecting.Url()},
                 {"no endpoint", ""},
                 {"not http", "file:///etc"},
                 {"plain http to another machine", "http://mail.example.com"},
                 {"plain http to a look-alike host", "http://127.0.0.1.example.com"},
                 {"a local name as user part", "http://localhost:80@mail.example.com"},
                 {"a local address as user part", "http://127.0.0.1:1@mail.example.com/"},
                 {"the local IPv6 address as user part", "http://[::1]@mail.example.com"},
                 {"a user part before this machine", "http://localhost:80@127.0.0.1:" + std::to_string(server.Port())}};
    // The window is opened once; each case rewrites the endpoint and clicks again, so every
    // failure must leave the window usable for the next case.
    OpenRecovery("张三");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseEndpoint(c.endpoint);
        UserInput::Click(Form55->Button2);
        EXPECT_EQ(LastBox().text, "网络连接失败！");
        EXPECT_FALSE(Form29->Visible());
        // The stored value is still the fixture's original text, so no failed request wrote a
        // hash.
        EXPECT_EQ(Stored("张三"), "old1");
    }
    // Exactly one request reached the error-status server, and none reached the main server, so
    // the last case, which names this server's port behind a user part, was refused before any
    // connection.
    EXPECT_EQ(failing.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests().empty());
}

// Plain http to this machine goes there directly, never through a proxy the environment names.
TEST_F(PasswordRecoveryTest, TheLocalEndpointIsReachedWithoutAProxy) {
    LoopbackHttpServer proxy;
    // The current value is saved so it can be put back, or the variable removed, right after the
    // click and before any check.
    const char* before = getenv("http_proxy");
    const std::string saved = before ? before : "";
    // The proxy is another loopback server, so any request that went through it would be recorded
    // there.
    setenv("http_proxy", proxy.Url().c_str(), 1);
    OpenRecovery("张三");
    UserInput::Click(Form55->Button2);
    if (before)
        setenv("http_proxy", saved.c_str(), 1);
    else
        unsetenv("http_proxy");
    EXPECT_TRUE(proxy.Requests().empty());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].requestLine, "POST /notebsv.php HTTP/1.1");
    EXPECT_TRUE(checkUserPassword("0042", Stored("张三")));
}

TEST_F(PasswordRecoveryTest, AddressMustBeBoundAndTypedAsBound) {
    // This user has no bound address, so the box starts empty and a typed address is refused with
    // the not-bound message.
    OpenRecovery("王五");
    EXPECT_EQ(Form55->Edit1->Text(), "");
    UserInput::Type(Form55->Edit1, "ww@example.com");
    UserInput::Click(Form55->Button2);
    EXPECT_EQ(LastBox().text, "未绑定电子邮箱，无法找回！");

    // Another name chosen while the window is open: its address is the one compared.
    PickUser("张三");
    UserInput::Click(Form55->Button2);
    EXPECT_EQ(LastBox().text, "输入的电子邮箱与原绑定邮箱不符！");
    // This differs from the bound address only in letter case and is still refused.
    UserInput::Type(Form55->Edit1, "ZS@example.com");
    UserInput::Click(Form55->Button2);
    EXPECT_EQ(LastBox().text, "输入的电子邮箱与原绑定邮箱不符！") << "compared exactly";

    // None of the refusals sent a request or changed either user's stored password.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(Form29->Visible());
    EXPECT_EQ(Stored("张三"), "old1");
    EXPECT_EQ(Stored("王五"), "old3");
}

TEST_F(PasswordRecoveryTest, ClosedByItsButtonsAndDraggedByItsStrip) {
    OpenRecovery("张三");
    // Each of the three controls must close the window; the login window's link reopens it before
    // each try.
    for (TControl* closer :
         std::initializer_list<TControl*>{Form55->Button1, Form55->Button3, Form55->SpeedButton1}) {
        UserInput::Click(Form51->Label15);
        ASSERT_TRUE(Form55->Visible());
        UserInput::Click(closer);
        EXPECT_FALSE(Form55->Visible()) << closer->Name;
    }
    UserInput::Click(Form51->Label15);
    EXPECT_EQ(Form55->ClientWidth(), 357);
    EXPECT_EQ(Form55->ClientHeight(), 242);
    EXPECT_EQ(Form55->BorderStyle(), bsNone);
    EXPECT_EQ(Form55->FormStyle(), fsStayOnTop);
    const int left = Form55->Left(), top = Form55->Top();
    // A press at (10,5) followed by a move to (40,8) moves the window by the pointer's offset: 30
    // right and 3 down.
    UserInput::MouseDown(Form55->Image1, mbLeft, 10, 5);
    UserInput::MouseMove(Form55->Image1, 40, 8);
    UserInput::MouseUp(Form55->Image1, mbLeft, 40, 8);
    EXPECT_EQ(Form55->Left(), left + 30);
    EXPECT_EQ(Form55->Top(), top + 3);
    EXPECT_EQ(Form55->Label1->Caption(), "系统将自动将把随机密码送到您的电子邮箱");
    EXPECT_EQ(Form55->Label4->Caption(), "请随后在系统设置--权限设置里面修改密码");
}

} // namespace
