// The application fixture: shipped tables, then the start-up sequence of the windows.
#include "support/app_fixture.h"

#include "data/ship_tables.h"
#include "data/table_file_check.h"
#include "shell/creation_order.h"
#include "shell/main_window.h"

void AppTest::SetUp() {
    HeadlessTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterWorkTables();
    MakeShippedTables(Folder().string());
    PrepareFolder();
    Application->Title = kApplicationTitle;
    if (!CreatesWindows()) return;
    CreateSplash();
    CreateWindows();
}
