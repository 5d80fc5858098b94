// 杂费 of the document windows and the fee dialogs: the remark read back and written, the type lookup,
// the quantity from the pieces, and 确定 storing the fee row and the fee on either side.
#include <gtest/gtest.h>

#include "contracts/change_locks.h"
#include "contracts/fee_dialog.h"
#include "fee_fixture.h"
#include "platform/sys/numbers.h"
#include "shell/password_prompt.h"
#include "support/edit_password_home.h"

namespace {

// A remark splits at '|' into type and the rest; the quantity runs from the first ASCII digit to
// the last one, and the unit is whatever follows it.
TEST(FeeRemarkTest, SplitsTypeQuantityAndUnit) {
    struct Case {
        const char* remark;
        const char* type;
        // Unit and quantity are nullopt when no digit is found after the first character; the unit
        // is an empty string when a digit is found but nothing follows it, as in "装车费12".
        std::optional<std::string> unit, quantity;
    };
    // Without '|', the type is the text before the first digit; a remark that starts with a digit
    // therefore has an empty type.
    const Case cases[] = {
        {"运费", "运费", std::nullopt, std::nullopt},
        {"运费|12.5米", "运费", "米", "12.5"},
        {"修理费-开焊|3个", "修理费-开焊", "个", "3"},
        {"5米", "", std::nullopt, std::nullopt}, // the only digit is the first character
        {"", "", std::nullopt, std::nullopt},
        {"装车费12", "装车费", "", "12"},
        {"运费|1x2吨", "运费", "吨", "1x2"},                        // from the first digit to the last
        {"运费|１２米", "运费|１２米", std::nullopt, std::nullopt}, // full-width digits are no digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark);
        const FeeRemarkParts parts = SplitFeeRemark(c.remark);
        EXPECT_EQ(parts.type, c.type);
        EXPECT_EQ(parts.unit, c.unit);
        EXPECT_EQ(parts.quantity, c.quantity);
    }
}

// FeeRemark adds "-reason" to the type when a reason is given, and adds "|quantity unit" only when
// the fee's quantity differs from the line's: 12.5 against 60 gives "运费|12.5米", while 5 against 5
// leaves "修理费-开焊".
TEST(FeeRemarkTest, WritesTheQuantityOnlyWhenItDiffers) {
    struct Case {
        const char* type;
        const char* reason;
        double feeQuantity;
        const char* unit;
        double lineQuantity;
        const char* remark;
    };
    const Case cases[] = {
        {"运费", "", 60, "米", 60, "运费"},
        {"运费", "", 12.5, "米", 60, "运费|12.5米"},
        {"修理费", "开焊", 3, "个", 5, "修理费-开焊|3个"},
        {"修理费", "开焊", 5, "个", 5, "修理费-开焊"},
        {"运费", "", 0.1 + 0.2, "吨", 0.3, "运费"}, // equal as their number texts
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeeRemark(c.type, c.reason, c.feeQuantity, c.unit, c.lineQuantity), c.remark);
}

class FeeDialogTest : public DocumentFeeTest {
protected:
    // The dialog opens through the side's fee button, so the button's own checks (locks, display
    // mode, having a line) run on every open.
    void OpenFee(const DocumentWindowCase& side) { UserInput::Click(side.feeButton()); }
    // Opens the side's window and its fee dialog on the document's first line; the body works in the dialog.
    void InFeeDialog(const DocumentWindowCase& side, const std::function<void(TFeeDialog&)>& body) {
        // The dialog is closed after the body, so the next side or case starts with a closed
        // dialog.
        InWindow(side, [&] {
            OpenFee(side);
            body(*side.dialog());
            side.dialog()->Close();
        });
    }
    // Returns "(none)" when no catalogue row has that code in M2; FoundRowTakesANewCodeAndItsMarks
    // uses this to show that F1 no longer exists.
    static std::string CatalogueText(const char* code, const char* field) {
        auto catalogue = Stored("tavo.DB");
        if (!catalogue->Locate("M2", {Variant(code)})) return "(none)";
        return catalogue->FieldByName(field)->AsString();
    }
    // Counted from the stored file rather than from the open table.
    static int CatalogueRows() { return Stored("tavo.DB")->RecordCount(); }
};

// The first line's remark is the side's automatic fee type, so the lookup finds that fee row: code
// F1 on the rent-out side (kind 1), F2 on the other side, with CheckBox2 ticked.
TEST_F(FeeDialogTest, OpensPrefilledFromTheLineAndItsRemark) {
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InFeeDialog(side, [&](TFeeDialog& d) {
            ASSERT_TRUE(d.Visible());
            EXPECT_EQ(d.Caption(), "其它费用");
            // The remark's type finds the side's fee row of the item.
            EXPECT_EQ(d.ComboBox1->Text(), AutoFee(side.kind));
            EXPECT_EQ(d.ComboBox2->Text(), "米");
            EXPECT_EQ(d.Edit2->Text(), "10");
            EXPECT_EQ(d.Edit4->Text(), "60");
            EXPECT_EQ(d.feeRowFound, 1);
            EXPECT_EQ(d.Edit3->Text(), side.kind == 1 ? "F1" : "F2");
            EXPECT_TRUE(d.CheckBox2->Checked());

            // A second click refills the boxes but looks nothing up.
            side.lines()->Next();
            d.Edit3->SetText("mine");
            OpenFee(side);
            EXPECT_EQ(d.ComboBox1->Text(), "运费");
            EXPECT_EQ(d.ComboBox2->Text(), "米");
            EXPECT_EQ(d.Edit2->Text(), "");
            EXPECT_EQ(d.Edit4->Text(), "12.5");
            // Edit3 keeps the hand-typed "mine", which shows that the second open ran no lookup.
            EXPECT_EQ(d.Edit3->Text(), "mine");
        });
    }
}

// Typing a type looks up its fee row for the line's item; on a hit it fills the code and price,
// unticks CheckBox1, clears ComboBox3 and sets CheckBox2 from the row's mark for this side.
TEST_F(FeeDialogTest, TypeLookupFindsTheFeeRowOfTheLinesItem) {
    struct Case {
        const char* type;
        const char* code;
        bool rentOutTicked, returnTicked;
        double price;
    };
    const Case cases[] = {{"清理上油", "F1", true, false, 0.5}, {"修理费", "F2", false, true, 0.8}};
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InFeeDialog(side, [&](TFeeDialog& d) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.type);
                // Typing "其它" first makes each case's type a change, so its lookup runs again.
                UserInput::Type(d.ComboBox1, "其它");
                // Only one of the two dialogs has ComboBox3; the other leaves it null, as
                // ListsAndTheirStartingItems checks.
                if (d.ComboBox3) d.ComboBox3->SetText("开焊");
                d.CheckBox1->SetChecked(true);
                UserInput::Type(d.ComboBox1, c.type);
                EXPECT_EQ(d.feeRowFound, 1);
                EXPECT_EQ(d.foundFeeCode, c.code);
                EXPECT_EQ(d.Edit3->Text(), c.code);
                EXPECT_EQ(d.Edit1->Text(), FloatToStr(c.price));
                EXPECT_FALSE(d.CheckBox1->Checked());
                // F1 is marked for rent-out only and F2 for return only, so CheckBox2 is ticked on
                // just one side for each row.
                EXPECT_EQ(d.CheckBox2->Checked(), side.kind == 1 ? c.rentOutTicked : c.returnTicked);
                if (d.ComboBox3) {
                    EXPECT_EQ(d.ComboBox3->Text(), "");
                }
            }
            // Not found: a proposed code, the other boxes as they were.
            UserInput::Type(d.ComboBox1, "运费");
            EXPECT_EQ(d.feeRowFound, 0);
            EXPECT_EQ(d.Edit3->Text(), "F5");
            EXPECT_EQ(d.Edit1->Text(), "0.8");
        });
    }
}

// GG6 gets an M7 of 0.02 so that the 吨 case has something to multiply.
TEST_F(FeeDialogTest, EnteringTheQuantityConvertsThePieces) {
    LineTables->Catalogue().Locate("M2", {Variant("GG6")});
    LineTables->Catalogue().Edit();
    LineTables->Catalogue().FieldByName("M7")->SetAsFloat(0.02);
    LineTables->Catalogue().Post();
    struct Case {
        const char* unit;
        const char* pieces;
        const char* quantity;
    };
    // Worked values: 米 and m give 6 per piece (3 → 18, 2 → 12), 个 copies the pieces, and 吨 uses M7
    // (5 × 0.02 = 0.1); 平米, 方 and 副, and zero, fractional or non-numeric pieces leave the quantity
    // box at "q".
    const Case cases[] = {
        {"米", "3", "18"},  {"m", "2", "12"},   {"个", "4", "4"},
        {"吨", "5", "0.1"}, {"平米", "3", "q"}, // no area per piece: kept
        {"方", "3", "q"},   {"副", "3", "q"},   {"米", "0", "q"},
        {"米", "2.5", "q"}, {"米", "x", "q"},
    };
    InFeeDialog(kDocumentWindows[0], [&](TFeeDialog& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.unit) + " " + c.pieces);
            d.ComboBox2->SetText(c.unit);
            d.Edit4->SetText("q");
            UserInput::Type(d.Edit2, c.pieces);
            // Enter in the pieces box moves the focus to the quantity box and fills it in the same
            // step.
            UserInput::PressKey(d.Edit2, VK_RETURN);
            EXPECT_EQ(d.ActiveControl(), d.Edit4);
            EXPECT_EQ(d.Edit4->Text(), c.quantity);
            // Focus goes back to the pieces box so the next case's typing and Enter start from
            // there.
            UserInput::Focus(d.Edit2);
        }
        // An item's M6 above 0 fills the unit price.
        LineTables->Catalogue().Locate("M2", {Variant("GG6")});
        LineTables->Catalogue().Edit();
        LineTables->Catalogue().FieldByName("M6")->SetAsFloat(1.5);
        LineTables->Catalogue().Post();
        d.Edit1->SetText("9");
        UserInput::Type(d.Edit2, "1");
        UserInput::Focus(d.Edit4);
        EXPECT_EQ(d.Edit1->Text(), "1.5");
    });
}

// On the return side's dialog, Enter steps from pieces to quantity and then to the unit price.
TEST_F(FeeDialogTest, ReturnQuantityKeyMovesToTheUnitPrice) {
    InFeeDialog(kDocumentWindows[1], [&](TFeeDialog& d) {
        UserInput::PressKey(d.Edit2, VK_RETURN);
        EXPECT_EQ(d.ActiveControl(), d.Edit4);
        UserInput::PressKey(d.Edit4, VK_RETURN);
        EXPECT_EQ(d.ActiveControl(), d.Edit1);
    });
}

TEST_F(FeeDialogTest, ListsAndTheirStartingItems) {
    using List = std::vector<std::string>;
    EXPECT_EQ(Form52->ComboBox1->Items().Values(),
              (List{"装车费", "运费", "打包带", "袋子费", "清理上油", "其它"}));
    EXPECT_EQ(Form52->ComboBox1->Text(), "装车费");
    EXPECT_EQ(Form52->ComboBox2->Items().Values(),
              (List{"米", "根", "平米", "个", "台", "块", "吨", "车", "套", "副", "条"}));
    EXPECT_EQ(Form52->ComboBox2->Text(), "米");
    // Form52 has no ComboBox3, which is why other tests check for null before using it and why one
    // side's remarks never carry a reason.
    EXPECT_EQ(Form52->ComboBox3, nullptr);
    EXPECT_EQ(Form37->ComboBox1->Items().Values(),
              (List{"修理费", "运费", "卸车费", "调直费", "混交费", "缺补费", "袋子费", "清理上油", "打包带",
                    "报废", "堆码费", "进出场费", "其它"}));
    EXPECT_EQ(Form37->ComboBox1->Text(), "修理费");
    EXPECT_EQ(Form37->ComboBox2->Items().Values(), (List{"米", "平米", "个", "块", "吨"}));
    EXPECT_EQ(Form37->ComboBox2->Text(), "");
    EXPECT_EQ(Form37->ComboBox3->Items().Values(),
              (List{"缺螺丝", "开焊", "破损", "缺档", "弯曲", "缺件", "上油", "清理", "打眼", "缺上碗",
                    "缺下碗", "缺横杆插板", "缺三角"}));
    // Both dialogs are TFeeDialog and share the same caption, checkbox captions and stay-on-top
    // style.
    for (TFeeDialog* d : {static_cast<TFeeDialog*>(Form52), static_cast<TFeeDialog*>(Form37)}) {
        EXPECT_EQ(d->Caption(), "其它费用");
        EXPECT_EQ(d->CheckBox1->Caption(), "另起一行");
        EXPECT_EQ(d->CheckBox2->Caption(), "自动填入（必收费用）");
        EXPECT_EQ(d->FormStyle(), fsStayOnTop);
    }
}

// Under the edit lock the password prompt comes up, but even the correct password leaves the
// dialog closed; in summary mode (RadioGroup1 index 0) the button unticks CheckBox1, shows a
// message and opens nothing.
TEST_F(FeeDialogTest, ButtonRefusesUnderTheEditLockAndInTheSummaryMode) {
    EditPasswordHome home(Folder());
    home.Set("secret");
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InWindow(side, [&] {
            Locks->editLock = 1;
            bool prompted = false;
            // The handler answers Form24 when it comes up and records that it did.
            OnModal(Form24, [&] {
                prompted = true;
                UserInput::Type(Form24->Edit1, "secret");
                UserInput::Click(Form24->Button1);
            });
            OpenFee(side);
            EXPECT_TRUE(prompted);
            EXPECT_FALSE(side.dialog()->Visible()) << "even the right password opens nothing";
            // The lock is cleared inside the loop so the summary-mode half and the next side run
            // without it.
            Locks->editLock = 0;

            side.form()->CheckBox1->SetChecked(true);
            side.form()->RadioGroup1->SetItemIndex(0);
            OpenFee(side);
            EXPECT_FALSE(side.form()->CheckBox1->Checked());
            EXPECT_EQ(LastBox().text, "请在分单显示状态下进行！");
            EXPECT_FALSE(side.dialog()->Visible());
            // Index 1 is restored so the next side's window opens in the split display.
            side.form()->RadioGroup1->SetItemIndex(1);
        });
    }
}

// Each refusal shows its message and keeps the dialog open; codes are compared without regard to
// case, so "f2" clashes with F2 and "gg3" is refused as a duplicate as well.
TEST_F(FeeDialogTest, ConfirmRefusesAndStoresNothing) {
    struct Case {
        const char* type;
        const char* price;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"", "2", "F5", "请选择或输入类型！"},
        {"运费", "", "F5", "单价必须输入！"},
        {"运费", "2", "gg3", "编号与已有的重复，请重新录入！"},
        {"清理上油", "2", "f2", "编号与已有的重复，请重新录入！"}, // a found row recoded to a taken code
    };
    const int rows = CatalogueRows();
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InFeeDialog(side, [&](TFeeDialog& d) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.message);
                UserInput::Type(d.ComboBox1, c.type);
                d.Edit1->SetText(c.price);
                d.Edit3->SetText(c.code);
                UserInput::Click(d.BitBtn4);
                EXPECT_EQ(LastBox().text, c.message);
                EXPECT_TRUE(d.Visible());
            }
            // A unit price that is no number fails in the conversion, before the fee row is posted.
            const size_t boxes = Boxes().size();
            UserInput::Type(d.ComboBox1, "运费");
            d.Edit1->SetText("abc");
            UserInput::Click(d.BitBtn4);
            EXPECT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(LineTables->Catalogue().State(), dsBrowse);
        });
        // After both sides the catalogue row count and the stored line's remark and M9 are as the
        // fixture left them.
        EXPECT_EQ(CatalogueRows(), rows);
        auto lines = Stored("tavo21.DB");
        ASSERT_TRUE(lines->Locate("M1;M18", {Variant("GG6"), Variant(side.kind)}));
        EXPECT_EQ(lines->FieldByName("M19")->AsString(), AutoFee(side.kind));
        EXPECT_EQ(lines->FieldByName("M9")->AsFloat(), side.kind == 1 ? 0.5 : 0.8);
    }
}

// 确定 writes the price into M9 and price × quantity into M13: 2 × 60 = 120, and later 2 × 12.5 =
// 25.
TEST_F(FeeDialogTest, ConfirmWritesTheFeeIntoTheSelectedLine) {
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InFeeDialog(side, [&](TFeeDialog& d) {
            UserInput::Type(d.ComboBox1, "运费");
            d.Edit1->SetText("2");
            d.CheckBox2->SetChecked(true);
            UserInput::Click(d.BitBtn4);
            EXPECT_FALSE(d.Visible());
            EXPECT_DOUBLE_EQ(side.lines()->FieldByName("M9")->AsFloat(), 2);
            EXPECT_DOUBLE_EQ(side.lines()->FieldByName("M13")->AsFloat(), 120);
            EXPECT_EQ(side.lines()->FieldByName("M19")->AsString(), "运费")
                << "same quantity: no quantity part";

            // The row is found again; a different quantity and a defect reason go into the remark.
            OpenFee(side);
            EXPECT_EQ(d.feeRowFound, 1);
            EXPECT_TRUE(d.CheckBox2->Checked());
            d.Edit4->SetText("12.5");
            if (d.ComboBox3) d.ComboBox3->SetText("开焊");
            UserInput::Click(d.BitBtn4);
            EXPECT_DOUBLE_EQ(side.lines()->FieldByName("M13")->AsFloat(), 25);
            EXPECT_EQ(side.lines()->FieldByName("M19")->AsString(),
                      side.kind == 1 ? "运费|12.5米" : "运费-开焊|12.5米");
        });
        // The first side stored F5; the second finds it by item and type.
        EXPECT_EQ(CatalogueText("F5", "M1"), "钢管");
        EXPECT_EQ(CatalogueText("F5", "M3"), "运费");
        EXPECT_EQ(CatalogueText("F5", "M4"), "米");
        EXPECT_EQ(CatalogueText("F5", "M11"), "2");
        EXPECT_EQ(CatalogueText("F5", "M13"), "0");
        EXPECT_EQ(CatalogueText("F5", "Mz"), "1");
        // The mark adds 1 for rent-out and 2 for return, so F5 shows 1 after the rent-out side and
        // 3 once the return side has ticked it as well.
        EXPECT_EQ(CatalogueText("F5", "M12"), side.kind == 1 ? "1" : "3");
    }
    auto lines = Stored("tavo21.DB");
    // The return side's lines have M18 = -1 and the rent-out side's have 1.
    ASSERT_TRUE(lines->Locate("M1;M18", {Variant("GG6"), Variant(-1)}));
    EXPECT_EQ(lines->FieldByName("M19")->AsString(), "运费-开焊|12.5米");
}

// The remark would be 20 two-byte characters of type, "-", a 10-byte reason, "|", "12.55" and the
// 4-byte "平米": 40 + 1 + 10 + 1 + 5 + 4 = 61 bytes, one over the 60 limit.
TEST_F(FeeDialogTest, RemarkTooLongForTheLineLeavesTheLineAsItWas) {
    InFeeDialog(kDocumentWindows[1], [&](TFeeDialog& d) {
        UserInput::Type(d.ComboBox1,
                        "修理费修理费修理费修理费修理费修理费修理"); // 40 bytes, as much as a type holds
        d.ComboBox3->SetText("缺横杆插板");
        d.ComboBox2->SetText("平米");
        d.Edit4->SetText("12.55");
        d.Edit1->SetText("2");
        UserInput::Click(d.BitBtn4);
        // The text is quoted by its first 20 characters.
        EXPECT_EQ(LastBox().text,
                  "“修理费修理费修理费修理费修理费修理费修理……”太长，此处最多 60 个字节（一个汉字占 2 "
                  "个字节），请改短后再输入！");
        // The line table is back in dsBrowse and the stored remark and price are unchanged, so
        // nothing was half written.
        EXPECT_EQ(LineTables->ReturnLines().State(), dsBrowse);
        EXPECT_TRUE(d.Visible());
    });
    auto lines = Stored("tavo21.DB");
    ASSERT_TRUE(lines->Locate("M1;M18", {Variant("GG6"), Variant(-1)}));
    EXPECT_EQ(lines->FieldByName("M19")->AsString(), AutoFee(-1));
    EXPECT_EQ(lines->FieldByName("M9")->AsFloat(), 0.8);
}

// Each case finds the row by 清理上油 and recodes it, so the codes chain F1 → FV → FX → FY → FZ → FU →
// FW; as bits, the mark goes 1 → 1 → 3 → 3 → 2 → 0 → 2.
TEST_F(FeeDialogTest, FoundRowTakesANewCodeAndItsMarks) {
    struct Case {
        int side;
        bool ticked;
        const char* newCode;
        const char* mark;
    };
    // F1 is marked for rent-out documents. Each side's box sets or clears its own mark only: 退租单's box
    // left unticked, as it shows a rent-out fee, keeps the rent-out mark.
    const Case cases[] = {{1, false, "FV", "1"},
                          {1, true, "FX", "3"},
                          {0, true, "FY", "3"},
                          {0, false, "FZ", "2"},
                          {1, false, "FU", "0"},
                          {1, true, "FW", "2"}};
    for (const Case& c : cases) {
        const DocumentWindowCase& side = kDocumentWindows[c.side];
        SCOPED_TRACE(std::string(side.name) + " " + c.newCode);
        InFeeDialog(side, [&](TFeeDialog& d) {
            UserInput::Type(d.ComboBox1, "清理上油");
            ASSERT_EQ(d.feeRowFound, 1);
            d.Edit3->SetText(c.newCode);
            d.CheckBox2->SetChecked(c.ticked);
            UserInput::Click(d.BitBtn4);
            EXPECT_FALSE(d.Visible());
        });
        EXPECT_EQ(CatalogueText(c.newCode, "M3"), "清理上油");
        EXPECT_EQ(CatalogueText(c.newCode, "M12"), c.mark);
    }
    EXPECT_EQ(CatalogueText("F1", "M3"), "(none)");
}

// With CheckBox1 ticked, 确定 appends a new line that copies the document and item fields, takes the
// proposed code F5 and leaves the selected line's remark alone.
TEST_F(FeeDialogTest, NewLineAppendsAFeeLineToTheDocument) {
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        for (const char* quantity : {"", "7"}) {
            const int before = StoredLines();
            InFeeDialog(side, [&](TFeeDialog& d) {
                UserInput::Type(d.ComboBox1, "卸车费");
                d.Edit1->SetText("1.5");
                d.Edit2->SetText("3");
                d.Edit4->SetText(quantity);
                d.ComboBox2->SetText("车");
                if (d.ComboBox3) d.ComboBox3->SetText("开焊");
                d.CheckBox1->SetChecked(true);
                UserInput::Click(d.BitBtn4);
                EXPECT_FALSE(d.Visible());
            });
            ASSERT_EQ(StoredLines(), before + 1);
            auto lines = Stored("tavo21.DB");
            lines->Last();
            auto text = [&](const char* field) { return lines->FieldByName(field)->AsString(); };
            const bool empty = *quantity == 0;
            EXPECT_EQ(text("M1"), "F5");
            EXPECT_EQ(text("M8"), "2024-05-02");
            EXPECT_EQ(text("M2"), "钢管");
            EXPECT_EQ(text("M3"), "6米");
            // An empty quantity box gives 0 for the pieces and for M13, and a quantity field that
            // is empty on rent-out but 0 on return; with 7, M13 is 1.5 × 7 = 10.5.
            EXPECT_EQ(text(side.pieces), empty ? "0" : "3") << "an empty quantity box leaves both at 0";
            EXPECT_EQ(text(side.quantity), empty ? (side.kind == 1 ? "" : "0") : "7");
            EXPECT_EQ(text("M4"), "车");
            EXPECT_EQ(text("M6"), "0");
            EXPECT_EQ(text("M9"), "1.5");
            EXPECT_EQ(text("M13"), empty ? "0" : "10.5");
            EXPECT_EQ(text("M19"), side.kind == 1 ? "卸车费" : "卸车费-开焊");
            EXPECT_EQ(text("M10"), "HT'1");
            EXPECT_EQ(text("M18"), std::to_string(side.kind));
            EXPECT_EQ(text("mz"), "1");
            EXPECT_EQ(text("M20"), "HT'1-1");
            EXPECT_EQ(text("M21"), "1");
            // The selected line keeps its remark.
            ASSERT_TRUE(lines->Locate("M1;M18", {Variant("GG6"), Variant(side.kind)}));
            EXPECT_EQ(lines->FieldByName("M19")->AsString(), AutoFee(side.kind));
        }
    }
}

// When the add lock's password prompt gets no answer, no line is appended and the dialog stays
// open, but the fee row was already stored: F5 for 运费 and F6 for 卸车费.
TEST_F(FeeDialogTest, RefusedNewLineKeepsTheStoredFeeRow) {
    const int stored = StoredLines();
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InFeeDialog(side, [&](TFeeDialog& d) {
            UserInput::Type(d.ComboBox1, side.kind == 1 ? "运费" : "卸车费");
            d.Edit1->SetText("3");
            d.CheckBox1->SetChecked(true);
            Locks->addLock = 1;
            // The prompt is answered with nullopt, meaning no password given.
            AnswerPassword(std::nullopt); // no password given
            UserInput::Click(d.BitBtn4);
            Locks->addLock = 0;
            EXPECT_TRUE(d.Visible());
            EXPECT_EQ(side.lines()->State(), dsBrowse);
        });
    }
    EXPECT_EQ(StoredLines(), stored);
    EXPECT_EQ(CatalogueText("F5", "M3"), "运费");
    EXPECT_EQ(CatalogueText("F6", "M3"), "卸车费");
}

// In combined mode (index 2) the fee goes onto the chosen line, here the last one, KJ; the window
// then switches to index 1 with the grid showing, and GG6's remark stays as it was.
TEST_F(FeeDialogTest, CombinedModeTakesTheFeeOnTheChosenLine) {
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InWindow(side, [&] {
            TFeeDialog& d = *side.dialog();
            side.form()->RadioGroup1->SetItemIndex(2);
            side.lines()->Last();
            OpenFee(side);
            UserInput::Type(d.ComboBox1, "装车费");
            d.Edit1->SetText("1");
            UserInput::Click(d.BitBtn4);
            EXPECT_EQ(side.form()->RadioGroup1->ItemIndex(), 1);
            EXPECT_TRUE(side.grid()->Visible());
            EXPECT_EQ(side.lines()->FieldByName("M1")->AsString(), "KJ");
        });
        auto lines = Stored("tavo21.DB");
        ASSERT_TRUE(lines->Locate("M1;M18", {Variant("KJ"), Variant(side.kind)}));
        EXPECT_EQ(lines->FieldByName("M19")->AsString(), "装车费|12.5米");
        ASSERT_TRUE(lines->Locate("M1;M18", {Variant("GG6"), Variant(side.kind)}));
        EXPECT_EQ(lines->FieldByName("M19")->AsString(), AutoFee(side.kind));
    }
}

// HT'3 has no lines, so the button opens nothing; HT'4 has a line but an empty price list, so F0
// is proposed and 确定 leaves M9 at 0, with no catalogue row or stored line added.
TEST_F(FeeDialogTest, NoLineOrNoPriceListStoresNothing) {
    const int rows = CatalogueRows(), stored = StoredLines();
    MakeCurrent("HT'3"); // no lines
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InWindow(side, [&] {
            OpenFee(side);
            EXPECT_FALSE(side.dialog()->Visible());
        });
    }
    MakeCurrent("HT'4"); // a line, but a price list without rows
    for (const DocumentWindowCase& side : kDocumentWindows) {
        SCOPED_TRACE(side.name);
        InFeeDialog(side, [&](TFeeDialog& d) {
            EXPECT_EQ(d.Edit3->Text(), "F0");
            UserInput::Type(d.ComboBox1, "运费");
            d.Edit1->SetText("2");
            UserInput::Click(d.BitBtn4);
            EXPECT_EQ(side.lines()->FieldByName("M9")->AsFloat(), 0);
        });
    }
    EXPECT_EQ(CatalogueRows(), rows);
    EXPECT_EQ(StoredLines(), stored);
}

} // namespace
