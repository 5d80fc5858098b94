// Kill points: every step that changes the disk (an SQLite write, truncation, sync or delete through the
// default file system layer, and each write, sync, rename and delete of the program's own file helpers) is
// counted; armed with k, the process kills itself with SIGKILL right before its k-th step.
#pragma once

// Makes the counting layer SQLite's default (connections opened afterwards go through it; SQLite's disk
// syncs are counted but skipped) and hooks the program's file steps. `killAt` 0 only counts.
void ArmKillPoints(long killAt);
// The steps counted since ArmKillPoints.
long KillPointsPassed();
