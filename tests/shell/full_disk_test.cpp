// A full disk under a backup, a restore and clean data: each refusal names the reason, no template is
// blamed, and the books and the archive stay byte for byte as they were. The program folder is a small
// file system of its own, filled up, with the real archiver.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <random>

#include "data/column_sizes.h"
#include "shell/backup_fixture.h"
#include "shell/settings_window.h"

namespace {

constexpr const char* kFiller = "filler.bin";

// Bytes that do not pack smaller: the archive cannot fit into the room left.
std::string Incompressible(size_t size) {
    std::mt19937 random(59);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

} // namespace

class FullDiskTest : public BackupRoundTripTest {
protected:
    void FolderMade() override {
        mounted_ = mount("tmpfs", Folder().c_str(), "tmpfs", 0, "size=16m,mode=0700") == 0;
    }
    void PrepareFolder() override {
        BackupRoundTripTest::PrepareFolder();
        WriteFile("附件.db", Incompressible(512 * 1024)); // a file of the user's that every backup packs
        fs::remove(Folder() / "org/tavo1.dt");
        WriteFile("org/tavo1.dt", Incompressible(512 * 1024));
    }
    void SetUp() override {
        BackupRoundTripTest::SetUp();
        if (!mounted_) GTEST_SKIP() << "no small file system can be mounted here (it needs root)";
    }
    void TearDown() override {
        const fs::path folder = Folder();
        BackupRoundTripTest::TearDown(); // empties the file system
        if (!mounted_) return;
        umount2(folder.c_str(), MNT_DETACH);
        rmdir(folder.c_str());
    }

    // Fills the file system up, then gives `bytes` back.
    void LeaveFree(off_t bytes) {
        const int fd = open((Folder() / kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'z');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        ASSERT_EQ(errno, ENOSPC);
        ASSERT_EQ(ftruncate(fd, lseek(fd, 0, SEEK_END) - bytes), 0);
        close(fd);
    }

    // The books: every file of the folder but the settings file (确定 writes the path there) and the filler.
    std::map<std::string, size_t> Books() const {
        std::map<std::string, size_t> files = Snapshot(Folder());
        files.erase(kSettingsFile);
        files.erase(kFiller);
        return files;
    }

    // The box the command ends with, once its archiver runs are over.
    std::string Outcome(const std::function<void()>& command) {
        const size_t boxes = Boxes().size();
        command();
        AwaitRun([&] { return Boxes().size() > boxes; });
        return Boxes().empty() ? "" : LastBox().text;
    }

    bool mounted_ = false;
};

TEST_F(FullDiskTest, EveryCommandSaysTheDiskIsFull) {
    ASSERT_EQ(Outcome([&] { Run(true, Archive()); }), "    数据备份成功！    ");
    const std::string archive = Read(Archive());
    LeaveFree(8192); // room for the settings file, not for an archive, its unpacked files or a template
    const auto books = Books();

    EXPECT_EQ(Outcome([&] { Run(true, Archive()); }), "数据备份失败！磁盘空间不足，原有备份没有改动。");
    EXPECT_EQ(Read(Archive()), archive);
    EXPECT_FALSE(fs::exists(Data("备份/tavo_1.de")));

    EXPECT_EQ(Outcome([&] { Run(false, Archive()); }), "数据恢复失败！磁盘空间不足，原有数据没有改动。");
    EXPECT_EQ(Books(), books);

    Clean("Ab1");
    EXPECT_EQ(LastBox().text, "数据清理失败！磁盘空间不足，原有数据没有改动。");
    EXPECT_EQ(Books(), books);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(CurrentContract(), "HT-001");
}

// Payments saved in one batch whose commit needs more room than is left (the journal fits, the grown file
// does not), at 16 and 64 KB free: the commit fails naming the reason and the file in Chinese, and the books
// stay byte for byte as they were. Clean data with 16 KB free says its reason too.
TEST_F(FullDiskTest, ACommitAndCleanDataWithLittleRoomSayWhy) {
    for (const off_t free : {off_t{16 * 1024}, off_t{64 * 1024}}) {
        SCOPED_TRACE(free);
        LeaveFree(free);
        const auto books = Books();
        TTable payments;
        payments.SetTableName("taget.db");
        payments.Open();
        try {
            {
                TWriteBatch batch(payments.Database());
                for (int i = 0; i < 1500; ++i) { // about 120 KB more file
                    payments.Append();
                    payments.FieldByName("M3")->SetAsFloat(i);
                    payments.FieldByName("M6")->SetAsString(std::string(kRemarkSize, 'r'));
                    payments.FieldByName("M7")->SetAsString("HT-001");
                    payments.Post();
                }
            }
            ADD_FAILURE() << "the payments were saved";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(std::string(error.what()), "磁盘已满，“taget.db”的修改没有保存，请腾出磁盘空间后重新操作！");
        }
        EXPECT_EQ(Books(), books);
        fs::remove(Folder() / kFiller);
    }
    LeaveFree(16 * 1024);
    const auto books = Books();
    Clean("Ab1");
    EXPECT_EQ(LastBox().text, "数据清理失败！磁盘空间不足，原有数据没有改动。");
    EXPECT_EQ(Books(), books);
}
