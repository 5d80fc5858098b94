// The program's run: one instance only, the splash, every window in start-up order, the message loop,
// and the last handler that reports a failure escaping them in words the user can act on.
#pragma once

#include <exception>
#include <string>

// How the last handler reads a failure: by its kind.
struct StartupFailure {
    enum Kind { DamagedTable, Printer, Other };
    Kind kind = Other;
    std::string table; // the damaged table file as the user is told it
};
StartupFailure ClassifyFailure(const std::exception& error);

// Shows the failure; for a damaged table, starts the repair tool from the program folder afterwards.
void ReportStartupFailure(const std::exception& error);

// The whole run on the installed backend. Always returns 0, the program's exit code.
int RunApplication(int argc, char** argv);
