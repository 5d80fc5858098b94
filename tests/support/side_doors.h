// Side doors in the tests: a write to a line table's row that its owner did not open, during line
// entry, fails the test that made it (the data set refuses it as well). Linked into every test program,
// so the check is on in the whole suite.
#pragma once

#include <vector>

#include "platform/db/dataset.h"

// While one lives, the side doors are kept here instead of failing the test: for tests of the check.
class SideDoorReports {
public:
    SideDoorReports();
    ~SideDoorReports();
    SideDoorReports(const SideDoorReports&) = delete;
    SideDoorReports& operator=(const SideDoorReports&) = delete;
    const std::vector<TSideDoor>& Reports() const { return reports_; }
    void Keep(const TSideDoor& door) { reports_.push_back(door); } // what the report hook does

private:
    std::vector<TSideDoor> reports_;
};
