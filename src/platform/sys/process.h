// Starting programs and opening documents with the desktop, behind an interface the test harness replaces.
#pragma once

#include <string>
#include <vector>

class ProcessService {
public:
    virtual ~ProcessService() = default;
    // Starts a program with an argument vector (no shell), not waited for; false when it cannot be started.
    // A hidden program gets no terminal input or output.
    virtual bool startProgram(const std::string& path, const std::vector<std::string>& args, bool shown) = 0;
    // Opens a file or URL with the desktop's program for it.
    virtual bool openDocument(const std::string& pathOrUrl) = 0;
};

// The real service: posix_spawn through a short-lived middle process, so no started program is left a zombie.
class SystemProcesses : public ProcessService {
public:
    bool startProgram(const std::string& path, const std::vector<std::string>& args, bool shown) override;
    bool openDocument(const std::string& pathOrUrl) override;
};

ProcessService& Processes();
void SetProcessService(ProcessService* service); // nullptr = the real service again
