// The person coming back to the program from another one: the platform reports it, and what waits for it
// runs once.
#pragma once

#include <functional>

// Runs the action once, the next time the person comes back to the program.
void WhenActivatedAgain(std::function<void()> action);
// The platform reports that the person came back to the program.
void ProgramActivated();
// The application ends: nothing waits any more.
void ForgetWhatWaitsForActivation();
