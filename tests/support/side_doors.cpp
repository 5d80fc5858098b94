// Side doors fail the test, unless a test of the check keeps them.
#include "support/side_doors.h"

#include <gtest/gtest.h>

namespace {
SideDoorReports* keeping = nullptr;

void Report(const TSideDoor& door) {
    if (keeping)
        keeping->Keep(door);
    else
        ADD_FAILURE() << "A line table was written through a side door: " << door.Text();
}

const bool installed = (TDataSet::SetSideDoorReport(Report), true);
} // namespace

SideDoorReports::SideDoorReports() {
    keeping = this;
}

SideDoorReports::~SideDoorReports() {
    keeping = nullptr;
}
