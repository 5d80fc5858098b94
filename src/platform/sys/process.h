// Starting programs and opening documents with the desktop, behind an interface the test harness replaces.
#pragma once

#include <optional>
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
    // Starts a program hidden, in the current directory, and returns the number by which its end is asked
    // for; 0 when it cannot be started. Its standard output goes to the file `output` (made 0600) when given.
    virtual int startWatched(const std::string& path, const std::vector<std::string>& args,
                             const std::string& output = "") = 0;
    // The exit status of a watched program once it has ended (-1 when a signal ended it), without waiting;
    // nullopt while it runs. An ended program is forgotten once its status has been given.
    virtual std::optional<int> exitStatus(int program) = 0;
};

// The real service: posix_spawn through a short-lived middle process, so no started program is left a zombie.
class SystemProcesses : public ProcessService {
public:
    bool startProgram(const std::string& path, const std::vector<std::string>& args, bool shown) override;
    bool openDocument(const std::string& pathOrUrl) override;
    int startWatched(const std::string& path, const std::vector<std::string>& args,
                     const std::string& output = "") override;
    std::optional<int> exitStatus(int program) override;
};

ProcessService& Processes();
void SetProcessService(ProcessService* service); // nullptr = the real service again
