// The three locks of the edit password gate: while one is 1, every change of its kind asks for the edit
// password, in whichever window it is made. Set by the settings file at start-up, the login and the
// settings window.
#pragma once

#include "platform/vcl/component.h"

class ChangeLocks : public TComponent {
public:
    explicit ChangeLocks(TComponent* owner);
    ~ChangeLocks() override;

    int deleteLock = 0; // deletions
    int editLock = 0;   // changes of existing records, and the commands that only prompt
    int addLock = 0;    // new records
};

// Made by the start-up with the shared line tables, owned by the application; every window reads it.
extern ChangeLocks* Locks;
