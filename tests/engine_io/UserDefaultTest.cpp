#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "support/ChildProcess.h"
#include "support/FailingReads.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using eng::UserDefault;
using wtest::readFile;
using wtest::TempDir;
using wtest::writeFile;

namespace fs = std::filesystem;

// Each test points the store at a file in its own scratch folder and captures the log.
class UserDefaultTest : public ::testing::Test {
public:
    void SetUp() override {
        path = dir / "userdefault.sqlite";
        UserDefault::resetForTests(path);
    }
    void TearDown() override { UserDefault::resetForTests(); }
    static UserDefault* store() { return UserDefault::getInstance(); }
    // Fills a real store file with `count` records and closes it.
    void makeStore(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(
                store()->setStringForKey("k" + std::to_string(i), std::string(400, char('a' + i % 26))));
        ASSERT_TRUE(store()->flush());
        UserDefault::resetForTests(path);
    }

    TempDir dir;
    std::string path;
    wtest::LogCapture logs;
};

TEST_F(UserDefaultTest, WritesAreVisibleAtOnceAndDeletesRemove) {
    EXPECT_EQ(store()->getStringForKey("_inVer"), "");
    EXPECT_TRUE(store()->setStringForKey("_inVer", "1.0.0"));
    EXPECT_EQ(store()->getStringForKey("_inVer"), "1.0.0");
    EXPECT_TRUE(store()->setStringForKey("_inVer", "1.0.1"));
    EXPECT_EQ(store()->getStringForKey("_inVer"), "1.0.1");
    EXPECT_EQ(store()->getStringForKey("_raVer"), "");
    EXPECT_TRUE(store()->deleteValueForKey("_inVer"));
    EXPECT_EQ(store()->getStringForKey("_inVer"), "");
    EXPECT_TRUE(store()->deleteValueForKey("never-stored"));
    EXPECT_EQ(store()->getStorePath(), path);
    EXPECT_FALSE(store()->isInMemory());
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(UserDefaultTest, AnyByteStringRoundTripsThroughAReopenedStore) {
    struct Case {
        std::string key;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"ssd0", "QWERTY|ASDF|ZXCV|"},                     // the encoder's separator
        {"ssd1", "\xFF\xFE\x80\x81 not UTF-8 \xC0"},       // bytes that are not valid text
        {"ssd2", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},  // UTF-8
        {"ssd3", std::string("before\0after\0", 13)},      // NUL bytes
        {"ssd4", ""},                                      // empty
        {"ssd5", std::string(200000, 'L')},                // long
        {"_raVer", "2.1"},
        {std::string("key|with\xFF\0bytes", 15), "odd key"},  // keys are byte strings too
    };
    for (const Case& c : cases) ASSERT_TRUE(store()->setStringForKey(c.key, c.value));
    ASSERT_TRUE(store()->flush());
    UserDefault::resetForTests(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string got = store()->getStringForKey(c.key);
        EXPECT_EQ(got.size(), c.value.size());
        EXPECT_EQ(got, c.value);
    }
    EXPECT_EQ(store()->getStringForKey("key|with"), "");  // no prefix matching at a NUL
}

TEST_F(UserDefaultTest, EveryGameKeyIsKeptApart) {
    std::vector<std::string> keys = {"_inVer", "_raVer"};
    for (int i = 0; i <= 75; ++i) keys.push_back("ssd" + std::to_string(i));
    for (const std::string& key : keys) ASSERT_TRUE(store()->setStringForKey(key, "value of " + key));
    ASSERT_TRUE(store()->deleteValueForKey("ssd7"));
    ASSERT_TRUE(store()->flush());
    UserDefault::resetForTests(path);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store()->getStringForKey(key), key == "ssd7" ? "" : "value of " + key);
    }
}

TEST_F(UserDefaultTest, DefaultStoreLivesInTheWritablePath) {
    wtest::ScopedEnv xdg("XDG_DATA_HOME", (dir / "data").c_str());
    UserDefault::resetForTests();
    ASSERT_TRUE(store()->setStringForKey("ssd0", "here"));
    EXPECT_EQ(store()->getStorePath(), dir / "data/wrimble/userdefault.sqlite");
    EXPECT_EQ(store()->getStorePath(),
              eng::FileUtils::getInstance()->getWritablePath() + "userdefault.sqlite");
    EXPECT_TRUE(fs::is_regular_file(dir / "data/wrimble/userdefault.sqlite"));
}

TEST_F(UserDefaultTest, FlushedWriteSurvivesTheWriterBeingKilled) {
    const std::string value = "CODE|\xE2\x82\xAC|\xFF|END";
    ASSERT_TRUE(store()->setStringForKey("ssd0", "older record"));
    UserDefault::resetForTests(path);  // no connection is open across the fork

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(ready[0]);
        bool ok = store()->setStringForKey("ssd3", value) && store()->flush();
        char flag = ok ? 'y' : 'n';
        ssize_t ignored = ::write(ready[1], &flag, 1);
        (void)ignored;
        for (;;) ::pause();  // killed here, with the store still open
    }
    ::close(ready[1]);
    char flag = 0;
    ASSERT_EQ(::read(ready[0], &flag, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(flag, 'y');
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The flush put the record into the database file itself: a copy of that file alone holds it.
    fs::copy_file(path, dir / "copy.sqlite");
    for (const std::string& file : {path, dir / "copy.sqlite"}) {
        SCOPED_TRACE(file);
        std::string read = wtest::runInChild([&] {
            UserDefault::resetForTests(file);
            return store()->getStringForKey("ssd3") + "#" + store()->getStringForKey("ssd0");
        });
        EXPECT_EQ(read, value + "#older record");
    }
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

// Ways a store file gets damaged; each is applied to the file at `path`.
struct Damage {
    const char* name;
    std::function<void(UserDefaultTest*, const std::string&)> apply;
    bool someKept = false;  // some of the records can still be read
    size_t atLeast = 0;     // of the 300 records (and the late one), at least this many
};

std::string garbage(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// A store whose last saves are still only in its log, as a store left open leaves it; the file is then
// damaged past its first pages. Returns the bytes of the file and of its log.
std::pair<std::string, std::string> makeDamagedStoreWithLog(UserDefaultTest* t, const std::string& p) {
    t->makeStore(300);
    EXPECT_TRUE(UserDefault::getInstance()->setStringForKey("late", "only in the log"));
    fs::copy_file(p, p + ".open");
    fs::copy_file(p + "-wal", p + "-wal.open");
    UserDefault::resetForTests(p);
    fs::rename(p + ".open", p);
    fs::rename(p + "-wal.open", p + "-wal");
    std::string bytes = readFile(p);
    for (size_t i = 20 * 4096; i < 24 * 4096 && i < bytes.size(); ++i) bytes[i] = '\x55';
    writeFile(p, bytes);
    return {bytes, readFile(p + "-wal")};
}

class DamagedStoreTest : public UserDefaultTest, public ::testing::WithParamInterface<int> {
public:
    static const std::vector<Damage>& damages() {
        static const std::vector<Damage> list = {
            {"garbage",
             [](UserDefaultTest*, const std::string& p) {
                 writeFile(p, garbage(8192, 7));
                 writeFile(p + "-wal", garbage(1000, 8));  // a log of the damaged file must not be replayed
             }},
            {"short text", [](UserDefaultTest*, const std::string& p) { writeFile(p, "not a database\n"); }},
            {"truncated",
             [](UserDefaultTest* t, const std::string& p) {
                 t->makeStore(300);
                 fs::resize_file(p, fs::file_size(p) / 2);
             },
             true},
            {"overwritten pages",
             [](UserDefaultTest* t, const std::string& p) {
                 t->makeStore(300);
                 std::string bytes = readFile(p);
                 for (size_t i = 4096; i < 3 * 4096 && i < bytes.size(); ++i) bytes[i] = '\xAA';
                 writeFile(p, bytes);
             },
             true, 290},
            {"overwritten pages with a log",
             [](UserDefaultTest* t, const std::string& p) { makeDamagedStoreWithLog(t, p); }, true, 260},
        };
        return list;
    }
};

// The damaged file is kept aside whole (with its log); what can still be read of its table is carried
// into the fresh store exactly as it was, and nothing else.
TEST_P(DamagedStoreTest, DamagedFileIsKeptAsideAndWhatCanBeReadIsCarriedOver) {
    const Damage& damage = damages()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(damage.name);
    damage.apply(this, path);
    const std::string damagedBytes = readFile(path);
    const bool hadLog = fs::exists(path + "-wal");
    const std::string logBytes = hadLog ? readFile(path + "-wal") : "";
    logs.lines.clear();

    store()->getStringForKey("k1");
    EXPECT_TRUE(logs.contains("damaged")) << testing::PrintToString(logs.lines);
    EXPECT_FALSE(logs.contains("not an error")) << testing::PrintToString(logs.lines);
    EXPECT_TRUE(logs.contains(path + ".damaged-1"));
    EXPECT_FALSE(store()->isInMemory());
    ASSERT_TRUE(fs::exists(path + ".damaged-1"));
    EXPECT_EQ(readFile(path + ".damaged-1"), damagedBytes);
    if (hadLog) {
        EXPECT_EQ(readFile(path + ".damaged-1-wal"), logBytes);
        EXPECT_FALSE(fs::exists(path + "-wal") && readFile(path + "-wal") == logBytes);
    }
    ASSERT_NE(store()->getSalvage(), nullptr);
    EXPECT_EQ(store()->getSalvage()->keptAs, path + ".damaged-1");
    const std::vector<std::string> carried = store()->getSalvage()->keys;
    EXPECT_EQ(!carried.empty(), damage.someKept) << carried.size() << " records carried";
    EXPECT_GE(carried.size(), damage.atLeast);
    for (const std::string& key : carried) {
        if (key == "late") {
            EXPECT_EQ(store()->getStringForKey(key), "only in the log");
            continue;
        }
        const int i = std::stoi(key.substr(1));
        EXPECT_EQ(store()->getStringForKey(key), std::string(400, char('a' + i % 26))) << key;
    }

    // The fresh store works and keeps what it is given.
    ASSERT_TRUE(store()->setStringForKey("ssd0", "fresh"));
    ASSERT_TRUE(store()->flush());
    UserDefault::resetForTests(path);
    EXPECT_EQ(store()->getStringForKey("ssd0"), "fresh");
    EXPECT_EQ(store()->getSalvage(), nullptr) << "the fresh file is sound";
    for (const std::string& key : carried) EXPECT_NE(store()->getStringForKey(key), "") << key;
}

// The page of the store that damage reaches most often: the key index (its root page), overwritten or
// cut away. Every record still lies in the table itself and is carried over whole.
TEST_F(UserDefaultTest, ADamagedIndexOrAFileCutShortLosesOnlyTheRecordsThatCannotBeRead) {
    struct Case {
        const char* name;
        std::function<void(std::string& bytes, size_t indexPage)> damage;
        size_t wantAtLeast;
    };
    const std::vector<Case> cases = {
        {"the index page zeroed",
         [](std::string& bytes, size_t page) { std::fill_n(bytes.begin() + page * 4096, 4096, '\0'); }, 300},
        {"random bytes over the index page",
         [](std::string& bytes, size_t page) { bytes.replace(page * 4096, 4096, garbage(4096, 3)); }, 300},
        {"the file cut short", [](std::string& bytes, size_t) { bytes.resize(bytes.size() * 2 / 3); }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir / (std::string(c.name) + ".sqlite");
        UserDefault::resetForTests(file);
        path = file;
        makeStore(300);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(
                      db, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_data_1'", -1,
                      &stmt, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const size_t indexPage = static_cast<size_t>(sqlite3_column_int(stmt, 0)) - 1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        std::string bytes = readFile(file);
        c.damage(bytes, indexPage);
        writeFile(file, bytes);
        logs.lines.clear();

        store()->getStringForKey("k0");
        ASSERT_NE(store()->getSalvage(), nullptr) << testing::PrintToString(logs.lines);
        EXPECT_EQ(readFile(file + ".damaged-1"), bytes);
        size_t kept = 0;
        for (int i = 0; i < 300; ++i) {
            const std::string value = store()->getStringForKey("k" + std::to_string(i));
            if (value.empty()) continue;
            EXPECT_EQ(value, std::string(400, char('a' + i % 26))) << i;
            ++kept;
        }
        EXPECT_GE(kept, c.wantAtLeast);
        EXPECT_EQ(store()->getSalvage()->keys.size(), kept);
        EXPECT_TRUE(logs.contains("carried " + std::to_string(kept) + " records of the damaged store"))
            << testing::PrintToString(logs.lines);
        // Carried for good: the fresh file holds them.
        const std::vector<std::string> carried = store()->getSalvage()->keys;
        UserDefault::resetForTests(file);
        for (const std::string& key : carried) EXPECT_NE(store()->getStringForKey(key), "") << key;
    }
}

// Random bytes over any one page of the file: whatever page it is, the file is kept aside as it was, the
// store opens fresh, and every record carried over is exactly as it was written.
TEST_F(UserDefaultTest, RandomBytesOverAnyPageNeverCarryARecordThatWasNotWritten) {
    makeStore(300);
    const std::string sound = readFile(path);
    const size_t pages = sound.size() / 4096;
    size_t carriedAtLeast = 300;
    for (size_t page = 0; page < pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        std::string bytes = sound;
        bytes.replace(page * 4096, 4096, garbage(4096, static_cast<uint32_t>(page)));
        for (const char* suffix : {"", "-wal", "-shm", ".damaged-1", ".damaged-1-wal"})
            fs::remove(path + suffix);
        writeFile(path, bytes);
        UserDefault::resetForTests(path);
        store()->getStringForKey("k0");
        EXPECT_FALSE(store()->isInMemory());
        size_t carried = 0;
        for (const auto& [key, value] : store()->getAll()) {
            ASSERT_EQ(key[0], 'k');
            const int i = std::stoi(key.substr(1));
            EXPECT_TRUE(value == std::string(400, char('a' + i % 26))) << key;
            ++carried;
        }
        if (store()->getSalvage()) {
            EXPECT_TRUE(readFile(path + ".damaged-1") == bytes);
            if (page > 0) carriedAtLeast = std::min(carriedAtLeast, carried);
        } else {
            EXPECT_EQ(carried, 300u) << "a page the check does not see holds no record";
        }
    }
    EXPECT_GE(carriedAtLeast, 250u) << "one page beyond the first holds few of the records";
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::Range(0, 5),
                         [](const testing::TestParamInfo<int>& info) {
                             std::string name =
                                 DamagedStoreTest::damages()[static_cast<size_t>(info.param)].name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST_F(UserDefaultTest, ALaterDamageNeverOverwritesAnEarlierCopy) {
    writeFile(path, garbage(4096, 1));
    EXPECT_EQ(store()->getStringForKey("ssd0"), "");
    UserDefault::resetForTests(path);
    writeFile(path, garbage(4096, 2));
    EXPECT_EQ(store()->getStringForKey("ssd0"), "");
    EXPECT_EQ(readFile(path + ".damaged-1"), garbage(4096, 1));
    EXPECT_EQ(readFile(path + ".damaged-2"), garbage(4096, 2));
}

TEST_F(UserDefaultTest, StoreThatCannotBeOpenedRunsInMemoryAndLeavesTheFileAlone) {
    writeFile(dir / "plain-file", "a file, not a folder");
    struct Case {
        const char* name;
        std::string path;
        const char* problem;
    };
    const Case cases[] = {
        {"a folder in its place", dir / "folder.sqlite", "it is a folder"},
        {"a missing folder", dir / "missing/userdefault.sqlite", "its folder does not exist"},
        {"a file as its folder", dir / "plain-file/userdefault.sqlite",
         "a file stands where its folder should be"},
    };
    fs::create_directories(dir / "folder.sqlite");
    writeFile(dir / "folder.sqlite/inside", "untouched");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.lines.clear();
        UserDefault::resetForTests(c.path);
        EXPECT_EQ(store()->getStringForKey("ssd0"), "");
        EXPECT_TRUE(store()->isInMemory());
        EXPECT_EQ(store()->getProblem(), c.problem);
        EXPECT_TRUE(logs.contains("in memory"));
        // Within the run the store still works.
        EXPECT_TRUE(store()->setStringForKey("ssd0", "kept for this run"));
        EXPECT_EQ(store()->getStringForKey("ssd0"), "kept for this run");
        EXPECT_TRUE(store()->deleteValueForKey("ssd0"));
        EXPECT_EQ(store()->getStringForKey("ssd0"), "");
        EXPECT_TRUE(store()->flush());
    }
    EXPECT_EQ(readFile(dir / "folder.sqlite/inside"), "untouched");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "folder.sqlite"), {}), 1);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(readFile(dir / "plain-file"), "a file, not a folder");
    EXPECT_FALSE(fs::exists(dir / "folder.sqlite.damaged-1"));

    // A file this process may not open at all.
    writeFile(dir / "locked.sqlite", "");
    ASSERT_EQ(::chmod((dir / "locked.sqlite").c_str(), 0), 0);
    const std::string report = wtest::runInChild([&] {
        if (!wtest::obeyFilePermissions()) return std::string("skip");
        UserDefault::resetForTests(dir / "locked.sqlite");
        store()->getStringForKey("ssd0");
        const std::string r = std::string(store()->isInMemory() ? "yes " : "no ") + store()->getProblem();
        UserDefault::resetForTests();
        return r;
    });
    if (report != "skip") {
        EXPECT_EQ(report, "yes permission denied");
    }
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

// A file that may be read but not written, itself or through its folder, is read; every write fails with
// the reason until the permission is given back, and then goes through.
TEST_F(UserDefaultTest, AReadOnlyStoreIsReadAndWrittenAgainOnceItMayBe) {
    struct Case {
        const char* name;
        bool folder;  // the folder is read-only rather than the file
        const char* problem;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"a read-only file", false, "the file can only be read", "the file is read-only"},
        {"a read-only folder", true, "the folder can only be read", "the folder can only be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir / c.name;
        const std::string file = folder + "/userdefault.sqlite";
        fs::create_directory(folder);
        UserDefault::resetForTests(file);
        ASSERT_TRUE(store()->setStringForKey("ssd0", "progress"));
        ASSERT_TRUE(store()->flush());
        UserDefault::resetForTests(file);
        const std::string locked = c.folder ? folder : file;
        ASSERT_EQ(::chmod(locked.c_str(), c.folder ? 0555 : 0444), 0);

        const std::string report = wtest::runInChild([&] {
            if (!wtest::obeyFilePermissions()) return std::string("cannot give up the permission override");
            wtest::LogCapture childLogs;
            UserDefault::resetForTests(file);
            std::string r = "read " + store()->getStringForKey("ssd0");
            r += "; read-only " + yesNo(store()->getAccess() == UserDefault::Access::ReadOnly);
            r += "; written " + yesNo(store()->setStringForKey("ssd0", "newer"));
            r += "; " + store()->getProblem();
            r += "; logged with the file " +
                 yesNo(childLogs.contains("cannot write \"" + file + "\": " + c.logged));
            // Permission given back: the next write opens the file again and goes through.
            ::chmod(locked.c_str(), c.folder ? 0755 : 0644);
            r += "; then written " + yesNo(store()->setStringForKey("ssd0", "newer") && store()->flush());
            r += "; problem left \"" + store()->getProblem() + "\"";
            UserDefault::resetForTests();
            return r;
        });
        EXPECT_EQ(report, std::string("read progress; read-only yes; written no; ") + c.problem +
                              "; logged with the file yes; then written yes; problem left \"\"");
        UserDefault::resetForTests(file);
        EXPECT_EQ(store()->getStringForKey("ssd0"), "newer");
    }
}

// Another copy of the game (the store itself, open in another process) or another program (a connection
// in another process holding SQLite's exclusive lock) has the file: the store says so at once, reads what it
// can, and never writes over the holder's records.
TEST_F(UserDefaultTest, AFileHeldByAnotherProcessIsReadButNeverWritten) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> hold;
        const char* problem;
        const char* readWhileHeld;
        const char* holderRecord;  // what the holder's own write left once it let go
    };
    const std::vector<Case> cases = {
        {"another copy of the game",
         [](const std::string& file) {
             UserDefault::resetForTests(file);
             return store()->setStringForKey("holder", "first copy") && store()->flush();
         },
         "another copy of the game is using it", "progress", "first copy"},
        {"another program",
         [](const std::string& file) {
             sqlite3* db = nullptr;
             return sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db,
                                 "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                 "INSERT OR REPLACE INTO data VALUES ('holder', 'other program');",
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
         },
         "another program is using it", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (std::string(c.name) + ".sqlite");
        UserDefault::resetForTests(path);
        ASSERT_TRUE(store()->setStringForKey("ssd0", "progress"));
        ASSERT_TRUE(store()->flush());
        UserDefault::resetForTests(path);  // nothing of the store is open across the fork

        wtest::FileHolder holder([&] { return c.hold(path); });
        ASSERT_TRUE(holder.isHolding());
        logs.lines.clear();
        EXPECT_EQ(store()->getAccess(), UserDefault::Access::HeldElsewhere);
        EXPECT_EQ(store()->getStringForKey("ssd0"), c.readWhileHeld);
        EXPECT_FALSE(store()->setStringForKey("ssd0", "second copy"));
        EXPECT_FALSE(store()->deleteValueForKey("ssd0"));
        EXPECT_EQ(store()->getProblem(), c.problem);
        EXPECT_TRUE(logs.contains("\"" + path + "\" is in use: " + c.problem))
            << testing::PrintToString(logs.lines);
        EXPECT_FALSE(store()->isInMemory());

        holder.letGo();
        UserDefault::resetForTests(path);
        EXPECT_EQ(store()->getAccess(), UserDefault::Access::Writable) << "free again once the holder ends";
        EXPECT_EQ(store()->getStringForKey("ssd0"), "progress");
        EXPECT_EQ(store()->getStringForKey("holder"), c.holderRecord);
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    }
}

// A lock another program takes while the store is open fails a write at once rather than waiting for it,
// with the reason, and the next write tries again.
TEST_F(UserDefaultTest, ALockTakenWhileTheStoreIsOpenFailsTheWriteAtOnceAndTheNextWriteTriesAgain) {
    wtest::FileHolder otherProgram(
        [&] {
            sqlite3* db = nullptr;
            return sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                   sqlite3_exec(db, "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO data VALUES ('holder', 'x');",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        },
        true);
    ASSERT_TRUE(store()->setStringForKey("ssd0", "progress"));
    ASSERT_EQ(store()->getAccess(), UserDefault::Access::Writable);
    otherProgram.start();
    ASSERT_TRUE(otherProgram.isHolding());
    logs.lines.clear();

    EXPECT_FALSE(store()->setStringForKey("ssd0", "while held"));
    EXPECT_EQ(store()->getProblem(), "another program is using it");
    EXPECT_TRUE(logs.contains("cannot write \"ssd0\" in \"" + path + "\": database is locked"))
        << testing::PrintToString(logs.lines);
    EXPECT_EQ(store()->getStringForKey("ssd0"), "progress") << "reading goes on beside the writer";

    otherProgram.letGo();
    EXPECT_TRUE(store()->setStringForKey("ssd0", "after"));
    EXPECT_EQ(store()->getProblem(), "");
    EXPECT_EQ(store()->getStringForKey("holder"), "") << "the other program's write never ended";
    UserDefault::resetForTests(path);
    EXPECT_EQ(store()->getStringForKey("ssd0"), "after");
}

TEST_F(UserDefaultTest, AFullDiskFailsTheWriteWithItsReasonAndTheNextWriteTriesAgain) {
    const std::string disk = dir / "disk";
    fs::create_directory(disk);
    const std::string report = wtest::runInChild([&] {
        if (!wtest::mountSmallDisk(disk, 512 * 1024)) return std::string("no disk");
        wtest::LogCapture childLogs;
        const std::string file = disk + "/userdefault.sqlite";
        UserDefault::resetForTests(file);
        std::string r = "first written " + yesNo(store()->setStringForKey("ssd0", "kept"));
        wtest::fillDisk(disk + "/filler");
        r += "; on a full disk written " + yesNo(store()->setStringForKey("ssd0", std::string(3000, 'n')));
        r += "; " + store()->getProblem();
        r += "; logged with the file and the cause " +
             yesNo(childLogs.contains("\"" + file + "\": database or disk is full"));
        r += "; still read " + store()->getStringForKey("ssd0");
        ::unlink((disk + "/filler").c_str());
        r += "; with room written " + yesNo(store()->setStringForKey("ssd0", "later") && store()->flush());
        UserDefault::resetForTests(file);
        r += "; read back " + store()->getStringForKey("ssd0");
        UserDefault::resetForTests();
        return r;
    });
    if (report == "no disk") GTEST_SKIP() << "this process may not mount a small disk of its own";
    EXPECT_EQ(report,
              "first written yes; on a full disk written no; the disk is full; logged with the file and the "
              "cause yes; still read kept; with room written yes; read back later");
}

// A flush that cannot reach the disk fails with its reason, like a write.
TEST_F(UserDefaultTest, AFlushThatFindsNoRoomFailsWithItsReason) {
    const std::string disk = dir / "disk";
    fs::create_directory(disk);
    const std::string report = wtest::runInChild([&] {
        if (!wtest::mountSmallDisk(disk, 1024 * 1024)) return std::string("no disk");
        const std::string file = disk + "/userdefault.sqlite";
        UserDefault::resetForTests(file);
        // Records that are only in the log; the flush must grow the file itself to take them.
        std::string r = "written " + yesNo(store()->setStringForKey("big", std::string(300000, 'b')));
        wtest::fillDisk(disk + "/filler");
        r += "; flushed " + yesNo(store()->flush());
        r += "; " + store()->getProblem();
        UserDefault::resetForTests();
        return r;
    });
    if (report == "no disk") GTEST_SKIP() << "this process may not mount a small disk of its own";
    EXPECT_EQ(report, "written yes; flushed no; the disk is full");
}

// A read the disk fails is not damage: one failed read gets a second try and the store opens as usual; a
// file that still cannot be read is left as it is, and the store runs in memory saying why.
TEST_F(UserDefaultTest, AFailedReadIsTriedAgainAndNeverTakenForDamage) {
    struct Case {
        const char* name;
        int failures;  // negative: every read
        const char* want;
        sqlite3_int64 from = 4096;  // the reads that fail reach this byte
    };
    const std::vector<Case> cases = {
        {"one failed read", 1, "read yes; access writable; problem \"\"; in memory no"},
        {"one failed read of the first page", 1, "read yes; access writable; problem \"\"; in memory no", 0},
        {"every read fails", -1,
         "read no; access in memory; problem \"the disk reported an error: Input/output error\"; in memory "
         "yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path = dir / (std::string(c.name) + ".sqlite");
        UserDefault::resetForTests(path);
        makeStore(40);
        const std::string bytes = readFile(path);
        logs.lines.clear();
        std::string r;
        {
            wtest::FailingReads disk(path, c.failures, c.from);
            r = "read " + yesNo(store()->getStringForKey("k1") == std::string(400, 'b'));
            EXPECT_GE(disk.failed(), 1) << "the fault was reached";
        }
        const UserDefault::Access access = store()->getAccess();
        r += std::string("; access ") + (access == UserDefault::Access::Writable ? "writable" : "in memory");
        r += "; problem \"" + store()->getProblem() + "\"";
        r += "; in memory " + yesNo(store()->isUnreadable());
        EXPECT_EQ(r, c.want);
        EXPECT_TRUE(logs.contains("a read of \"" + path + "\" failed; trying once more"))
            << testing::PrintToString(logs.lines);
        EXPECT_FALSE(logs.contains("damaged")) << testing::PrintToString(logs.lines);
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
        UserDefault::resetForTests(path);
        EXPECT_TRUE(readFile(path) == bytes) << "the file is as it was";
        EXPECT_EQ(store()->getStringForKey("k39"), std::string(400, char('a' + 39 % 26)));
    }
}

// The file is the player's and may hold SQL of its own. None of it runs: a file whose schema is not the
// store's one table is kept aside as a foreign file, and only a real table of the store's name is read
// from it. Each case runs in a child process with a time limit, so that SQL that would run forever shows as
// a failure rather than a hang.
TEST_F(UserDefaultTest, SqlInTheFileNeverRunsAndAForeignFileIsKeptAside) {
    constexpr const char* kStore =
        "CREATE TABLE data (key TEXT PRIMARY KEY, value TEXT);"
        "INSERT INTO data VALUES ('ssd0', 'progress'), ('ssd1', 'level 12');";
    constexpr const char* kBig =
        "CREATE TABLE t (x);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 2000) "
        "INSERT INTO t SELECT i FROM c;";
    struct Case {
        const char* name;
        std::string sql;
        const char* carried;  // the records carried, in key order
    };
    const std::vector<Case> cases = {
        {"a view of the store's name over a cross join",
         std::string(kBig) + "CREATE VIEW data AS SELECT a.x AS key, b.x AS value FROM t a, t b, t c;", ""},
        {"a trigger that deletes every row it writes",
         std::string(kStore) + "CREATE TRIGGER wipe AFTER INSERT ON data BEGIN DELETE FROM data; END;",
         "ssd0=progress ssd1=level 12 "},
        {"a trigger that runs forever at the first save",
         std::string(kStore) + kBig +
             "CREATE TRIGGER slow BEFORE INSERT ON data BEGIN SELECT count(*) FROM t a, t b, t c; END;",
         "ssd0=progress ssd1=level 12 "},
        {"another table beside the store's",
         std::string(kStore) + "CREATE TABLE other (x); INSERT INTO other VALUES (1);",
         "ssd0=progress ssd1=level 12 "},
        {"an index of its own", std::string(kStore) + "CREATE INDEX byValue ON data (value);",
         "ssd0=progress ssd1=level 12 "},
        {"a table of the store's name that refuses every write",
         "CREATE TABLE data (key TEXT PRIMARY KEY, value TEXT CHECK (value IS NULL));"
         "INSERT INTO data VALUES ('ssd0', NULL);",
         "ssd0= "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir / (std::string(c.name) + ".sqlite");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
        const std::string bytes = readFile(file);

        const std::string report = wtest::runInChild([&] {
            ::alarm(20);
            UserDefault::resetForTests(file);
            std::string r = "first read \"" + store()->getStringForKey("ssd0") + "\"";
            r += "; kept aside " + yesNo(store()->getSalvage() != nullptr);
            r += "; carried ";
            for (const auto& [key, value] : store()->getAll()) r += key + "=" + value + " ";
            r += "; saved " + yesNo(store()->setStringForKey("ssd2", "new") && store()->flush());
            UserDefault::resetForTests(file);
            r += "; read back \"" + store()->getStringForKey("ssd2") + "\"";
            UserDefault::resetForTests();
            return r;
        });
        const std::string first =
            std::string(c.carried).find("progress") == std::string::npos ? "" : "progress";
        EXPECT_EQ(report, "first read \"" + first + "\"; kept aside yes; carried " + c.carried +
                              "; saved yes; read back \"new\"");
        EXPECT_TRUE(readFile(file + ".damaged-1") == bytes) << "the foreign file is kept as it was";
    }
}

// A log found without its file is kept aside, with a line that says so, rather than dropped or replayed
// into the fresh store.
TEST_F(UserDefaultTest, ALogWithoutItsFileIsKeptAside) {
    const auto [bytes, log] = makeDamagedStoreWithLog(this, path);
    fs::remove(path);
    logs.lines.clear();
    EXPECT_EQ(store()->getStringForKey("late"), "");
    EXPECT_TRUE(readFile(path + ".damaged-1-wal") == log);
    EXPECT_TRUE(logs.contains("found the log \"" + path + "-wal\" without its store; kept it as \"" + path +
                              ".damaged-1-wal\""))
        << testing::PrintToString(logs.lines);
    EXPECT_FALSE(fs::exists(path + "-wal") && readFile(path + "-wal") == log);
    ASSERT_TRUE(store()->setStringForKey("ssd0", "fresh"));
    UserDefault::resetForTests(path);
    EXPECT_EQ(store()->getStringForKey("ssd0"), "fresh");
}

// A kill at any moment while a damaged file is moved aside and replaced never leaves a kept copy without its
// log, and loses nothing: the next start finds either the file as it was or a whole copy of it, and the
// records that can still be read reach the fresh store.
TEST_F(UserDefaultTest, AKillWhileADamagedFileIsMovedAsideLeavesEveryCopyWhole) {
    static const char* killAt = nullptr;
    for (const char* step : {"log linked", "file linked", "fresh store made", "file unlinked", "log unlinked",
                             "fresh store in place"}) {
        SCOPED_TRACE(step);
        const std::string folder = dir / step;
        fs::create_directory(folder);
        path = folder + "/userdefault.sqlite";
        UserDefault::resetForTests(path);
        const auto [bytes, log] = makeDamagedStoreWithLog(this, path);
        killAt = step;
        wtest::runInChild([&] {
            UserDefault::setMoveStepHookForTests([](const char* done) {
                if (std::string(done) == killAt) ::_exit(9);
            });
            UserDefault::resetForTests(path);
            store()->getStringForKey("k1");
            return std::string();
        });
        auto wholeCopies = [&, bytes = bytes, log = log] {
            int whole = 0;
            for (int n = 1; n <= 3; ++n) {
                const std::string copy = path + ".damaged-" + std::to_string(n);
                if (!fs::exists(copy)) continue;
                EXPECT_TRUE(readFile(copy) == bytes) << copy;
                EXPECT_TRUE(readFile(copy + "-wal") == log) << copy << " has its log";
                ++whole;
            }
            return whole;
        };
        const bool original = fs::exists(path) && readFile(path) == bytes && readFile(path + "-wal") == log;
        EXPECT_TRUE(original || wholeCopies() > 0) << "nothing is lost";
        wholeCopies();

        // The next start goes on from there.
        logs.lines.clear();
        UserDefault::resetForTests(path);
        const std::string late = store()->getStringForKey("late");
        EXPECT_TRUE(late.empty() || late == "only in the log");
        EXPECT_EQ(store()->getStringForKey("k1"), std::string(400, 'b')) << "what could be carried over is";
        EXPECT_GE(wholeCopies(), 1);
        EXPECT_FALSE(store()->isInMemory());
    }
}

// A lock held for a moment at the start (a backup program reading the file, a copy of the game that is
// ending) is waited for; a store held at the start is taken back at the first write once it is free, and
// this copy's write goes in when nobody saved there meanwhile.
TEST_F(UserDefaultTest, AStoreHeldElsewhereIsWaitedForAtTheStartAndTakenBackOnceFree) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> hold;
        // The holder lets this copy read the records; when it does not, this copy read none, so that the
        // records found once it is free are not those it read: they are read again, not written over.
        bool readable;
    };
    const std::vector<Case> cases = {
        {"another copy of the game",
         [](const std::string& file) {
             UserDefault::resetForTests(file);
             return !store()->getStringForKey("ssd0").empty();
         },
         true},
        {"another program",
         [](const std::string& file) {
             sqlite3* db = nullptr;
             return sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM data;",
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path = dir / (std::string(c.name) + ".sqlite");
        UserDefault::resetForTests(path);
        ASSERT_TRUE(store()->setStringForKey("ssd0", "progress") && store()->flush());
        UserDefault::resetForTests(path);

        // Held for a moment.
        {
            wtest::FileHolder holder([&] { return c.hold(path); });
            ASSERT_TRUE(holder.isHolding());
            std::thread letGo([&holder] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                holder.letGo();
            });
            EXPECT_EQ(store()->getAccess(), UserDefault::Access::Writable) << "waited for at the start";
            letGo.join();
            EXPECT_TRUE(store()->setStringForKey("ssd0", "saved"));
            UserDefault::resetForTests(path);
        }

        // Held for longer than the start waits: read only, then taken back.
        wtest::FileHolder holder([&] { return c.hold(path); });
        ASSERT_TRUE(holder.isHolding());
        EXPECT_EQ(store()->getAccess(), UserDefault::Access::HeldElsewhere);
        EXPECT_FALSE(store()->setStringForKey("ssd0", "while held"));
        holder.letGo();
        logs.lines.clear();
        EXPECT_EQ(store()->setStringForKey("ssd0", "after"), c.readable);
        EXPECT_EQ(store()->getAccess(), UserDefault::Access::Writable);
        EXPECT_EQ(store()->takeChangedElsewhere(), !c.readable);
        EXPECT_EQ(logs.contains("took \"" + path + "\" back"), c.readable)
            << testing::PrintToString(logs.lines);
        UserDefault::resetForTests(path);
        EXPECT_EQ(store()->getStringForKey("ssd0"), c.readable ? "after" : "saved");
    }
}

// Taking the store back never undoes another copy's saves: when the records changed since this copy read
// them, its write is refused and the caller is told to read them again.
TEST_F(UserDefaultTest, TakingTheStoreBackKeepsTheSavesAnotherCopyMadeMeanwhile) {
    ASSERT_TRUE(store()->setStringForKey("ssd0", "progress") && store()->flush());
    UserDefault::resetForTests(path);
    wtest::FileHolder firstCopy([&] {
        UserDefault::resetForTests(path);
        return !store()->getStringForKey("ssd0").empty();
    });
    ASSERT_TRUE(firstCopy.isHolding());
    EXPECT_EQ(store()->getAccess(), UserDefault::Access::HeldElsewhere);
    EXPECT_EQ(store()->getStringForKey("ssd0"), "progress");
    firstCopy.letGo();
    // The first copy ends, and a copy started later saves its progress there, and ends.
    EXPECT_EQ(wtest::runInChild([&] {
                  UserDefault::resetForTests(path);
                  const bool saved = store()->setStringForKey("ssd0", "later copy's") && store()->flush();
                  UserDefault::resetForTests();
                  return std::string(saved ? "saved" : "not saved");
              }),
              "saved");

    EXPECT_FALSE(store()->setStringForKey("ssd0", "this copy's"));
    EXPECT_TRUE(store()->takeChangedElsewhere());
    EXPECT_FALSE(store()->takeChangedElsewhere()) << "told once";
    EXPECT_EQ(store()->getStringForKey("ssd0"), "later copy's");
    EXPECT_TRUE(store()->setStringForKey("ssd1", "then saved")) << "from then on the store is this copy's";
    UserDefault::resetForTests(path);
    EXPECT_EQ(store()->getStringForKey("ssd0"), "later copy's");
    EXPECT_EQ(store()->getStringForKey("ssd1"), "then saved");
}

// The saves folder removed or the store file renamed while the store is open: the next write notices that
// the path no longer names the open file, opens the store again at its path and writes every record there.
TEST_F(UserDefaultTest, AStoreThatLeftItsPathIsOpenedThereAgainWithEveryRecord) {
    struct Case {
        const char* name;
        std::function<void(const std::string& folder, const std::string& file)> take;
        bool standsAgain;  // a store with other records stands at the path
    };
    const std::vector<Case> cases = {
        {"the saves folder removed",
         [](const std::string& folder, const std::string&) { fs::remove_all(folder); }, false},
        {"the store file renamed",
         [](const std::string&, const std::string& file) {
             fs::rename(file, file + ".moved");
             fs::remove(file + "-wal");
             fs::remove(file + "-shm");
         },
         false},
        {"another store put in its place",
         [](const std::string&, const std::string& file) {
             fs::rename(file, file + ".moved");
             fs::remove(file + "-wal");
             fs::remove(file + "-shm");
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE data (key TEXT PRIMARY KEY, value TEXT);"
                          "INSERT INTO data VALUES ('ssd0', 'restored backup');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir / c.name;
        fs::create_directory(folder);
        path = folder + "/userdefault.sqlite";
        UserDefault::resetForTests(path);
        ASSERT_TRUE(store()->setStringForKey("ssd0", "first"));
        ASSERT_TRUE(store()->setStringForKey("ssd1", "theme"));
        c.take(folder, path);
        logs.lines.clear();

        const bool written = store()->setStringForKey("ssd0", "second");
        EXPECT_TRUE(logs.contains("\"" + path + "\" no longer names the open store"))
            << testing::PrintToString(logs.lines);
        EXPECT_EQ(written, !c.standsAgain);
        EXPECT_EQ(store()->takeChangedElsewhere(), c.standsAgain);
        UserDefault::resetForTests(path);
        if (c.standsAgain) {
            EXPECT_EQ(store()->getStringForKey("ssd0"), "restored backup") << "the store found there is kept";
            EXPECT_EQ(store()->getStringForKey("ssd1"), "");
        } else {
            EXPECT_EQ(store()->getStringForKey("ssd0"), "second");
            EXPECT_EQ(store()->getStringForKey("ssd1"), "theme") << "every record the store held";
        }
    }
}

}  // namespace
