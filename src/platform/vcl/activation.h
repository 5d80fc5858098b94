// The person coming back to work in the program, from another program or by a click or key in one of its
// windows: the platform reports it, and what waits for it runs once.
#pragma once

#include <functional>

// Runs the action once, the next time the person comes back to the program or clicks or types into it.
void WhenActivatedAgain(std::function<void()> action);
// The platform reports that the person came back to the program, or clicked or typed into it.
void ProgramActivated();
// The application ends: nothing waits any more.
void ForgetWhatWaitsForActivation();
