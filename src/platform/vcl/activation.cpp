// What waits for the person to come back to the program.
#include "platform/vcl/activation.h"

#include <utility>
#include <vector>

namespace {
std::vector<std::function<void()>>& Waiting() {
    static std::vector<std::function<void()>> actions;
    return actions;
}
} // namespace

void WhenActivatedAgain(std::function<void()> action) {
    Waiting().push_back(std::move(action));
}

void ProgramActivated() {
    // Taken first: an action may wait for the next time again.
    const std::vector<std::function<void()>> actions = std::exchange(Waiting(), {});
    for (const auto& action : actions)
        action();
}

void ForgetWhatWaitsForActivation() {
    Waiting().clear();
}
