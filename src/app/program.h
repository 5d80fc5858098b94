// The program as main runs it in the current folder: the heap's settings, the Qt application with its
// backend, then the run itself (RunApplication). The start-up benchmark runs it the same way.
#pragma once

int RunProgram(int argc, char** argv);
