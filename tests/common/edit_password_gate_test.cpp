// The edit password gate: the kinds, the stored value read afresh (plain or hash, the whole value), and
// what a refusal leaves in a data set.
#include <gtest/gtest.h>

#include "common/edit_password_gate.h"
#include "common/password_hash.h"
#include "data/ship_tables.h"
#include "platform/db/table.h"
#include "platform/sys/exception.h"
#include "support/edit_password_home.h"
#include "support/headless_test.h"

namespace {

// The stored edit password lives under the test folder, starting as "Ab1". The prompt is replaced
// by a lambda that counts calls and returns `answer`, where nullopt stands for cancel.
class EditPasswordGateTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        home.emplace(Folder());
        home->Set("Ab1");
        SetEditPasswordPrompt([this]() -> std::optional<std::string> {
            ++prompts;
            return answer;
        });
    }
    void TearDown() override {
        // Clears the prompt before the fixture goes away, so later tests cannot call a lambda that
        // captures a destroyed fixture.
        SetEditPasswordPrompt({});
        home.reset();
        HeadlessTest::TearDown();
    }

    // Optional so it can be built in SetUp once the folder exists, and reset in TearDown before
    // the base tears down.
    std::optional<EditPasswordHome> home;
    std::optional<std::string> answer; // what the prompt gives: the typed text after 确定, or cancel
    int prompts = 0;
};

// With lock 1, FullCheck shows 密码错误! only for a wrong answer, not for cancel. SilentCheck never
// shows a message. PromptOnly refuses even "Ab1", yet every kind prompts exactly once.
TEST_F(EditPasswordGateTest, KindsWhileTheLockIsOn) {
    struct Case {
        GateKind kind;
        std::optional<std::string> answer;
        bool granted;
        bool wrongMessage;
    };
    const Case cases[] = {
        {GateKind::FullCheck, "Ab1", true, false},
        {GateKind::FullCheck, std::nullopt, false, false},
        {GateKind::FullCheck, "ab1", false, true},  // case counts
        {GateKind::FullCheck, "Ab1 ", false, true}, // blanks count
        {GateKind::FullCheck, "", false, true},
        {GateKind::SilentCheck, "Ab1", true, false},
        {GateKind::SilentCheck, "x", false, false},
        {GateKind::SilentCheck, std::nullopt, false, false},
        {GateKind::PromptOnly, "Ab1", false, false}, // needs the lock off whatever is typed
        {GateKind::PromptOnly, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(cancel)"));
        size_t boxes = Boxes().size();
        prompts = 0;
        answer = c.answer;
        EXPECT_EQ(editPasswordGate(1, c.kind), c.granted);
        EXPECT_EQ(prompts, 1);
        // ASSERT stops the case before LastBox is read when no box was expected.
        ASSERT_EQ(Boxes().size(), boxes + (c.wrongMessage ? 1 : 0));
        if (c.wrongMessage) {
            EXPECT_EQ(LastBox().text, "密码错误!");
            EXPECT_EQ(LastBox().kind, BoxKind::ShowMessage);
        }
    }
}

TEST_F(EditPasswordGateTest, RefusalWithoutPromptAndTheLockOff) {
    answer = "Ab1";
    // This kind refuses at once with a captioned box and never prompts.
    EXPECT_FALSE(editPasswordGate(1, GateKind::RefuseWithoutPrompt));
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(LastBox().text, "您没有编辑权限！");
    EXPECT_EQ(LastBox().caption, "提示信息");

    // With lock 0, every kind grants without prompting, so the refusal above stays the only box.
    for (GateKind kind :
         {GateKind::FullCheck, GateKind::SilentCheck, GateKind::PromptOnly, GateKind::RefuseWithoutPrompt})
        EXPECT_TRUE(editPasswordGate(0, kind));
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(EditPasswordGateTest, StoredValueReadAfreshAsPlainOrHash) {
    struct Case {
        std::optional<std::string> stored;
        std::string typed;
        bool granted;
    };
    // Hash forms of "Ab1" and of the empty text, to test a stored hash against typed text.
    const std::string hash = HashPassword("Ab1");
    const std::string emptyHash = HashPassword("");
    const Case cases[] = {
        {std::nullopt, "", true}, // no value: the empty text
        {std::nullopt, "x", false},
        {"", "", true},
        {hash, "Ab1", true},
        {hash, "ab1", false},
        {hash, hash, false},                              // the stored form itself is no password
        {emptyHash, "", false},                           // an empty answer never passes a stored password
        {"LongerThan12Chars", "LongerThan12Chars", true}, // the whole value, not cut
        {"LongerThan12Chars", "LongerThan12", false},
        {"LongerThan12Chars", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(missing)") + " / " + c.typed);
        // nullopt leaves no stored value, which the cases treat as the empty text.
        home->Set(c.stored);
        answer = c.typed;
        EXPECT_EQ(editPasswordGate(1, GateKind::SilentCheck), c.granted);
    }
}

TEST_F(EditPasswordGateTest, WithoutAPromptWindowEveryPromptIsCancelled) {
    // An empty prompt counts as cancel: refused, with no message.
    SetEditPasswordPrompt({});
    EXPECT_FALSE(editPasswordGate(1, GateKind::FullCheck));
    EXPECT_TRUE(Boxes().empty());
}

// A refusal inside a data-set event vetoes the change and leaves the data set as it was.
TEST_F(EditPasswordGateTest, RefusalInDataSetEventsLeavesTheRows) {
    MakeShippedTables(Folder().string());
    TTable users("users");
    users.SetTableName("tqx.db");
    users.Open();
    // Each of the three events calls the gate with lock 1, so a refusal throws EAbort inside
    // Append, Edit or Delete.
    users.OnNewRecord = [](TDataSet*) { editPasswordGateOrAbort(1); };
    users.BeforeEdit = [](TDataSet*) { editPasswordGateOrAbort(1); };
    users.BeforeDelete = [](TDataSet*) { editPasswordGateOrAbort(1); };
    const int rows = users.RecordCount();
    const std::string name = users.FieldByName("Name")->AsString();

    // Both a cancel and a wrong password must leave state, row count and position as they were.
    for (std::optional<std::string> refusal :
         {std::optional<std::string>(), std::optional<std::string>("x")}) {
        answer = refusal;
        EXPECT_THROW(users.Append(), EAbort);
        EXPECT_EQ(users.State(), dsBrowse);
        EXPECT_THROW(users.Edit(), EAbort);
        EXPECT_EQ(users.State(), dsBrowse);
        EXPECT_THROW(users.Delete(), EAbort);
        EXPECT_EQ(users.RecordCount(), rows);
        EXPECT_EQ(users.RecNo(), 1);
    }

    // With the right answer, the edit and the append go through. A second table opened on the same
    // file sees one more row, the first name unchanged and phone 123.
    answer = "Ab1";
    users.Edit();
    users.FieldByName("phone")->SetAsString("123");
    users.Post();
    users.Append();
    users.FieldByName("Name")->SetAsString("新用户");
    users.Post();
    TTable check;
    check.SetTableName("tqx.db");
    check.Open();
    EXPECT_EQ(check.RecordCount(), rows + 1);
    EXPECT_EQ(check.FieldByName("Name")->AsString(), name);
    EXPECT_EQ(check.FieldByName("phone")->AsString(), "123");
    users.Last();
    // Deleting the appended last row brings the count back.
    users.Delete();
    EXPECT_EQ(users.RecordCount(), rows);
}

} // namespace
