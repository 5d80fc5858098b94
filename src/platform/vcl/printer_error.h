// The failure of a print: a printer or print file that cannot be used. Its message tells the user where to
// choose another; the start-up handler knows it by its kind.
#pragma once

#include "platform/sys/exception.h"

class EPrinter : public Exception {
public:
    using Exception::Exception;
};
