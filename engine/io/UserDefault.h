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
// A database file that SQLite cannot read as a sound database (garbage, truncation, damaged pages) is
// logged and moved aside to "userdefault.sqlite.damaged-<n>" (never overwritten); the store then starts
// empty in a fresh file. A store whose file cannot be opened at all (no permission, a folder in its place)
// is logged and runs in memory for the rest of the run, leaving the file as it is.
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class UserDefault {
public:
    /// The one store; opened on first use and never destroyed (valid during process exit).
    static UserDefault* getInstance();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    /// The value stored under `key`; "" when there is none (or the store cannot be read).
    std::string getStringForKey(const std::string& key);
    /// Stores `value` under `key`, replacing an earlier one. Returns false (logged) when it failed.
    bool setStringForKey(const std::string& key, const std::string& value);
    /// Removes the value under `key` (nothing happens when there is none). Returns false when it failed.
    bool deleteValueForKey(const std::string& key);
    /// Makes every write so far durable on disk. Returns false (logged) when it failed.
    bool flush();

    /// The database file in use ("" before the first use, ":memory:" when running in memory).
    const std::string& getStorePath() const { return openPath_; }
    /// Whether the store runs in memory because its file could not be opened.
    bool isInMemory() const { return inMemory_; }

    /// Closes the store; the next use opens the database at `path` (or, when empty, the default one in the
    /// writable path). Tests use it to point the store at a file of their own and to reopen it.
    static void resetForTests(const std::string& path = "");

private:
    UserDefault() = default;

    enum class OpenResult { Ok, Damaged, Unavailable };

    bool ensureOpen();
    OpenResult openAt(const std::string& path);
    void openInMemory();
    void close();
    bool prepareStatements();
    void moveAside(const std::string& path);
    // Called when a statement reports a damaged database while running: keeps the file aside and
    // continues with a fresh store. Returns whether the store is usable again.
    bool recoverFromDamage(int code);

    std::string configuredPath_;  // "" = default location
    std::string openPath_;
    bool inMemory_ = false;
    bool walMode_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

}  // namespace eng
