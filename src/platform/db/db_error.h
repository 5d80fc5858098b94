// The data layer's exception: missing or damaged table files, bad filters and statements, wrong states.
#pragma once

#include "platform/sys/exception.h"

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] inline void DatabaseError(const std::string& message) {
    throw EDatabaseError(message);
}
