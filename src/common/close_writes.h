// What a window writes as it closes.
#pragma once

#include <functional>

// Runs the writes of a window's close. With the program folder moved away nothing can be written: that is
// said (once) and the answer is false, so the window closes all the same, its pending change dropped. Any
// other failure propagates and keeps the window open.
bool WriteOnClose(const std::function<void()>& write);
