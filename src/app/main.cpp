// Entry point: the program's own folder, then the program's run.
#include "app/program.h"
#include "platform/sys/files.h"

int main(int argc, char** argv) {
    // Tables and the settings file are opened by bare name in the program's own folder, wherever it was
    // started from.
    SetCurrentDir(ProgramFolder());
    return RunProgram(argc, argv);
}
