#pragma once
// The persistent key-value store of the player's settings and progress.
//
// It is an SQLite database, "userdefault.sqlite" in the writable path, holding one table
// (key TEXT PRIMARY KEY, value TEXT). Every write is its own transaction (setStringsForKeys makes several
// writes one) and is visible to reads at once;
// the database runs in write-ahead-log mode, so a committed write already survives the process being
// killed, and flush() checkpoints the log into the database with full syncs, which makes everything written
// so far durable on disk. Keys and values are byte strings of any content (separators, non-ASCII bytes,
// NUL bytes).
//
// No call ever waits for a lock after the run's first open, which waits a short while (1.5 s at most) for a
// lock held for a moment: the game's frames must not freeze. A running copy of the game holds the file with
// an advisory lock for as long as it has it open; a second copy finds that lock, reads the records but
// never writes over them, so that the first copy's progress is not overwritten. A file locked by
// another program is treated the same way. A file that can be read but not written (no permission) is read,
// and every write first tries again to open it for writing.
//
// The file is the player's and may hold anything: it is opened defensively (no trigger or view of the file
// ever runs) and its schema must be the one table the store writes. A file that SQLite cannot read as a
// sound database (garbage, truncation, damaged pages) or whose schema is foreign is logged and moved aside,
// with its log, to "userdefault.sqlite.damaged-<n>" (never overwritten); every record that can still be read
// from the kept copy's table is carried into the fresh file (getSalvage() says what). A read that fails
// (the disk reports an error) is tried once more; a file that still cannot be read is left as it is, never
// moved aside. A store whose file cannot be opened or read (no permission, a folder in its place, a link,
// a read error) is logged and runs in memory for the rest of the run, leaving the file as it is.
//
// A store held elsewhere at start is waited for a short while; later, every write tries to take it again.
// A store whose path no longer names the open file (its folder removed, the file renamed) is opened again
// at its path at the next write and given every record this copy holds. When the records found at such a
// moment are no longer those this copy read at its start, another copy has saved since: nothing of this
// copy is written over them, and takeChangedElsewhere() tells the caller to read them again.
//
// Every failure is logged with the file and the cause; getProblem() says the last one in plain words.
#include <string>
#include <utility>
#include <vector>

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

    /// What was carried over from a damaged file moved aside in this run.
    struct Salvage {
        std::string keptAs;             // the damaged copy's path
        std::vector<std::string> keys;  // the keys carried into the fresh file
    };

    /// The one store of the game's records; opened on first use and never destroyed (valid during process
    /// exit).
    static UserDefault* getInstance();
    /// A store of its own at `path` (for data kept apart from the game's records); opened on first use.
    explicit UserDefault(const std::string& path) : configuredPath_(path) {}

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    /// The value stored under `key`; "" when there is none (or the store cannot be read).
    std::string getStringForKey(const std::string& key);
    /// Stores `value` under `key`, replacing an earlier one. Returns false (logged) when it failed; in
    /// memory it succeeds for the rest of the run.
    bool setStringForKey(const std::string& key, const std::string& value);
    /// Removes the value under `key` (nothing happens when there is none). Returns false when it failed.
    bool deleteValueForKey(const std::string& key);
    /// Stores every pair in one transaction: all of them reach the file, or none. Returns false (logged)
    /// when it failed.
    bool setStringsForKeys(const std::vector<std::pair<std::string, std::string>>& entries);
    /// Removes the values under `keys` in one transaction. Returns false when it failed.
    bool deleteValuesForKeys(const std::vector<std::string>& keys);
    /// Every key and value of the store, in key order (empty when it cannot be read).
    std::vector<std::pair<std::string, std::string>> getAll();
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
    /// Whether the store runs in memory because the disk failed to read its file (tried twice).
    bool isUnreadable() const { return isInMemory() && unreadable_; }

    /// A damaged file moved aside in this run and what was carried from it; null when none was.
    const Salvage* getSalvage() const { return salvage_.keptAs.empty() ? nullptr : &salvage_; }
    /// Whether the store found, when it took its file back, records another copy saved since this copy
    /// read them; cleared by the call.
    bool takeChangedElsewhere() { return std::exchange(changedElsewhere_, false); }

    /// Closes the store; the next use opens the database at `path` (or, when empty, its default one).
    void setFilePath(const std::string& path);
    /// Closes the store; the next use opens the database at `path` (or, when empty, the default one in the
    /// writable path). Tests use it to point the store at a file of their own and to reopen it.
    static void resetForTests(const std::string& path = "");
    /// Called with the name of each step that moves a damaged file aside, once the step is done; tests end
    /// the process there to find the files as a kill at that moment leaves them.
    static void setMoveStepHookForTests(void (*hook)(const char* step));

private:
    UserDefault() = default;

    enum class OpenResult { Ok, Damaged, Unavailable, ReadError };
    using Records = std::vector<std::pair<std::string, std::string>>;

    bool ensureOpen();
    OpenResult openAt(const std::string& path);
    OpenResult openOnce(const std::string& path);
    OpenResult checkSchema(const std::string& path, bool writable);
    OpenResult openShared(const std::string& path, const std::string& problem);
    OpenResult openForReading(const std::string& path, Access access, const std::string& problem);
    OpenResult finishOpen(const std::string& path, bool writable);
    OpenResult failOpen(const std::string& path, const char* what, int code, const std::string& cause = "");
    bool takeFileLock(const std::string& path);
    void openInMemory(const std::string& path, std::string cause);
    void close();
    void finalizeStatements();
    void closeDatabase();
    bool prepareStatements();
    // Moves the damaged file at `path` aside with its log; returns the kept copy's path ("" when it failed).
    std::string moveAside(const std::string& path);
    void keepLoneLogAside(const std::string& path);
    // Puts a fresh store made after damage in its place when a kill came before it got there.
    void placeFreshStore(const std::string& path);
    void salvageFrom(const std::string& copy);
    void salvageRecords(const std::string& copy, const std::string& readFrom);
    // Opens `path` after damage was found there: moves it aside, opens a fresh store, carries the records.
    void replaceDamaged(const std::string& path);
    bool insertAll(const Records& records);
    // Takes the file back for writing after it was held elsewhere or left its path; false when it cannot.
    bool takeBack();
    bool isStillAtPath() const;
    std::string snapshot();
    // Called when a statement reports a damaged database while running: keeps the file aside and
    // continues with a fresh store. Returns whether the store is usable again.
    bool recoverFromDamage(int code);
    // Whether a write may go to the file now; a read-only file is opened again first, in case it has been
    // made writable since.
    bool mayWrite(const char* what, const std::string& key);
    bool runWrite(sqlite3_stmt* UserDefault::*stmt, const char* what, const std::string& key,
                  const std::string* value);
    int stepWrite(sqlite3_stmt* statement, const std::string& key, const std::string* value);
    bool runTransaction(const char* what, const std::vector<std::string>& keys,
                        const std::vector<const std::string*>& values, sqlite3_stmt* UserDefault::*stmt);
    void noteFailure(const char* what, const std::string& key, int code);

    std::string configuredPath_;  // "" = default location
    std::string openPath_;
    Access access_ = Access::Writable;
    std::string problem_;
    bool walMode_ = false;
    bool started_ = false;       // the first open of the run is done: later opens never wait
    std::string startSnapshot_;  // the records as this copy first read them
    bool changedElsewhere_ = false;
    bool unreadable_ = false;
    Salvage salvage_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

}  // namespace eng
