// Loading the start-up windows' pictures from the program folder.
#include "shell/program_pictures.h"

#include "platform/sys/files.h"
#include "platform/vcl/vcl.h"

std::string ProgramPicture(const char* file) {
    const std::string path = ProgramFolder() + file;
    return FileExists(path) ? path : "";
}

void LoadProgramPicture(TImage* image, const char* file) {
    const std::string path = ProgramPicture(file);
    if (!path.empty()) image->Picture().LoadFromFile(path);
}
