// Speaking the digits typed into a document grid: each digit plays its sound file from the program's
// com folder; a new digit cuts the last sound short.
#pragma once

#include <string>

class TMediaPlayer;

// Plays the sound of the digit `key` (programFolder ends with a separator). Any other character
// empties the player's file name and plays nothing. A player error propagates.
void readAloudDigit(char32_t key, TMediaPlayer* player, const std::string& programFolder);
