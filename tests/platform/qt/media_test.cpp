// Media through Qt Multimedia: opening a sound gives its length and it plays (silently where the machine has
// no sound device); a missing file is a media error.
#include <QElapsedTimer>
#include <QVideoSink>
#include <QVideoWidget>
#include <filesystem>
#include <fstream>

#include "platform/qt/qt_fixture.h"
#include "support/temp_data_dir.h"

namespace {
// A mono 16-bit sound of `ms` milliseconds of silence.
void WriteWave(const std::string& path, int ms) {
    // The data size is samples times 2 bytes: 400 ms gives 8000 × 400 / 1000 = 3200 samples, so
    // 6400 bytes.
    const int rate = 8000, bytes = rate * ms / 1000 * 2;
    // Writes the low `size` bytes of `value`, least significant first, which is how RIFF files
    // store numbers.
    auto put = [](std::ofstream& out, unsigned value, int size) {
        for (int i = 0; i < size; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts everything after itself. The 4-byte WAVE word, the 24-byte fmt chunk
    // and the 8-byte data chunk header make 36, and the samples are added to that.
    put(out, 36 + bytes, 4);
    out << "WAVEfmt ";
    // These are the fmt chunk fields of the WAV standard: 16 bytes long, PCM format 1, one
    // channel, the sample rate, rate × 2 bytes a second and 2 bytes per sample frame. The next
    // line gives 16 bits per sample.
    put(out, 16, 4), put(out, 1, 2), put(out, 1, 2), put(out, rate, 4), put(out, rate * 2, 4), put(out, 2, 2);
    put(out, 16, 2);
    out << "data";
    put(out, bytes, 4);
    // All-zero samples are silence.
    out << std::string(bytes, '\0');
}

// An uncompressed video of `frames` frames of 32 × 32 pixels, ten a second, each in another colour.
void WriteVideo(const std::string& path, int frames) {
    // Frames are uncompressed 24-bit pixels: 32 × 32 × 3 = 3072 bytes each.
    const int side = 32, frameBytes = side * side * 3;
    std::string movi, index;
    auto put = [](std::string& out, unsigned value, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    for (int f = 0; f < frames; ++f) {
        // The index entry is written before the frame's chunk is appended, so its offset points at
        // that chunk's own header. The 4 counts the movi word that heads the list in front of the
        // chunks.
        put(index, 0x62643030, 4), put(index, 0x10, 4), put(index, 4 + movi.size(), 4),
            put(index, frameBytes, 4);
        movi += "00db";
        put(movi, frameBytes, 4);
        // Every pixel of a frame gets the same three bytes. Those bytes depend on f, so successive
        // frames differ.
        for (int p = 0; p < side * side; ++p)
            movi +=
                {static_cast<char>(f * 25), static_cast<char>(255 - f * 25), static_cast<char>(f % 2 * 200)};
    }
    std::string header;
    header += "avih";
    put(header, 56, 4);
    // The first main-header value is 100000 microseconds per frame, which gives ten frames a
    // second. The frame count and frameBytes appear among the later values.
    for (unsigned value : {100000u, 0u, 0u, 0x10u, unsigned(frames), 0u, 1u, unsigned(frameBytes),
                           unsigned(side), unsigned(side), 0u, 0u, 0u, 0u})
        put(header, value, 4);
    std::string stream = "strl";
    stream += "strh";
    put(stream, 56, 4);
    stream += "vidsDIB ";
    put(stream, 0, 4), put(stream, 0, 2), put(stream, 0, 2), put(stream, 0, 4), put(stream, 1, 4);
    // Scale 1 and rate 10 in the stream header also mean ten frames a second, so 20 frames last
    // the 2000 ms the video test expects.
    put(stream, 10, 4), put(stream, 0, 4), put(stream, frames, 4), put(stream, frameBytes, 4);
    put(stream, 0xFFFFFFFF, 4), put(stream, 0, 4), put(stream, 0, 2), put(stream, 0, 2), put(stream, side, 2);
    put(stream, side, 2);
    stream += "strf";
    put(stream, 40, 4);
    put(stream, 40, 4), put(stream, side, 4), put(stream, side, 4), put(stream, 1, 2), put(stream, 24, 2);
    put(stream, 0, 4), put(stream, frameBytes, 4), put(stream, 0, 4), put(stream, 0, 4), put(stream, 0, 4);
    put(stream, 0, 4);
    header += "LIST";
    put(header, stream.size(), 4);
    header += stream;
    std::string body = "AVI LIST";
    // A list's size includes its type word, hence 4 plus the contents, here for hdrl and below for
    // movi.
    put(body, 4 + header.size(), 4);
    body += "hdrl" + header + "LIST";
    put(body, 4 + movi.size(), 4);
    body += "movi" + movi + "idx1";
    put(body, index.size(), 4);
    body += index;
    std::string file = "RIFF";
    // The RIFF size covers the whole body, which already begins with the AVI word.
    put(file, body.size(), 4);
    std::ofstream(path, std::ios::binary) << file << body;
}

class Window : public TForm {
public:
    explicit Window(TComponent* owner) : TForm(owner) {
        SetBounds(10, 10, 200, 160);
        Panel1 = new TPanel(this);
        Panel1->SetParent(this);
        Panel1->SetBounds(0, 0, 120, 90);
        MediaPlayer1 = new TMediaPlayer(this);
        MediaPlayer1->SetParent(this);
        // The player control itself stays hidden; video appears in whatever control SetDisplay
        // names.
        MediaPlayer1->SetVisible(false);
    }
    TPanel* Panel1;
    TMediaPlayer* MediaPlayer1;
};

// CreateForm in SetUp points this at the form made for each test.
Window* Form1 = nullptr;

class Media : public QtTest {
protected:
    void SetUp() override {
        // The base SetUp creates the QApplication, the backend and Application, which CreateForm
        // needs, so it must run first.
        QtTest::SetUp();
        Application->CreateForm(Form1);
    }
    // A fresh temporary folder for each test's sound and video files.
    TempDataDir dir;
};
} // namespace

TEST_F(Media, ASoundOpensWithItsLengthAndPlays) {
    WriteWave(dir.File("5.wav"), 400);
    TMediaPlayer* player = Form1->MediaPlayer1;
    player->SetFileName(dir.File("5.wav"));
    player->Open();
    // Length comes back in milliseconds: 6400 bytes at 16000 bytes a second make 400 ms.
    EXPECT_NEAR(player->Length(), 400, 50);
    player->Play();
    EXPECT_EQ(player->Mode(), mpPlaying);
    player->SetPosition(100);
    EXPECT_NEAR(player->Position(), 100, 30);
    player->Close();
    EXPECT_FALSE(player->IsOpen());
}

TEST_F(Media, AMissingFileIsAMediaError) {
    // Nothing writes this file, so Open must fail and leave the player closed.
    Form1->MediaPlayer1->SetFileName(dir.File("演示教程1.avi"));
    EXPECT_THROW(Form1->MediaPlayer1->Open(), EMCIDeviceError);
    EXPECT_FALSE(Form1->MediaPlayer1->IsOpen());
}

// The video shows in the display control: its frames reach the output there and the position moves on.
TEST_F(Media, AVideoPlaysInItsDisplay) {
    WriteVideo(dir.File("演示.avi"), 20);
    Form1->Show();
    // The form is shown and its widgets made before the player can put its output into the panel.
    Pump();
    TMediaPlayer* player = Form1->MediaPlayer1;
    player->SetDisplay(Form1->Panel1);
    player->SetFileName(dir.File("演示.avi"));
    player->Open();
    EXPECT_NEAR(player->Length(), 2000, 150);
    // Opening with a display set places a video widget inside the panel's widget.
    auto* video = WidgetOf(Form1->Panel1)->findChild<QVideoWidget*>();
    ASSERT_NE(video, nullptr);
    int frames = 0;
    // Counts each frame delivered to the widget's sink. With the widget as context, the connection
    // ends when the widget does.
    QObject::connect(video->videoSink(), &QVideoSink::videoFrameChanged, video, [&] { ++frames; });
    player->Play();
    EXPECT_TRUE(video->isVisible());
    QElapsedTimer waited;
    waited.start();
    // Events are handled in 20 ms slices, which lets the counter run. The wait ends once three
    // frames and 200 ms of play are seen, or after five seconds.
    while ((frames < 3 || player->Position() < 200) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(frames, 3);
    EXPECT_GE(player->Position(), 200);
    player->Close();
}
