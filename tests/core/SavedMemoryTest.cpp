#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/CoreProfile.h"
#include "core/SavedMemory.h"
#include "core/SavedMemoryFile.h"
#include "core/SavedMemoryKey.h"
#include "core/UserFolders.h"

namespace {

namespace fs = std::filesystem;

class FixedProfile final : public CoreProfile {
  public:
    explicit FixedProfile(std::string passPhrase) : passPhrase_(std::move(passPhrase)) {}
    std::string SavedMemoryPassPhrase() const override { return passPhrase_; }
    void WriteLastError(uint32_t value) override { lastError = value; }
    uint32_t lastError = 0;

  private:
    std::string passPhrase_;
};

CalculatorRam PatternRam(uint8_t seed) {
    CalculatorRam ram;
    for (size_t i = 0; i < ram.size(); ++i) ram[i] = static_cast<uint8_t>(i * 7 + seed + (i >> 8));
    return ram;
}

std::vector<uint8_t> EncryptedFileBytes(const std::vector<uint8_t>& record, CoreProfile& profile) {
    std::vector<uint8_t> block = SavedMemory::MakeStoredBlock(record);
    const auto key = DeriveSavedMemoryKey(profile);
    EXPECT_TRUE(key.has_value());
    Rc4Crypt(*key, block);
    return block;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
  public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr, old ? old : ""});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->wasSet)
                ::setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                ::unsetenv(it->name.c_str());
        }
    }

  private:
    struct Saved {
        std::string name;
        bool wasSet;
        std::string value;
    };
    std::vector<Saved> saved_;
};

// Runs what in a child process and gives its exit code, or -1 when it has not ended within ten
// seconds (it is then killed): a read that blocks must fail the test, not hang it.
int ExitCodeInChild(const std::function<int()>& what) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(what());
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// A private scratch directory, removed afterwards.
class SavedMemoryFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/u8core-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    DefaultCoreProfile profile;
};

TEST(SavedMemoryName, FileNameFollowsTheLowBytesOfModelAndAppName) {
    struct Case {
        const char* appName;
        const char* expected;
    } cases[] = {
        {"Emu", "6b762d34302f313730545220512f51204754456d75.tmp"},
        // U+0105: low byte 0x05 is written with one digit.
        {"a\u0105b",
         "6b762d34302f313730545220512f51204754615"
         "62.tmp"},
        // U+0100: low byte 0 ends the name there.
        {"a\u0100b", "6b762d34302f313730545220512f5120475461.tmp"},
        {"", "6b762d34302f313730545220512f51204754.tmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(SavedMemoryFile::MakeFileName(c.appName), c.expected) << c.appName;
}

TEST(SavedMemoryName, EarlierPlaceIsTheTemporaryDirectoryWithoutTrailingSlash) {
    ScopedEnvironment env;
    env.Set("TMPDIR", "/var/tmp///");
    EXPECT_EQ(SavedMemoryFile::LegacyPath("Emu"), "/var/tmp/6b762d34302f313730545220512f51204754456d75.tmp");
    env.Set("TMPDIR", "");
    EXPECT_EQ(SavedMemoryFile::TempDirectory(), "/tmp");
}

// The file survives a reboot and is the user's alone: the state folder, never the shared /tmp.
TEST(SavedMemoryName, FileLivesInTheUsersStateFolderUnderTheApplication) {
    struct Case {
        const char* stateHome;  // nullptr: unset
        const char* home;
        const char* expectedFolder;
    } cases[] = {
        {"/srv/state", "/home/u", "/srv/state/VORNE/ZORAQ/TAVROLIN/Emu/"},
        {"/srv/state/", "/home/u", "/srv/state/VORNE/ZORAQ/TAVROLIN/Emu/"},
        {nullptr, "/home/u", "/home/u/.local/state/VORNE/ZORAQ/TAVROLIN/Emu/"},
        {"", "/home/u/", "/home/u/.local/state/VORNE/ZORAQ/TAVROLIN/Emu/"},
        // Only an absolute path counts as a state folder.
        {"relative/state", "/home/u", "/home/u/.local/state/VORNE/ZORAQ/TAVROLIN/Emu/"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment env;
        env.Set("XDG_STATE_HOME", c.stateHome);
        env.Set("HOME", c.home);
        env.Set("TMPDIR", "/tmp");
        EXPECT_EQ(SavedMemoryFile::DefaultPath("Emu"),
                  std::string(c.expectedFolder) + "6b762d34302f313730545220512f51204754456d75.tmp")
            << (c.stateHome ? c.stateHome : "(unset)");
    }
    // Without HOME the password database names the home folder.
    ScopedEnvironment env;
    env.Set("XDG_STATE_HOME", nullptr);
    env.Set("HOME", nullptr);
    EXPECT_EQ(UserStateFolder().rfind('/', 0), 0u);
    EXPECT_NE(UserStateFolder().find("/.local/state/VORNE/ZORAQ/TAVROLIN"), std::string::npos);
}

TEST(SavedMemoryRecord, LayoutForAppNameEmu) {
    const CalculatorRam ram = PatternRam(3);
    const std::vector<uint8_t> record = SavedMemory::BuildRecord(ram, "Emu");
    ASSERT_EQ(record.size(), 8241u);
    EXPECT_EQ(SavedMemory::RecordSize("Emu"), 8241u);
    EXPECT_TRUE(std::equal(ram.begin(), ram.end(), record.begin()));
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 8192, record.begin() + 8196),
              (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00}));
    // "kv" in UTF-16LE, and the single zero byte after the 18 units of the model name.
    EXPECT_EQ(record[8196], 'k');
    EXPECT_EQ(record[8197], 0);
    EXPECT_EQ(record[8198], 'v');
    EXPECT_EQ(record[8196 + 36], 0);
    // The application name starts at the odd offset 8233.
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 8233, record.end()),
              (std::vector<uint8_t>{'E', 0, 'm', 0, 'u', 0, 0, 0}));
    EXPECT_EQ(SavedMemory::MakeStoredBlock(record).size(), 8257u);
}

TEST(SavedMemoryRecord, Checksum16IsTheNegatedByteSum) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t expected;
    } cases[] = {
        {{'a', 'b', 'c'}, 0xFEDA},
        {{}, 0},
        {std::vector<uint8_t>(512, 0x80), 0},  // sum 0x10000
        {{0x01}, 0xFFFF},
        {{0xFF, 0xFF}, 0xFE02},
    };
    for (const auto& c : cases) EXPECT_EQ(SavedMemory::Checksum16(c.bytes), c.expected);
}

TEST(SavedMemoryRecord, TailHoldsChecksumHighAndLowBytesBetweenZeros) {
    const std::vector<uint8_t> record{'a', 'b', 'c'};
    const std::vector<uint8_t> block = SavedMemory::MakeStoredBlock(record);
    const std::vector<uint8_t> expected{'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0, 0xDA, 0};
    EXPECT_EQ(block, expected);
}

TEST(SavedMemoryKey, KeyIsTheFirst16BytesOfSha1OfThePassPhrase) {
    struct Case {
        std::string passPhrase;
        SavedMemoryKey expected;
    } cases[] = {
        {"kvQDsRAM",
         {0x9a, 0x26, 0x24, 0xb2, 0x5b, 0xd0, 0x5a, 0x33, 0x17, 0x5b, 0xef, 0x21, 0xc2, 0x79, 0xdd, 0x9a}},
        // Only 8 bytes count.
        {"ABCDEFGHIJ",
         {0xc1, 0x5e, 0xb4, 0xb5, 0x5b, 0xd0, 0x00, 0xf4, 0xa8, 0x76, 0xc1, 0xd7, 0x15, 0xbe, 0xe4, 0x2e}},
    };
    for (const auto& c : cases) {
        FixedProfile profile(c.passPhrase);
        EXPECT_EQ(DeriveSavedMemoryKey(profile), c.expected) << c.passPhrase;
        EXPECT_EQ(profile.lastError, 0u);
    }
}

TEST(SavedMemoryKey, Rc4MatchesTheReferenceKeystreamAndIsItsOwnInverse) {
    SavedMemoryKey key;
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> bytes(16, 0);
    Rc4Crypt(key, bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x9a, 0xc7, 0xcc, 0x9a, 0x60, 0x9d, 0x1e, 0xf7, 0xb2, 0x93, 0x28,
                                           0x99, 0xcd, 0xe4, 0x1b, 0x97}));
    Rc4Crypt(key, bytes);
    EXPECT_EQ(bytes, std::vector<uint8_t>(16, 0));
}

// Every single changed byte is caught, except the two tail bytes that are never looked at.
TEST(SavedMemoryLoad, AnyChangedByteButTheTwoPaddingBytesIsRejected) {
    DefaultCoreProfile profile;
    const std::vector<uint8_t> file =
        EncryptedFileBytes(SavedMemory::BuildRecord(PatternRam(9), "Emu"), profile);
    const size_t size = file.size();
    SavedMemory memory;
    ASSERT_TRUE(memory.Load(file, profile));
    for (size_t pos = 0; pos < size; ++pos) {
        std::vector<uint8_t> changed = file;
        changed[pos] ^= 0x5A;
        const bool padding = pos == size - 3 || pos == size - 1;
        ASSERT_EQ(memory.Load(changed, profile), padding) << "byte " << pos;
    }
}

TEST(SavedMemoryLoad, RecordsForOtherNamesOrVersionsAreNotRestored) {
    DefaultCoreProfile profile;
    const std::vector<uint8_t> good = SavedMemory::BuildRecord(PatternRam(1), "Emu");
    struct Case {
        const char* what;
        size_t offset;  // byte of the record to change before sealing, or SIZE_MAX for none
        const char* appName;
    } cases[] = {
        {"other application name", SIZE_MAX, "Emu2"},
        {"other application name, same length", SIZE_MAX, "Emv"},
        {"other model name", 8196 + 4, "Emu"},
        {"model name terminator", 8196 + 36, "Emu"},
        {"other format version", 8193, "Emu"},
        {"application name terminator", 8239, "Emu"},
    };
    CalculatorRam untouched;
    untouched.fill(0xEE);
    for (const auto& c : cases) {
        std::vector<uint8_t> record = good;
        if (c.offset != SIZE_MAX) record[c.offset] ^= 0x01;
        SavedMemory memory;
        ASSERT_TRUE(memory.Load(EncryptedFileBytes(record, profile), profile)) << c.what;
        CalculatorRam out = untouched;
        EXPECT_FALSE(memory.ExtractRam(c.appName, out)) << c.what;
        EXPECT_EQ(out, untouched) << c.what;
    }
}

TEST(SavedMemoryLoad, ShortAndTruncatedBlocksAreRejected) {
    DefaultCoreProfile profile;
    const std::vector<uint8_t> file =
        EncryptedFileBytes(SavedMemory::BuildRecord(PatternRam(2), "Emu"), profile);
    // A checksum-valid block that is shorter than the record for the current names.
    const std::vector<uint8_t> tailOnly = EncryptedFileBytes({}, profile);
    const std::vector<uint8_t> shortRecord = EncryptedFileBytes(std::vector<uint8_t>(8240, 0), profile);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool passesChecksum;
    } cases[] = {
        {"empty", {}, false},
        {"15 bytes", std::vector<uint8_t>(file.begin(), file.begin() + 15), false},
        {"last byte cut off", std::vector<uint8_t>(file.begin(), file.end() - 1), false},
        {"16-byte tail only", tailOnly, true},
        {"one byte short of the record", shortRecord, true},
    };
    for (const auto& c : cases) {
        SavedMemory memory;
        EXPECT_EQ(memory.Load(c.bytes, profile), c.passesChecksum) << c.what;
        CalculatorRam out{};
        EXPECT_FALSE(memory.ExtractRam("Emu", out)) << c.what;
        EXPECT_EQ(out, CalculatorRam{}) << c.what;
    }
}

TEST_F(SavedMemoryFileTest, SaveThenLoadRestoresEveryByteIntoAPrivateFile) {
    const fs::path path = dir / SavedMemoryFile::MakeFileName("Emu");
    const CalculatorRam ram = PatternRam(42);
    ASSERT_TRUE(SaveEncryptedMemory(path, ram, "Emu", profile));
    EXPECT_EQ(fs::file_size(path), 8257u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The file is encrypted: the RAM pattern does not stand in it.
    const std::vector<uint8_t> bytes = ReadFile(path);
    EXPECT_FALSE(std::equal(ram.begin(), ram.begin() + 64, bytes.begin()));

    CalculatorRam out{};
    ASSERT_TRUE(LoadEncryptedMemory(path, "Emu", profile, out));
    EXPECT_EQ(out, ram);
    // Only this file is left in the directory: no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SavedMemoryFileTest, OtherPassPhraseOrMissingFileLeavesTheRamUntouched) {
    const fs::path path = dir / "saved.tmp";
    ASSERT_TRUE(SaveEncryptedMemory(path, PatternRam(5), "Emu", profile));
    FixedProfile other("12345678");
    CalculatorRam out{};
    EXPECT_FALSE(LoadEncryptedMemory(path, "Emu", other, out));
    EXPECT_FALSE(LoadEncryptedMemory(dir / "missing.tmp", "Emu", profile, out));
    EXPECT_FALSE(LoadEncryptedMemory(dir, "Emu", profile, out));  // a directory, not a file
    EXPECT_EQ(out, CalculatorRam{});
}

TEST_F(SavedMemoryFileTest, FailedWriteKeepsThePreviousFile) {
    const fs::path path = dir / "saved.tmp";
    ASSERT_TRUE(SaveEncryptedMemory(path, PatternRam(7), "Emu", profile));
    const std::vector<uint8_t> before = ReadFile(path);

    // A file-size limit below the file's size makes the write fail as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = SaveEncryptedMemory(path, PatternRam(8), "Emu", profile);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_FALSE(SaveEncryptedMemory(dir / "no-such-dir" / "saved.tmp", PatternRam(8), "Emu", profile));
}

TEST_F(SavedMemoryFileTest, FileOfAnotherUserIsNotRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
    const fs::path path = dir / "saved.tmp";
    ASSERT_TRUE(SaveEncryptedMemory(path, PatternRam(5), "Emu", profile));
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    CalculatorRam out{};
    EXPECT_FALSE(LoadEncryptedMemory(path, "Emu", profile, out));
    EXPECT_EQ(out, CalculatorRam{});
}

TEST_F(SavedMemoryFileTest, NothingButTheUsersOwnRegularFileIsOpenedAndNothingBlocks) {
    const fs::path good = dir / "good.tmp";
    ASSERT_TRUE(SaveEncryptedMemory(good, PatternRam(4), "Emu", profile));
    const fs::path fifo = dir / "fifo.tmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path link = dir / "link.tmp";
    fs::create_symlink(good, link);
    for (const fs::path& path : {fifo, link}) {
        // Opening a FIFO for reading would wait for a writer for ever.
        const int code = ExitCodeInChild([&] {
            CalculatorRam out{};
            return LoadEncryptedMemory(path, "Emu", profile, out) ? 1 : 0;
        });
        EXPECT_EQ(code, 0) << path << (code == -1 ? ": the load blocked" : "");
        EXPECT_FALSE(fs::exists(path.string() + SavedMemoryFile::kRejectedSuffix)) << "not ours: no copy";
    }
    CalculatorRam out{};
    EXPECT_TRUE(LoadEncryptedMemory(good, "Emu", profile, out));
}

// A file that is read but not restored is overwritten at exit with fresh memory: one copy of it
// stays beside it, and the next rejected file replaces that copy.
TEST_F(SavedMemoryFileTest, RejectedFileIsKeptBesideItOnce) {
    const fs::path path = dir / SavedMemoryFile::MakeFileName("Emu");
    const fs::path kept = path.string() + SavedMemoryFile::kRejectedSuffix;
    ASSERT_TRUE(SaveEncryptedMemory(path, PatternRam(6), "Emu", profile));
    std::vector<uint8_t> damaged = ReadFile(path);
    damaged[100] ^= 0x01;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* appName;
    } cases[] = {
        {"one flipped byte", damaged, "Emu"},
        {"another application's record", ReadFile(path), "Emv"},
    };
    for (const auto& c : cases) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.bytes.data()),
                      static_cast<std::streamsize>(c.bytes.size()));
        }
        CalculatorRam out{};
        EXPECT_FALSE(LoadEncryptedMemory(path, c.appName, profile, out)) << c.what;
        EXPECT_EQ(ReadFile(kept), c.bytes) << c.what;
        EXPECT_EQ(ModeOf(kept), 0600u) << c.what;
        // The next save replaces the file but not the copy.
        ASSERT_TRUE(SaveEncryptedMemory(path, CalculatorRam{}, c.appName, profile));
        EXPECT_EQ(ReadFile(kept), c.bytes) << c.what;
    }
    // An accepted file and a missing one leave the copy alone.
    CalculatorRam out{};
    EXPECT_TRUE(LoadEncryptedMemory(path, "Emv", profile, out));
    EXPECT_FALSE(LoadEncryptedMemory(dir / "missing.tmp", "Emu", profile, out));
    EXPECT_EQ(ReadFile(kept), cases[1].bytes);
    EXPECT_FALSE(fs::exists(dir / "missing.tmp.rejected"));
}

TEST_F(SavedMemoryFileTest, SaveRemovesTheTemporaryFilesOfAnInterruptedSave) {
    const fs::path path = dir / "saved.tmp";
    struct Entry {
        const char* name;
        bool leftover;
    } entries[] = {
        {"saved.tmp.Ab3xYz", true},    {"saved.tmp.000000", true},
        {"saved.tmp.Ab3xY", false},  // not what a save leaves
        {"saved.tmp.Ab3xYzz", false},  {"saved.tmp.Ab-xYz", false},
        {"saved.tmp.rejected", false}, {"other.tmp.Ab3xYz", false},
    };
    for (const auto& e : entries) std::ofstream(dir / e.name) << "partial";
    // A folder of that pattern is not a file the save left.
    fs::create_directory(dir / "saved.tmp.Folder");
    ASSERT_TRUE(SaveEncryptedMemory(path, PatternRam(3), "Emu", profile));
    for (const auto& e : entries) EXPECT_EQ(fs::exists(dir / e.name), !e.leftover) << e.name;
    EXPECT_TRUE(fs::is_directory(dir / "saved.tmp.Folder"));
    CalculatorRam out{};
    EXPECT_TRUE(LoadEncryptedMemory(path, "Emu", profile, out));
}

// Earlier versions kept the file in the temporary directory: it is moved to the state folder
// once, when that holds no file yet.
TEST_F(SavedMemoryFileTest, FileInTheEarlierPlaceMovesOnce) {
    const fs::path legacy = dir / "tmp" / "saved.tmp";
    const fs::path path = dir / "state" / "VORNE" / "Emu" / "saved.tmp";
    fs::create_directories(legacy.parent_path());
    ASSERT_TRUE(SaveEncryptedMemory(legacy, PatternRam(11), "Emu", profile));
    const std::vector<uint8_t> bytes = ReadFile(legacy);

    ASSERT_TRUE(SavedMemoryFile::AdoptLegacyFile(legacy, path));
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_FALSE(fs::exists(legacy));
    for (const fs::path& folder : {path.parent_path(), path.parent_path().parent_path(), dir / "state"})
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    CalculatorRam out{};
    ASSERT_TRUE(LoadEncryptedMemory(path, "Emu", profile, out));
    EXPECT_EQ(out, PatternRam(11));

    // A file already in the state folder wins; the earlier one is not read.
    ASSERT_TRUE(SaveEncryptedMemory(legacy, PatternRam(12), "Emu", profile));
    EXPECT_FALSE(SavedMemoryFile::AdoptLegacyFile(legacy, path));
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_TRUE(fs::exists(legacy));

    // Something that is no file of ours in the earlier place is not taken, and nothing blocks.
    fs::remove(legacy);
    fs::remove(path);
    ASSERT_EQ(::mkfifo(legacy.c_str(), 0600), 0);
    EXPECT_EQ(ExitCodeInChild([&] { return SavedMemoryFile::AdoptLegacyFile(legacy, path) ? 1 : 0; }), 0);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
