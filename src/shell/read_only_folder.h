// A data folder that cannot be written: the program still opens for viewing, and the commands that
// replace table files are refused before they start.
#pragma once

// Tells the user and answers true when the data folder (the current directory) cannot be written.
bool WarnIfFolderReadOnly();
