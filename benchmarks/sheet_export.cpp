// The HTML sheet of a long document: 5,000 movement lines written through htmlSheetExport with the
// document windows' ten columns, each cell read from the table as the export reads it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/html_sheet_export.h"
#include "data/ship_tables.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/sys/files.h"
#include "platform/vcl/application.h"
#include "platform/vcl/headless_backend.h"

namespace {
constexpr int kLines = 5000;

// Appends the lines to tavo21.DB in the current folder, all in one write batch; it must run after
// SetCurrentDir, because both the database ("." here) and the table are found through the current
// folder.
void FillLines() {
    TWriteBatch batch(TDatabase::ForDirectory("."));
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    for (int i = 0; i < kLines; ++i) {
        lines.Append();
        lines.FieldByName("M1")->SetAsString("G" + std::to_string(i % 40));
        lines.FieldByName("M2")->SetAsString(i % 2 ? "钢管" : "扣件");
        lines.FieldByName("M3")->SetAsString("φ48×3.5");
        lines.FieldByName("M4")->SetAsString("米");
        // Keeping i % 9 below 9 keeps the day a single digit, so the text stays a valid date: i =
        // 10 gives "2024-05-02".
        lines.FieldByName("M8")->SetAsString("2024-05-0" + std::to_string(1 + i % 9));
        lines.FieldByName("M16")->SetAsFloat(i % 30);
        lines.FieldByName("M17")->SetAsFloat(i % 30 * 6);
        lines.FieldByName("M6")->SetAsFloat(0.015);
        lines.FieldByName("M19")->SetAsString(i % 50 ? "" : "运费|12.5米");
        lines.Post();
    }
}

void SheetOfALongDocument(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tavo-bench-sheet-" + std::to_string(getpid()));
    const fs::path previous = fs::current_path();
    fs::create_directories(folder);
    MakeShippedTables(folder.string());
    // The tables are later named without a folder, so they resolve here.
    SetCurrentDir(folder.string());
    HeadlessBackend backend;
    SetBackend(&backend);
    // The application is made only after the backend is set, and it is deleted before the backend
    // is cleared.
    new TApplication;
    FillLines();
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    HtmlSheetLayout layout;
    // The 10 matches the ten columns pushed below, and the footer rows use the same count.
    layout.headingRows = {SheetTitleRow(10, " height=35", "华建租赁出库单")};
    using enum SheetContent;
    for (const auto& [heading, content] : {std::pair{"名称", Texts},
                                           {"规格", Texts},
                                           {"出库日期", Texts},
                                           {"件数", Numbers},
                                           {"数量", Numbers},
                                           {"单位", Texts},
                                           {"日租金", Numbers},
                                           {"丢损单价", Numbers},
                                           {"其它应收", Numbers},
                                           {"备注", Texts}})
        layout.columns.push_back({heading, 60, SheetAlign::ByNumber, content});
    layout.footerRows = SignatureAndPhoneRows(10, "0531-1234");
    // These fields must be in the same order as the headings above, because the callback returns
    // one text per column.
    const char* const fields[] = {"M2", "M3", "M8", "M16", "M17", "M4", "M6", "M9", "M13", "M19"};
    for (auto _ : state) {
        fs::remove(folder / "R001.xls");
        // The headless backend answers the export's file dialog with this path, so no user is
        // needed.
        backend.AnswerFileDialog((folder / "R001.xls").string());
        htmlSheetExport(layout, lines, [&](TDataSet& rows) {
            std::vector<std::string> texts;
            for (const char* field : fields)
                texts.push_back(rows.FieldByName(field)->AsString());
            return texts;
        });
    }
    // Teardown runs in reverse order of setup.
    lines.Close();
    delete Application;
    SetBackend(nullptr);
    SetCurrentDir(previous.string());
    fs::remove_all(folder);
}
BENCHMARK(SheetOfALongDocument)->Unit(benchmark::kMillisecond);

} // namespace
