// Read-aloud of typed digits.
#include "common/read_aloud.h"

#include "platform/vcl/media.h"

void readAloudDigit(char32_t key, TMediaPlayer* player, const std::string& programFolder) {
    if (key < U'0' || key > U'9') {
        player->SetFileName("");
        return;
    }
    // The cast is exact because key is a digit: '7' plays programFolder + "com/7.wav".
    player->SetFileName(programFolder + "com/" + static_cast<char>(key) + ".wav");
    player->Open();
    player->Play();
}
