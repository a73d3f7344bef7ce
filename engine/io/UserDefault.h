#pragma once
// The persistent key-value store of the player's settings and progress.
//
// It is an SQLite database, "userdefault.sqlite" in the writable path, holding one table
// (key TEXT PRIMARY KEY, value TEXT). Every write is its own transaction and is visible to reads at once;
// the database runs in write-ahead-log mode, so a committed write already survives the process being
// killed, and flush() checkpoints the log into the database with full syncs, which makes everything written
// so far durable on disk. Keys and values are byte strings of any content (separators, non-ASCII bytes,
// NUL bytes).
//
// No call ever waits for a lock: the game's frames must not freeze. A running copy of the game holds the
// file with an advisory lock for as long as it has it open; a second copy finds that lock at once, reads
// the records but never writes them, so that the first copy's progress is not overwritten. A file locked by
// another program is treated the same way. A file that can be read but not written (no permission) is read,
// and every write first tries again to open it for writing.
//
// A database file that SQLite cannot read as a sound database (garbage, truncation, damaged pages) is
// logged and moved aside to "userdefault.sqlite.damaged-<n>" (never overwritten); the store then starts
// empty in a fresh file. A store whose file cannot be opened at all (no permission, a folder in its place)
// is logged and runs in memory for the rest of the run, leaving the file as it is.
//
// Every failure is logged with the file and the cause; getProblem() says the last one in plain words.
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class UserDefault {
public:
    /// How the store reaches its file.
    enum class Access {
        Writable,       // read and written
        ReadOnly,       // read; the file cannot be written
        HeldElsewhere,  // read where possible; another copy of the game or another program holds the file
        InMemory,       // the file cannot be opened: nothing is read from or written to it in this run
    };

    /// The one store; opened on first use and never destroyed (valid during process exit).
    static UserDefault* getInstance();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    /// The value stored under `key`; "" when there is none (or the store cannot be read).
    std::string getStringForKey(const std::string& key);
    /// Stores `value` under `key`, replacing an earlier one. Returns false (logged) when it failed; in
    /// memory it succeeds for the rest of the run.
    bool setStringForKey(const std::string& key, const std::string& value);
    /// Removes the value under `key` (nothing happens when there is none). Returns false when it failed.
    bool deleteValueForKey(const std::string& key);
    /// Makes every write so far durable on disk. Returns false (logged) when it failed.
    bool flush();

    /// How the store reaches its file; opens it first when needed.
    Access getAccess();
    /// In plain words, why the last write failed or why writes cannot reach the file ("" when the last
    /// write succeeded and the store is writable), e.g. "the disk is full".
    const std::string& getProblem() const { return problem_; }
    /// The database file the store uses or would use (the default one before the first use).
    std::string getFilePath() const;

    /// The database file in use ("" before the first use, ":memory:" when running in memory).
    const std::string& getStorePath() const { return openPath_; }
    /// Whether the store runs in memory because its file could not be opened.
    bool isInMemory() const { return access_ == Access::InMemory && db_ != nullptr; }

    /// Closes the store; the next use opens the database at `path` (or, when empty, the default one in the
    /// writable path). Tests use it to point the store at a file of their own and to reopen it.
    static void resetForTests(const std::string& path = "");

private:
    UserDefault() = default;

    enum class OpenResult { Ok, Damaged, Unavailable };

    bool ensureOpen();
    OpenResult openAt(const std::string& path);
    OpenResult openShared(const std::string& path, const std::string& problem);
    OpenResult openForReading(const std::string& path, Access access, const std::string& problem);
    OpenResult finishOpen(const std::string& path, bool writable);
    OpenResult failOpen(const std::string& path, const char* what, int code);
    bool takeFileLock(const std::string& path);
    void openInMemory(const std::string& path, std::string cause);
    void close();
    void finalizeStatements();
    void closeDatabase();
    bool prepareStatements();
    void moveAside(const std::string& path);
    // Called when a statement reports a damaged database while running: keeps the file aside and
    // continues with a fresh store. Returns whether the store is usable again.
    bool recoverFromDamage(int code);
    // Whether a write may go to the file now; a read-only file is opened again first, in case it has been
    // made writable since.
    bool mayWrite(const char* what, const std::string& key);
    bool runWrite(sqlite3_stmt* UserDefault::*stmt, const char* what, const std::string& key,
                  const std::string* value);
    void noteFailure(const char* what, const std::string& key, int code);

    std::string configuredPath_;  // "" = default location
    std::string openPath_;
    Access access_ = Access::Writable;
    std::string problem_;
    bool walMode_ = false;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

}  // namespace eng
