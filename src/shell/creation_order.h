// The windows of the system, created once at start-up in their fixed order.
#pragma once

class TRowIdPrefetch;

// Creates the splash window, shows it at the screen's centre and paints it, with its timer enabled.
void CreateSplash();
// Creates every other window, one after the other, in start-up order; the first becomes the main window.
// A window's creation may use only the windows created before it.
void CreateWindows();
// Starts reading ahead the rows that windows open as they are made from the files that grow with the
// years: the contracts in use (the movement lines are only counted as they open).
void ReadAheadLargeTables(TRowIdPrefetch& prefetch);
