// Media through Qt Multimedia: opening a sound gives its length and it plays (silently where the machine has
// no sound device); a missing file is a media error.
#include <filesystem>
#include <fstream>

#include "platform/qt/qt_fixture.h"
#include "support/temp_data_dir.h"

namespace {
// A mono 16-bit sound of `ms` milliseconds of silence.
void WriteWave(const std::string& path, int ms) {
    const int rate = 8000, bytes = rate * ms / 1000 * 2;
    auto put = [](std::ofstream& out, unsigned value, int size) {
        for (int i = 0; i < size; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    put(out, 36 + bytes, 4);
    out << "WAVEfmt ";
    put(out, 16, 4), put(out, 1, 2), put(out, 1, 2), put(out, rate, 4), put(out, rate * 2, 4), put(out, 2, 2);
    put(out, 16, 2);
    out << "data";
    put(out, bytes, 4);
    out << std::string(bytes, '\0');
}

class Window : public TForm {
public:
    explicit Window(TComponent* owner) : TForm(owner) {
        MediaPlayer1 = new TMediaPlayer(this);
        MediaPlayer1->SetParent(this);
        MediaPlayer1->SetVisible(false);
    }
    TMediaPlayer* MediaPlayer1;
};

Window* Form1 = nullptr;

class Media : public QtTest {
protected:
    void SetUp() override {
        QtTest::SetUp();
        Application->CreateForm(Form1);
    }
    TempDataDir dir;
};
} // namespace

TEST_F(Media, ASoundOpensWithItsLengthAndPlays) {
    WriteWave(dir.File("5.wav"), 400);
    TMediaPlayer* player = Form1->MediaPlayer1;
    player->SetFileName(dir.File("5.wav"));
    player->Open();
    EXPECT_NEAR(player->Length(), 400, 50);
    player->Play();
    EXPECT_EQ(player->Mode(), mpPlaying);
    player->SetPosition(100);
    EXPECT_NEAR(player->Position(), 100, 30);
    player->Close();
    EXPECT_FALSE(player->IsOpen());
}

TEST_F(Media, AMissingFileIsAMediaError) {
    Form1->MediaPlayer1->SetFileName(dir.File("演示教程1.avi"));
    EXPECT_THROW(Form1->MediaPlayer1->Open(), EMCIDeviceError);
    EXPECT_FALSE(Form1->MediaPlayer1->IsOpen());
}
