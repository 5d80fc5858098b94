// The writes of a window's close, which a moved program folder does not stop from closing.
#include "common/close_writes.h"

#include "platform/db/db_error.h"
#include "platform/vcl/application.h"

bool WriteOnClose(const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const EDatabaseError& error) {
        if (error.Kind() != DbFailure::FolderMoved) throw;
        Application->HandleException();
        return false;
    }
}
