// Loading the start-up windows' pictures from the program folder.
#include "shell/program_pictures.h"

#include "platform/sys/files.h"
#include "platform/vcl/vcl.h"

void LoadProgramPicture(TImage* image, const char* file) {
    const std::string path = ProgramFolder() + file;
    if (FileExists(path)) image->Picture().LoadFromFile(path);
}
