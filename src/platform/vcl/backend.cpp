// The backend in use.
#include "platform/vcl/backend.h"

#include "platform/vcl/headless_backend.h"

static Backend* current = nullptr;

Backend& GetBackend() {
    // Created on first use and used whenever no backend is set.
    static HeadlessBackend fallback;
    return current ? *current : fallback;
}

void SetBackend(Backend* backend) {
    current = backend;
}
