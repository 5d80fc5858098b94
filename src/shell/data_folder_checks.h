// What the start says once about the data folder (the current directory) before the windows are made.
#pragma once

// False, after telling the user, when the folder's path is too long for the engine to name its files.
bool FolderPathFits();
// Tells the user when files not the program's hold every name of its private commit file, so that the
// tables a command changes together are no longer saved together.
void WarnIfCommitFilesForeign();
