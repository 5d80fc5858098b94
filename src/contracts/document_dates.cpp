// The date arrows of the document window: the line date triple's date to the current line, or to every
// line of the shown document. Only in 分单显示; the window's date permission is on just while they write.
#include "common/flag_during.h"
#include "contracts/document_window.h"

bool TDocumentWindow::LineDateOrMessage(TDateTime& date) {
    if (lineDate->TryDate(date)) return true;
    ShowInvalidLineDate();
    return false;
}

void TDocumentWindow::ShowInvalidLineDate() {
    ShowMessage(lineDate->InvalidDateText());
}

namespace {

// A stored line's date (a line being typed is finished first). False when the date could not be stored:
// the line is back to what it was.
bool WriteLineDate(TTable& lines, TDateTime date) {
    // A stored line's own date again changes nothing and asks for no password.
    TField* lineDate = lines.FieldByName("M8");
    if (lines.State() == dsBrowse && !lineDate->IsNull() && lineDate->AsDateTime() == date) return true;
    try {
        lines.Edit();
        if (lines.State() != dsEdit) return true; // a refused edit changes nothing
        lines.FieldByName("M8")->SetAsDateTime(date);
        lines.Post();
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        lines.Cancel();
        return false;
    }
}

} // namespace

void TDocumentWindow::SpeedButton6Click(TObject*) {
    FlagDuring dates(dateEditAllowed, 1, 0);
    TDateTime date;
    if (Mode() != kOneDocument || !LineDateOrMessage(date)) return;
    // A line being typed is finished first, as the user left it; a new one nothing was typed into goes,
    // and no other line takes the date in its place.
    if (FinishTypedLine(LineExit::Command) == LineEnd::Dropped) return;
    FlagDuring own(ownWrites, ownWrites + 1);
    if (Lines().IsEmpty()) return;
    const LineEntry::Writing writing(lineGrid->Line(), {Lines().GetBookmark()});
    if (!WriteLineDate(Lines(), date)) ShowInvalidLineDate();
}

void TDocumentWindow::ChangeAllDates() {
    FlagDuring dates(dateEditAllowed, 1, 0);
    TDateTime date;
    if (Mode() != kOneDocument || !LineDateOrMessage(date)) return;
    // The walk posts a line being typed: it is completed first, as the user left it.
    FinishTypedLine(LineExit::Command);
    FlagDuring own(ownWrites, ownWrites + 1);
    TTable& lines = Lines();
    const LineEntry::Writing writing(lineGrid->Line(), TDataSet::Writes::ShownRows);
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (!WriteLineDate(lines, date)) {
            ShowInvalidLineDate();
            return;
        }
    }
}
