// The bill's views of the statement: the listing by name (仅按名称) and the subtotal view (显示小计).
#include "billing/bill_window.h"
#include "billing/rent_summary_window.h"
#include "billing/statement_views.h"
#include "platform/db/database.h"
#include "platform/vcl/dialogs.h"
#include "settlement/settlement_formula.h"
#include "settlement/settlement_pass.h"
#include "settlement/settlement_window.h"
#include "settlement/statement_tables.h"

namespace {

// Swaps in the SQL, reads every row, and closes the query again. Callers therefore get the rows
// back with the query left closed.
std::vector<StatementRow> ReadQuery(TQuery& query, const char* sql) {
    query.Close();
    query.SetSQL(sql);
    query.Open();
    std::vector<StatementRow> rows = ReadStatementRows(query);
    query.Close();
    return rows;
}

} // namespace

void TForm11::CheckBox1Click(TObject* sender) {
    // Until billReady is nonzero the box can be clicked, but nothing is recomputed.
    if (billReady == 0) return;
    // The warning appears only when the user ticks the box. While FormShow re-applies the listing,
    // byNameReapply is 1 and the message is skipped.
    if (CheckBox1->Checked() && byNameReapply == 0)
        ShowMessage("注意，如果是以根为计量单位的钢管等则不适合用仅按名称计算！");
    // 打印件数 is cleared and disabled in both directions. It is enabled again only when the by-name
    // view is left, since that view removes the 件数 column.
    if (CheckBox6->Checked()) CheckBox6->SetChecked(false);
    CheckBox6->SetEnabled(false);
    if (CheckBox1->Checked()) {
        ListByName();
    } else {
        CheckBox6->SetEnabled(true);
        BitBtn6->SetEnabled(true);
        // The columns go back into the grid before Resettle, so the recomputed rows have their 规格
        // and 件数 columns to show in.
        RestoreCodeColumns();
        Resettle();
    }
    // A ticked, visible subtotal view is re-applied on top of whichever listing was just written,
    // except for the straight listing.
    if (CheckBox3->Checked() && CheckBox3->Visible() && billAlgorithm != SettlementAlgorithm::StraightListing)
        CheckBox3Click(sender);
}

void TForm11::ListByName() {
    BitBtn6->SetEnabled(false);
    const bool cumulative = billAlgorithm == SettlementAlgorithm::Cumulative;
    const ByNameRules rules{Form1->DateTimePicker1->Date(), settlementSnapshot.dateRule,
                            settlementSnapshot.dayAdjustment, settlementSnapshot.rentIn};
    // The day adjustment the listing uses is kept in Tag.
    Tag = rules.dayAdjustment;
    Table2->Close();
    Table2->EmptyTable();
    const std::vector<StatementRow> grouped =
        ReadQuery(*Query2, cumulative ? kByNameCumulativeSourceSql : kByNameDeductionGroupSql);
    if (cumulative) {
        // The column count guards against deleting twice: only a grid with its full 15 columns
        // loses them. Deleting index 1 (M3) first shifts M17 from index 3 to index 2, which the
        // second Delete removes.
        if (DBGrid2->Columns().Count() > 14) {
            DBGrid2->Columns().Delete(1);
            DBGrid2->Columns().Delete(2);
        }
    } else if (DBGrid1->Columns().Count() > 13) {
        // The higher index goes first, so M11 at 6 is removed while M3 still sits at 1.
        DBGrid1->Columns().Delete(6);
        DBGrid1->Columns().Delete(1);
    }
    const ByNameListing listing = cumulative ? ListCumulativeByName(grouped, rules) : ListDeductionByName(grouped);
    {
        // The braces end the batch as soon as the statement is written, before byNameListed and
        // the footer change.
        TWriteBatch batch(Table1->Database());
        WriteStatement(*Query1, *Table1, listing.rows, kByNameStatementSql);
    }
    // Tells FormShow that tavo2t.DB already holds the listing, so showing the bill again does not
    // list it a second time.
    byNameListed = true;

    // The receivable keeps the holiday refund the footer's formula subtracts.
    const double receivable = listing.rentTotal + listing.otherTotal - passTotals.holidayRefundTotal;
    Edit4->SetText(FormulaAmount(receivable));
    // Only the cumulative footer formula is rewritten. With no other-receivables text it names the
    // rent alone, and only if Label8 still has a formula; otherwise it also adds 其它应收 from Form1.
    if (cumulative) {
        if (Label5->Caption().empty()) {
            if (!Label8->Caption().empty())
                Label8->SetCaption("=租金" + FormulaAmount(listing.rentTotal) + Form1->suspensionRefundText);
        } else {
            Label8->SetCaption("=租金" + FormulaAmount(listing.rentTotal) + "+其它应收" +
                               FormulaAmount(Form1->otherReceivables) + Form1->suspensionRefundText);
        }
    }
    // This is a copy, so only this footer's receivable changes and Form1's figures stay as they
    // were.
    FooterFigures figures = Form1->footerFigures;
    figures.periodReceivable = receivable;
    Label10->SetCaption(ArrearsLine(figures));
}

void TForm11::RestoreCodeColumns() {
    if (billAlgorithm == SettlementAlgorithm::Cumulative) {
        // Columns are restored only when fewer than the full count are left. M3 goes back at 1
        // first, so M17's index 3 lands where it was built.
        if (DBGrid2->Columns().Count() < 14) {
            RestoreColumn(DBGrid2, 1, "M3");
            RestoreColumn(DBGrid2, 3, "M17");
        }
    } else if (DBGrid1->Columns().Count() < 13) {
        // Restored in the reverse order of their removal: M3 at 1 first, then M11 at 6.
        RestoreColumn(DBGrid1, 1, "M3");
        RestoreColumn(DBGrid1, 6, "M11");
    }
}

void TForm11::CheckBox3Click(TObject*) {
    // While the bill is hidden the option can change, but nothing is recomputed; FormShow applies
    // it when the bill is shown.
    if (!Visible()) return;
    switch (billAlgorithm) {
    case SettlementAlgorithm::StraightListing: // the engine writes its own subtotal rows
        Resettle();
        return;
    case SettlementAlgorithm::Cumulative:
        break;
    default: // the deduction statement has no subtotal view
        return;
    }
    Table2->Close();
    // The unticked state also goes through SubtotalView, so unticking rewrites Table2 with its
    // plain view.
    const std::vector<StatementRow> statement = ReadQuery(*Query2, kSubtotalSourceSql);
    const std::vector<StatementRow> view = SubtotalView(statement, Form1->DateTimePicker1->Date(), CheckBox3->Checked());
    // This batch lives until the method returns, covering the sorted write.
    TWriteBatch batch(Table2->Database());
    WriteSortedStatement(*Query1, *Table2, view, kSubtotalViewSql, true);
}

void TForm11::BitBtn6Click(TObject*) {
    // The straight listing has no summary, so it is refused before Form22 is touched.
    if (billAlgorithm == SettlementAlgorithm::StraightListing) {
        Application->MessageBox("直列算法不提供此功能！", "", MB_OK);
        return;
    }
    Form22->Table1->Close();
    // Set before Form22 is shown, so Form22 sees that the bill opened it.
    Form22->openedFromBill = 1;
    // With the by-name view, the summary is built from that listing directly; otherwise Form22
    // opens with its own choices.
    if (CheckBox1->Checked()) {
        Form22->SummariseListingByName();
        Form22->Show();
    } else {
        Form22->ShowWithChoices();
    }
}
