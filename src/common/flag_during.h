// An int flag (a lock, a guard) set for the length of a scope and given its after-value when the
// scope ends, however it ends.
#pragma once

class FlagDuring {
public:
    FlagDuring(int& flag, int during) : FlagDuring(flag, during, flag) {}
    FlagDuring(int& flag, int during, int after) : flag_(flag), after_(after) { flag_ = during; }
    ~FlagDuring() { flag_ = after_; }
    FlagDuring(const FlagDuring&) = delete;
    FlagDuring& operator=(const FlagDuring&) = delete;

private:
    int& flag_;
    int after_;
};
