// The change locks, one set for the whole run.
#include "contracts/change_locks.h"

ChangeLocks* Locks = nullptr;

ChangeLocks::ChangeLocks(TComponent* owner) : TComponent(owner) {
    Name = "ChangeLocks";
}

ChangeLocks::~ChangeLocks() {
    if (Locks == this) Locks = nullptr;
}
