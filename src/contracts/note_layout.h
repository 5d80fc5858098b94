// What the printed movement notes share: A4 portrait in 宋体 10 pt, a bold title across the page, ruled
// rows of 25 pixels, 35 rows a page with the footer block under the last row, and their columns.
#pragma once

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "common/footer_placement.h"
#include "platform/report/ruled_table.h"

inline constexpr FooterRule kNoteFooterRule{35, 35, 35, 25};
inline constexpr int kNoteRowHeight = 25;
inline constexpr int kNoteLabelHeight = 17;

// 名称 … 备注 of the rent-out notes, and of the return notes with the fee column's caption given.
const std::vector<RuledColumn>& RentOutNoteColumns();
std::vector<RuledColumn> ReturnNoteColumns(const char* feeCaption);

TQuickRep* NewNoteReport(TComponent* owner, const std::string& name, TQRMargins margins,
                         const std::string& reportTitle);
TQRLabel* NoteTitle(TQuickRep* report, const std::string& name, int top, const std::string& caption);
TQRLabel* NoteText(TQuickRep* report, const std::string& name, int left, int top, int width,
                   const std::string& caption);
TQRSysData* NotePrintTime(TQuickRep* report, const std::string& name, int left, int top);

// The signature lines: 出租方：, 承租方：, 联系电话： and the phone (caller), in that order.
using NoteFooter = std::tuple<TQRLabel*, TQRLabel*, TQRLabel*, TQRLabel*>;
// 出租方： at left, top and 承租方： at tenantLeft beside it; 联系电话： at left, phoneTop, the phone 70 on.
NoteFooter AddNoteFooter(TQuickRep* report, const std::array<const char*, 4>& names, int left, int top,
                         int tenantLeft, int phoneTop);
// At a page's start: the signatures 150 under its last row, the phone line 185.
void PlaceNoteFooter(const NoteFooter& footer, int page, int records);
