// The pictures of the start-up windows: JPEG files in the program folder, drawn when the program is built.
#pragma once

#include <string>

class TImage;

// The picture file of that name in the program folder; empty when it is missing, so the control shows none.
std::string ProgramPicture(const char* file);

inline constexpr const char* kProgramIconPicture = "program_icon.jpg";

// Loads the picture file of that name from the program folder into the image. A missing file leaves the
// image empty rather than stopping the start.
void LoadProgramPicture(TImage* image, const char* file);
