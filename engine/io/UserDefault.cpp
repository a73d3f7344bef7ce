#include "engine/io/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kFileName = "userdefault.sqlite";
constexpr const char* kMemory = ":memory:";

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Whether the file at `path` exists with content that cannot be an SQLite database: it does not start
// with the database header. Checked before SQLite opens it, so that SQLite never touches (and, on
// closing, never resets) a log file lying beside a file that is not a database.
bool hasForeignContent(const std::string& path) {
    static const char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;  // unreadable: SQLite reports it as a file it cannot open
    char head[sizeof kMagic] = {};
    size_t got = std::fread(head, 1, sizeof head, file);
    // A read that failed says nothing about the content: SQLite reads the file again and reports it.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return false;
    return got < sizeof head || std::memcmp(head, kMagic, sizeof head) != 0;
}

// A read of the file that the disk failed (not a file cut short, which is damage, nor a write that found no
// room): tried again, and never taken for damage.
bool isReadError(int code) {
    return code == SQLITE_IOERR_READ;
}

// The error code a check reports in its text for a page it could not get ("... error code=266"); 0 when
// it names none.
int codeInCheck(const std::string& check) {
    static const std::string kMark = "error code=";
    for (size_t at = check.find(kMark); at != std::string::npos; at = check.find(kMark, at + 1)) {
        const int code = std::atoi(check.c_str() + at + kMark.size());
        if (isReadError(code)) return code;
    }
    return 0;
}

// The file is the player's: nothing written in it may run. Triggers and views of the file never run, and
// the schema cannot be used to reach functions of the program.
void harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

constexpr const char* kTableSql = "CREATE TABLE data (key TEXT PRIMARY KEY, value TEXT)";

std::string columnBytes(sqlite3_stmt* stmt, int column) {
    const void* bytes = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    return bytes && size > 0 ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size))
                             : std::string();
}

// Whether `sql` makes the store's own table: the statement it writes, whatever the spacing and case. A table
// of that name with anything more (a check, a default, no row ids, a virtual table) is foreign.
bool isOwnTableSql(const std::string& sql) {
    std::string compact;
    for (unsigned char c : sql) {
        if (!std::isspace(c)) compact += static_cast<char>(std::tolower(c));
    }
    return compact == "createtabledata(keytextprimarykey,valuetext)";
}

// Whether the schema of `db` is the store's own: the one table "data" (key, value) with its key's index,
// and nothing else (no trigger, view, other table or index). `empty` tells a file with no schema yet.
// Returns SQLITE_OK, SQLITE_FORMAT for a foreign schema, or the error of the read.
int checkOwnSchema(sqlite3* db, bool* empty) {
    sqlite3_stmt* stmt = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool table = false;
    bool foreign = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const std::string type = columnBytes(stmt, 0);
        const std::string name = columnBytes(stmt, 1);
        const std::string owner = columnBytes(stmt, 2);
        const std::string sql = columnBytes(stmt, 3);
        if (type == "table" && name == "data" && isOwnTableSql(sql)) {
            table = true;
        } else if (!(type == "index" && name == "sqlite_autoindex_data_1" && owner == "data")) {
            foreign = true;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    *empty = !table && !foreign;
    if (foreign) return SQLITE_FORMAT;
    if (!table) return SQLITE_OK;
    // The table's columns: "key" (the primary key) and "value".
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('data')", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        columns.push_back(columnBytes(stmt, 0) + (sqlite3_column_int(stmt, 1) == 1 ? "*" : ""));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    return columns == std::vector<std::string>{"key*", "value"} ? SQLITE_OK : SQLITE_FORMAT;
}

bool isDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Runs a statement that yields at most one text row (a pragma); `out` receives that row's first column.
int stepOne(sqlite3* db, const char* sql, std::string* out = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && out) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *out = text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc == SQLITE_ROW) {
        // A quick check lists every problem on its own row; a second row means more than "ok".
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && out) *out += "\n...";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    int finalizeRc = sqlite3_finalize(stmt);
    return rc != SQLITE_OK ? rc : finalizeRc;
}

void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Values are bound as blobs so that any byte string, including NUL bytes and bytes that are not UTF-8,
// is stored and read back exactly; the column's text affinity leaves blobs as they are.
void bindBytes(sqlite3_stmt* stmt, int index, const std::string& bytes) {
    if (bytes.empty()) {
        sqlite3_bind_zeroblob(stmt, index, 0);
    } else {
        sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
}

// Whether this process may make files in the folder of `path` (by its effective rights).
bool isFolderWritable(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

off_t fileSize(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// The path as an SQLite file URI, so that a query parameter can follow it.
std::string fileUri(const std::string& path, const char* query) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?" + query;
}

bool isBusyCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The cause of a failed call as SQLite and the operating system say it, for the log.
std::string causeOf(sqlite3* db, int code) {
    std::string cause = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) cause += std::string(" (") + std::strerror(systemError) + ")";
    return cause;
}

// Why the file at `path` cannot be opened at all, in words a player understands.
std::string openCause(const std::string& path, sqlite3* db, int code) {
    struct stat st;
    if (code == SQLITE_CANTOPEN_SYMLINK) return "it is a link, not the file itself";
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "it is a folder";
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return "it is a link, not the file itself";
    int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError == 0 && ::access(path.c_str(), F_OK) != 0) systemError = errno;
    switch (systemError) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case ENOENT:
            return "its folder does not exist";
        case ENOTDIR:
            return "a file stands where its folder should be";
        case EROFS:
            return "the disk can only be read";
        case 0:
            return "the file cannot be opened";
        default:
            return std::strerror(systemError);
    }
}

// The cause of a failed call in words a player understands.
std::string plainCause(sqlite3* db, int code) {
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError == ENOSPC || systemError == EDQUOT) return "the disk is full";
    if (systemError == EFBIG) return "the file has grown to the largest size allowed";
    if (systemError == EACCES || systemError == EPERM || systemError == EROFS)
        return "the file can only be read";
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "the file can only be read";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using it";
        case SQLITE_CANTOPEN:
            return "the file cannot be opened";
        case SQLITE_IOERR:
            return systemError != 0 ? std::string("the disk reported an error: ") + std::strerror(systemError)
                                    : "the disk reported an error";
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return "the file is damaged";
        default:
            return sqlite3_errstr(code);
    }
}

// Free names for a copy kept aside: "<path>.damaged-<n>", with none of its companions taken either.
std::string freeCopyName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string target = path + ".damaged-" + std::to_string(n);
        if (!exists(target) && !exists(target + "-wal") && !exists(target + "-journal") &&
            !exists(target + "-shm"))
            return target;
    }
}

// A fingerprint of the records (in key order); "unread" when they cannot be read.
std::string fingerprint(const std::vector<std::pair<std::string, std::string>>& records, bool read) {
    if (!read) return "unread";
    uint64_t hash = eng::FNV1A_64_BASIS;
    auto mix = [&hash](const std::string& bytes) {
        hash = eng::fnv1a64(bytes, eng::fnv1a64(std::to_string(bytes.size()) + ":", hash));
    };
    for (const auto& [key, value] : records) {
        mix(key);
        mix(value);
    }
    return std::to_string(records.size()) + "/" + std::to_string(hash);
}

void makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
}

void (*s_moveStepHook)(const char*) = nullptr;

// The name a fresh store is made under after damage, beside the store's own.
constexpr const char* kFreshSuffix = ".fresh";

void removeStoreFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-journal", "-shm"}) ::unlink((path + suffix).c_str());
}

void moveStepDone(const char* step) {
    if (s_moveStepHook) s_moveStepHook(step);
}

constexpr auto kStartWait = std::chrono::milliseconds(1500);
constexpr auto kWaitStep = std::chrono::milliseconds(20);

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

void UserDefault::resetForTests(const std::string& path) {
    getInstance()->setFilePath(path);
}

void UserDefault::setMoveStepHookForTests(void (*hook)(const char* step)) {
    s_moveStepHook = hook;
}

void UserDefault::setFilePath(const std::string& path) {
    close();
    configuredPath_ = path;
    problem_.clear();
    started_ = false;
    startSnapshot_.clear();
    changedElsewhere_ = false;
    salvage_ = Salvage();
}

std::string UserDefault::getFilePath() const {
    return configuredPath_.empty() ? FileUtils::getInstance()->getWritablePath() + kFileName
                                   : configuredPath_;
}

UserDefault::Access UserDefault::getAccess() {
    ensureOpen();
    return access_;
}

void UserDefault::finalizeStatements() {
    for (sqlite3_stmt** stmt : {&get_, &set_, &del_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

void UserDefault::closeDatabase() {
    finalizeStatements();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void UserDefault::close() {
    closeDatabase();
    // Only once SQLite has let go of the file: closing any descriptor of it would drop SQLite's own locks.
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    openPath_.clear();
    access_ = Access::Writable;
    walMode_ = false;
}

bool UserDefault::ensureOpen() {
    if (db_) return true;
    const std::string path = getFilePath();
    const OpenResult result = openAt(path);
    if (result == OpenResult::Damaged) {
        replaceDamaged(path);
    } else if (result != OpenResult::Ok) {
        openInMemory(path, problem_);
    }
    if (db_ && !started_) {
        started_ = true;
        startSnapshot_ = snapshot();
    }
    return db_ != nullptr;
}

void UserDefault::replaceDamaged(const std::string& path) {
    const std::string copy = moveAside(path);
    if (copy.empty()) {
        openInMemory(path, problem_);
        return;
    }
    // The fresh store is made under a name of its own and takes the store's name only once it holds what
    // could be carried over: a kill before that leaves the damaged file in its place, to be kept aside and
    // read again at the next start; a kill after it leaves the fresh store, which the next start puts in
    // place (see placeFreshStore).
    const std::string fresh = path + kFreshSuffix;
    removeStoreFiles(fresh);
    bool carried = false;
    if (openAt(fresh) == OpenResult::Ok && access_ == Access::Writable) {
        salvageFrom(copy);
        carried = true;
        flush();
        close();
        moveStepDone("fresh store made");
    } else {
        close();
        removeStoreFiles(fresh);
    }
    // The damaged file's names go, the file before its log (a log found alone at the next open is kept
    // aside in its turn); the shared-memory index is rebuilt from a log, so it is simply dropped.
    ::unlink(path.c_str());
    moveStepDone("file unlinked");
    for (const char* suffix : {"-wal", "-journal"}) ::unlink((path + suffix).c_str());
    ::unlink((path + "-shm").c_str());
    moveStepDone("log unlinked");
    if (exists(fresh)) {
        ::rename(fresh.c_str(), path.c_str());
        moveStepDone("fresh store in place");
    }
    if (openAt(path) != OpenResult::Ok) openInMemory(path, problem_);
    if (db_ && !carried) {
        // The fresh store could not be made beside it: what can be read is carried into this one.
        salvageFrom(copy);
    }
}

void UserDefault::placeFreshStore(const std::string& path) {
    const std::string fresh = path + kFreshSuffix;
    if (!exists(fresh)) return;
    if (exists(path)) {
        // Made before a kill while the damaged file still stood here: that file is kept aside again.
        removeStoreFiles(fresh);
        return;
    }
    if (::rename(fresh.c_str(), path.c_str()) == 0) {
        platformLog(LogLevel::Error, kTag, "put the fresh store \"%s\" made after damage in its place",
                    fresh.c_str());
    }
}

UserDefault::OpenResult UserDefault::openAt(const std::string& path) {
    // A log left alone goes aside before a fresh store takes the name: it is not the fresh store's.
    keepLoneLogAside(path);
    placeFreshStore(path);
    unreadable_ = false;
    OpenResult result = openOnce(path);
    if (result != OpenResult::ReadError) return result;
    platformLog(LogLevel::Error, kTag, "a read of \"%s\" failed; trying once more", path.c_str());
    result = openOnce(path);
    if (result != OpenResult::ReadError) return result;
    platformLog(LogLevel::Error, kTag, "cannot read \"%s\": %s; the file is left as it is", path.c_str(),
                problem_.c_str());
    unreadable_ = true;
    return OpenResult::Unavailable;
}

UserDefault::OpenResult UserDefault::openOnce(const std::string& path) {
    problem_.clear();
    if (hasForeignContent(path)) {
        platformLog(LogLevel::Error, kTag, "cannot read \"%s\": not a database (the file is damaged)",
                    path.c_str());
        problem_ = "the file is damaged";
        return OpenResult::Damaged;
    }
    // A link is not followed: SQLite would keep its log beside the link's target, outside the saves folder.
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return failOpen(path, "cannot open", rc);
    sqlite3_extended_result_codes(db_, 1);
    harden(db_);
    // A lock held elsewhere is waited for a short while at the start only (a backup program reading the
    // file); later it is reported at once: waiting for it would freeze the game's frames.
    sqlite3_busy_timeout(db_, started_ ? 0 : static_cast<int>(kStartWait.count()));
    if (!takeFileLock(path)) return openShared(path, "another copy of the game is using it");
    if (sqlite3_db_readonly(db_, "main") == 1) {
        platformLog(LogLevel::Error, kTag,
                    "cannot write \"%s\": the file is read-only; it is read, not saved", path.c_str());
        return openForReading(path, Access::ReadOnly, "the file can only be read");
    }
    const OpenResult result = finishOpen(path, true);
    if (db_) sqlite3_busy_timeout(db_, 0);
    return result;
}

bool UserDefault::takeFileLock(const std::string& path) {
    // An advisory lock of its own kind (not SQLite's record locks), held while the store is open: it marks
    // the file as taken by this copy of the game.
    lockFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lockFd_ < 0) return true;  // SQLite has the file open; without a lock the copies are not told apart
    const auto deadline =
        std::chrono::steady_clock::now() + (started_ ? std::chrono::milliseconds(0) : kStartWait);
    for (;;) {
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kWaitStep);
    }
    const int error = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    return error != EWOULDBLOCK;
}

UserDefault::OpenResult UserDefault::openShared(const std::string& path, const std::string& problem) {
    close();
    platformLog(LogLevel::Error, kTag, "\"%s\" is in use: %s; this run reads it but saves nothing",
                path.c_str(), problem.c_str());
    return openForReading(path, Access::HeldElsewhere, problem);
}

UserDefault::OpenResult UserDefault::openForReading(const std::string& path, Access access,
                                                    const std::string& problem) {
    closeDatabase();  // the file lock, when this copy holds one, stays
    // A file that nobody writes and that has no log to replay is opened as unchanging: that needs no log
    // and no shared-memory file beside it, so nothing is made in a folder that may not be writable, and
    // nothing is left there that would keep the file read-only once it may be written again. The file of
    // another copy of the game changes while it is read, and is read through its log.
    const bool unchanging = access == Access::ReadOnly && fileSize(path + "-wal") == 0;
    const std::string name = unchanging ? fileUri(path, "immutable=1") : path;
    int rc = sqlite3_open_v2(name.c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return failOpen(path, "cannot open", rc);
    sqlite3_extended_result_codes(db_, 1);
    harden(db_);
    sqlite3_busy_timeout(db_, 0);
    access_ = access;
    problem_ = problem;
    return finishOpen(path, false);
}

UserDefault::OpenResult UserDefault::finishOpen(const std::string& path, bool writable) {
    // A file that opens for writing but cannot be prepared for it (a folder where SQLite cannot make its
    // log, a disk without room for it) is still read; every write tries the file again.
    auto fail = [&](const char* what, int code) {
        if (!writable || isDamageCode(code) || isReadError(code)) return failOpen(path, what, code);
        const std::string problem =
            isFolderWritable(path) ? plainCause(db_, code) : "the folder can only be read";
        platformLog(LogLevel::Error, kTag, "cannot write \"%s\": %s (%s); it is read, not saved",
                    path.c_str(), problem.c_str(), causeOf(db_, code).c_str());
        return openForReading(path, Access::ReadOnly, problem);
    };
    // The file is checked before anything is written to it (the log mode is written in its header), so
    // that a damaged or foreign file is kept aside exactly as it was found.
    std::string check;
    int rc = stepOne(db_, "PRAGMA quick_check", &check);
    if (isBusyCode(rc)) {
        if (writable) return openShared(path, "another program is using it");
        // Held by a program that lets nobody read: this run has nothing to read, and saves nothing.
        platformLog(LogLevel::Error, kTag, "cannot read \"%s\": %s", path.c_str(), causeOf(db_, rc).c_str());
        openPath_ = path;
        return OpenResult::Ok;
    }
    if (rc != SQLITE_OK) return fail("cannot check", rc);
    if (check != "ok") {
        if (const int code = codeInCheck(check)) {
            // The check could not read a page: the disk failed, the file may well be sound.
            platformLog(LogLevel::Error, kTag, "cannot check \"%s\": %s", path.c_str(), check.c_str());
            return failOpen(path, "cannot read", code);
        }
        return failOpen(path, "damaged store", SQLITE_CORRUPT, "failed its check: " + check);
    }
    const OpenResult schema = checkSchema(path, writable);
    if (schema != OpenResult::Ok || !writable) return schema;
    if (writable) {
        // Write-ahead log with normal syncing: commits are cheap and survive the process dying; the
        // checkpoint in flush() syncs the log and the database. Where the log cannot be used (a file
        // system without shared memory), every commit is synced instead.
        std::string mode;
        rc = stepOne(db_, "PRAGMA journal_mode=WAL", &mode);
        if (isBusyCode(rc)) return openShared(path, "another program is using it");
        if (rc != SQLITE_OK) return fail("cannot read", rc);
        walMode_ = mode == "wal";
        rc = stepOne(db_, walMode_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
        if (rc != SQLITE_OK) return fail("cannot read", rc);
    }

    return OpenResult::Ok;
}

UserDefault::OpenResult UserDefault::checkSchema(const std::string& path, bool writable) {
    bool empty = false;
    int rc = checkOwnSchema(db_, &empty);
    if (rc == SQLITE_FORMAT) {
        // A sound database that holds more than the store's table, or another table: a foreign file.
        return failOpen(path, "foreign store", SQLITE_FORMAT,
                        "its schema is not the store's one table \"data\" (key, value)");
    }
    if (rc != SQLITE_OK) return failOpen(path, "cannot check", rc);
    if (empty && writable) {
        rc = stepOne(db_, kTableSql);
        if (rc != SQLITE_OK && !isDamageCode(rc)) {
            const std::string problem =
                isFolderWritable(path) ? plainCause(db_, rc) : "the folder can only be read";
            platformLog(LogLevel::Error, kTag, "cannot write \"%s\": %s (%s); it is read, not saved",
                        path.c_str(), problem.c_str(), causeOf(db_, rc).c_str());
            return openForReading(path, Access::ReadOnly, problem);
        }
        if (rc != SQLITE_OK) return failOpen(path, "cannot prepare", rc);
    }
    if (!prepareStatements()) {
        // A file that is only read may simply hold no table yet: nothing to read.
        if (!writable && empty) {
            openPath_ = path;
            return OpenResult::Ok;
        }
        return failOpen(path, "cannot prepare", sqlite3_errcode(db_));
    }
    openPath_ = path;
    return OpenResult::Ok;
}

UserDefault::OpenResult UserDefault::failOpen(const std::string& path, const char* what, int code,
                                              const std::string& cause) {
    // A call made before extended codes were asked for reports the primary code only.
    if (db_ && code == (sqlite3_extended_errcode(db_) & 0xff)) code = sqlite3_extended_errcode(db_);
    const std::string said = cause.empty() ? causeOf(db_, code) : cause;
    const bool readError = isReadError(code);
    const std::string plain = readError                              ? plainCause(db_, code)
                              : isDamageCode(code) || !cause.empty() ? "the file is damaged"
                              : (code & 0xff) == SQLITE_CANTOPEN     ? openCause(path, db_, code)
                                                                     : plainCause(db_, code);
    // The file of another copy of the game is never moved aside: that copy has it open.
    const bool damaged = isDamageCode(code) && access_ != Access::HeldElsewhere;
    // A damaged file's log stays as it is, to be kept aside with the file.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    platformLog(LogLevel::Error, kTag, "%s \"%s\": %s%s", what, path.c_str(), said.c_str(),
                isDamageCode(code) ? " (the file is damaged)" : "");
    close();
    problem_ = plain;
    return damaged ? OpenResult::Damaged : readError ? OpenResult::ReadError : OpenResult::Unavailable;
}

bool UserDefault::prepareStatements() {
    finalizeStatements();
    return sqlite3_prepare_v2(db_, "SELECT value FROM data WHERE key = ?1", -1, &get_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO data (key, value) VALUES (?1, ?2)", -1, &set_,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM data WHERE key = ?1", -1, &del_, nullptr) == SQLITE_OK;
}

void UserDefault::openInMemory(const std::string& path, std::string cause) {
    close();
    platformLog(LogLevel::Error, kTag,
                "the store runs in memory: \"%s\" cannot be used (%s); nothing will be saved in this run",
                path.c_str(), cause.c_str());
    if (sqlite3_open(kMemory, &db_) != SQLITE_OK || stepOne(db_, kTableSql) != SQLITE_OK ||
        !prepareStatements()) {
        platformLog(LogLevel::Error, kTag, "cannot make the memory store: %s",
                    db_ ? sqlite3_errmsg(db_) : "out of memory");
        close();
        return;
    }
    openPath_ = kMemory;
    access_ = Access::InMemory;
    problem_ = cause.empty() ? "the file cannot be opened" : cause;
}

std::string UserDefault::moveAside(const std::string& path) {
    const std::string target = freeCopyName(path);
    // The kept copy is whole at every moment: its log (and journal) is linked in first and the file after
    // it, so that the copy's name never stands without its log. The names at `path` stay until the fresh
    // store is ready to take their place.
    std::vector<std::string> companions;
    for (const char* suffix : {"-wal", "-journal"}) {
        if (exists(path + suffix)) companions.push_back(suffix);
    }
    auto undo = [&] {
        for (const std::string& suffix : companions) ::unlink((target + suffix).c_str());
    };
    for (const std::string& suffix : companions) {
        if (::link((path + suffix).c_str(), (target + suffix).c_str()) != 0) {
            const int error = errno;
            undo();
            platformLog(LogLevel::Error, kTag, "cannot move the damaged store \"%s\" aside: %s", path.c_str(),
                        std::strerror(error));
            return "";
        }
        moveStepDone("log linked");
    }
    if (::link(path.c_str(), target.c_str()) != 0) {
        const int error = errno;
        undo();
        platformLog(LogLevel::Error, kTag, "cannot move the damaged store \"%s\" aside: %s", path.c_str(),
                    std::strerror(error));
        return "";
    }
    moveStepDone("file linked");
    platformLog(LogLevel::Error, kTag, "the damaged store was kept as \"%s\"; starting a fresh store",
                target.c_str());
    return target;
}

void UserDefault::keepLoneLogAside(const std::string& path) {
    if (exists(path)) return;
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string log = path + suffix;
        if (!exists(log)) continue;
        if (fileSize(log) == 0) {
            ::unlink(log.c_str());  // holds nothing
            continue;
        }
        // A log without its file must not be replayed into a fresh store, nor dropped: it may be all that
        // is left of the player's last saves.
        const std::string target = freeCopyName(path) + suffix;
        if (::rename(log.c_str(), target.c_str()) == 0) {
            platformLog(LogLevel::Error, kTag, "found the log \"%s\" without its store; kept it as \"%s\"",
                        log.c_str(), target.c_str());
        } else {
            platformLog(LogLevel::Error, kTag,
                        "found the log \"%s\" without its store; cannot keep it aside: %s", log.c_str(),
                        std::strerror(errno));
        }
    }
    ::unlink((path + "-shm").c_str());
}

// The size of the whole pages of the database file at `path` (by the page size in its header), when the
// file ends inside a page; 0 when it ends on a page's end or has no header to tell.
off_t wholePagesOf(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    unsigned char head[18] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got < sizeof head) return 0;
    const off_t pageSize = head[16] == 0 && head[17] == 1 ? 65536 : (head[16] << 8 | head[17]);
    if (pageSize < 512) return 0;
    const off_t size = fileSize(path);
    return size % pageSize == 0 ? 0 : size / pageSize * pageSize;
}

// Reads the file's pages itself, for the records a damaged b-tree no longer leads to: every leaf page of a
// table (the store has one table besides the schema on page 1) that is not on the free list, each cell a
// record of two columns (key, value) read with its overflow pages. A key found twice keeps the value of
// the larger row id (the later write).
class LeafPageScan {
public:
    explicit LeafPageScan(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
        if (!file_) return;
        const std::string head = page(1);
        if (head.size() < 100) return;
        const auto byte = [&head](size_t at) { return static_cast<unsigned char>(head[at]); };
        pageSize_ = byte(16) == 0 && byte(17) == 1 ? 65536 : (byte(16) << 8 | byte(17));
        usable_ = pageSize_ - byte(20);
        std::fseek(file_, 0, SEEK_END);
        pages_ = pageSize_ >= 512 ? static_cast<uint32_t>(std::ftell(file_) / pageSize_) : 0;
        // The free list, so that pages of records deleted long ago are not read.
        for (uint32_t trunk = be32(head, 32), guard = 0; trunk != 0 && trunk <= pages_ && guard < pages_;
             ++guard) {
            free_.insert(trunk);
            const std::string bytes = page(trunk);
            if (bytes.size() < 8) break;
            const uint32_t leaves = be32(bytes, 4);
            for (uint32_t i = 0; i < leaves && 8 + 4 * i + 4 <= bytes.size(); ++i)
                free_.insert(be32(bytes, 8 + 4 * i));
            trunk = be32(bytes, 0);
        }
    }
    ~LeafPageScan() {
        if (file_) std::fclose(file_);
    }
    LeafPageScan(const LeafPageScan&) = delete;
    LeafPageScan& operator=(const LeafPageScan&) = delete;

    /// Every record found: key -> (row id, value).
    std::map<std::string, std::pair<int64_t, std::string>> records() {
        std::map<std::string, std::pair<int64_t, std::string>> found;
        for (uint32_t number = 2; number <= pages_; ++number) {
            if (free_.count(number)) continue;
            const std::string bytes = page(number);
            if (bytes.size() < 8 || static_cast<unsigned char>(bytes[0]) != 0x0D) continue;
            const uint32_t cells = be16(bytes, 3);
            for (uint32_t i = 0; i < cells && 8 + 2 * i + 2 <= bytes.size(); ++i) {
                std::string key;
                std::string value;
                int64_t rowid = 0;
                if (!readCell(bytes, be16(bytes, 8 + 2 * i), &rowid, &key, &value)) continue;
                auto at = found.find(key);
                if (at == found.end() || at->second.first < rowid) found[key] = {rowid, value};
            }
        }
        return found;
    }

private:
    static uint32_t be16(const std::string& b, size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(b[at]) << 8 |
                                     static_cast<unsigned char>(b[at + 1]));
    }
    static uint32_t be32(const std::string& b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
    // An SQLite variable-length integer at `at`; false when it runs past `end`.
    static bool varint(const std::string& b, size_t& at, size_t end, int64_t* out) {
        uint64_t value = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= end) return false;
            const unsigned char c = static_cast<unsigned char>(b[at++]);
            if (i == 8) {
                value = value << 8 | c;
                break;
            }
            value = value << 7 | (c & 0x7f);
            if (!(c & 0x80)) break;
        }
        *out = static_cast<int64_t>(value);
        return true;
    }
    std::string page(uint32_t number) {
        std::string bytes(static_cast<size_t>(number == 1 ? 100 : pageSize_), '\0');
        if (std::fseek(file_, static_cast<long>(number - 1) * pageSize_, SEEK_SET) != 0) return "";
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file_));
        return bytes;
    }
    bool readCell(const std::string& leaf, size_t at, int64_t* rowid, std::string* key, std::string* value) {
        int64_t size = 0;
        if (at >= leaf.size() || !varint(leaf, at, leaf.size(), &size) ||
            !varint(leaf, at, leaf.size(), rowid) || size < 2 || size > (1 << 26))
            return false;
        // The payload: on the page up to the local size, the rest on the overflow pages.
        const int64_t u = usable_;
        const int64_t most = u - 35;
        const int64_t least = (u - 12) * 32 / 255 - 23;
        int64_t local = size;
        if (size > most) {
            local = least + (size - least) % (u - 4);
            if (local > most) local = least;
        }
        if (at + static_cast<size_t>(local) > leaf.size()) return false;
        std::string payload = leaf.substr(at, static_cast<size_t>(local));
        if (local < size) {
            if (at + static_cast<size_t>(local) + 4 > leaf.size()) return false;
            uint32_t next = be32(leaf, at + static_cast<size_t>(local));
            for (uint32_t guard = 0; static_cast<int64_t>(payload.size()) < size; ++guard) {
                if (next < 2 || next > pages_ || guard > pages_) return false;
                const std::string overflow = page(next);
                if (overflow.size() < static_cast<size_t>(u)) return false;
                payload +=
                    overflow.substr(4, static_cast<size_t>(std::min<int64_t>(u - 4, size - payload.size())));
                next = be32(overflow, 0);
            }
        }
        // A record of two columns: the key (text or blob) and the value (text, blob or null).
        size_t pos = 0;
        int64_t headerSize = 0;
        int64_t keyType = 0;
        int64_t valueType = 0;
        if (!varint(payload, pos, payload.size(), &headerSize) ||
            !varint(payload, pos, payload.size(), &keyType) ||
            !varint(payload, pos, payload.size(), &valueType) || static_cast<int64_t>(pos) != headerSize)
            return false;
        const auto length = [](int64_t type) -> int64_t {
            return type >= 12 ? (type - 12) / 2 : type == 0 ? 0 : -1;
        };
        const int64_t keyLength = length(keyType);
        const int64_t valueLength = length(valueType);
        if (keyType < 12 || valueLength < 0 || headerSize + keyLength + valueLength != size) return false;
        *key = payload.substr(static_cast<size_t>(headerSize), static_cast<size_t>(keyLength));
        *value =
            payload.substr(static_cast<size_t>(headerSize + keyLength), static_cast<size_t>(valueLength));
        return true;
    }

    std::FILE* file_ = nullptr;
    int64_t pageSize_ = 0;
    int64_t usable_ = 0;
    uint32_t pages_ = 0;
    std::set<uint32_t> free_;
};

// Copies the first `bytes` bytes of `from` to a new file `to`.
bool copyPrefix(const std::string& from, const std::string& to, off_t bytes) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(to.c_str(), "wbx");
    bool ok = out != nullptr;
    char buffer[8192];
    while (ok && bytes > 0) {
        const size_t want = static_cast<size_t>(std::min<off_t>(bytes, sizeof buffer));
        ok = std::fread(buffer, 1, want, in) == want && std::fwrite(buffer, 1, want, out) == want;
        bytes -= static_cast<off_t>(want);
    }
    std::fclose(in);
    if (out && std::fclose(out) != 0) ok = false;
    return ok;
}

void UserDefault::salvageFrom(const std::string& copy) {
    // A file that ends inside a page is read without that page: SQLite would fill its missing part with
    // zeros, and the records on it would come out with bytes they never had.
    std::string readFrom = copy;
    const std::string cut = copy + ".whole-pages";
    if (const off_t whole = wholePagesOf(copy)) {
        if (copyPrefix(copy, cut, whole) &&
            (!exists(copy + "-wal") || ::link((copy + "-wal").c_str(), (cut + "-wal").c_str()) == 0))
            readFrom = cut;
    }
    salvageRecords(copy, readFrom);
    if (readFrom != copy) {
        for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((cut + suffix).c_str());
    }
}

void UserDefault::salvageRecords(const std::string& copy, const std::string& readFrom) {
    // The kept copy is read as it is, through its log, with nothing of the file allowed to run, and only
    // from a real table of the store's name; a page that cannot be read is stepped over.
    const bool hadShm = exists(readFrom + "-shm");
    sqlite3* source = nullptr;
    Records found;
    std::string stopped;
    if (sqlite3_open_v2(readFrom.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) ==
        SQLITE_OK) {
        harden(source);
        // A file cut short still shows the pages it has: without this its schema does not even load. The
        // connection only reads.
        sqlite3_db_config(source, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
        sqlite3_db_config(source, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        sqlite3_stmt* stmt = nullptr;
        std::string count;
        if (stepOne(source,
                    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'data' AND "
                    "sql LIKE 'CREATE TABLE%'",
                    &count) == SQLITE_OK &&
            count == "1" &&
            sqlite3_prepare_v2(
                source, "SELECT rowid, key, value FROM data NOT INDEXED WHERE rowid > ?1 ORDER BY rowid", -1,
                &stmt, nullptr) == SQLITE_OK) {
            std::map<std::string, std::string> byKey;
            sqlite3_int64 from = INT64_MIN;
            sqlite3_int64 jump = 1;
            for (int failures = 0; failures < 48;) {
                sqlite3_bind_int64(stmt, 1, from);
                int rc;
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                    from = sqlite3_column_int64(stmt, 0);
                    byKey[columnBytes(stmt, 1)] = columnBytes(stmt, 2);
                    jump = 1;
                }
                sqlite3_reset(stmt);
                if (rc == SQLITE_DONE) break;
                stopped = causeOf(source, rc);
                ++failures;
                // Past the damaged rows: ever further ahead until the rows after them are reached.
                if (from == INT64_MIN) from = 0;
                from = from > INT64_MAX - jump ? INT64_MAX : from + jump;
                jump = jump > INT64_MAX / 2 ? INT64_MAX : jump * 2;
            }
            sqlite3_finalize(stmt);
            bool empty = false;
            if (!stopped.empty() && checkOwnSchema(source, &empty) == SQLITE_OK) {
                // The b-tree is damaged: the pages themselves may still hold records it no longer leads to.
                for (const auto& [key, record] : LeafPageScan(readFrom).records())
                    byKey.emplace(key, record.second);
            }
            found.assign(byKey.begin(), byKey.end());
        } else {
            stopped = causeOf(source, sqlite3_errcode(source));
        }
    }
    if (source) sqlite3_close(source);
    if (!hadShm) ::unlink((readFrom + "-shm").c_str());

    salvage_.keptAs = copy;
    salvage_.keys.clear();
    if (!stopped.empty())
        platformLog(LogLevel::Error, kTag, "some records of \"%s\" cannot be read: %s", copy.c_str(),
                    stopped.c_str());
    if (found.empty()) return;
    if (!insertAll(found)) {
        platformLog(LogLevel::Error, kTag, "cannot carry the records of \"%s\" into \"%s\": %s", copy.c_str(),
                    getFilePath().c_str(), problem_.c_str());
        return;
    }
    for (const auto& record : found) salvage_.keys.push_back(record.first);
    platformLog(LogLevel::Error, kTag, "carried %zu records of the damaged store \"%s\" into \"%s\"",
                found.size(), copy.c_str(), getFilePath().c_str());
}

bool UserDefault::insertAll(const Records& records) {
    if (!db_ || !set_) return false;
    int rc = stepOne(db_, "BEGIN IMMEDIATE");
    for (size_t i = 0; rc == SQLITE_OK && i < records.size(); ++i) {
        bindText(set_, 1, records[i].first);
        bindBytes(set_, 2, records[i].second);
        rc = sqlite3_step(set_);
        sqlite3_reset(set_);
        sqlite3_clear_bindings(set_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = stepOne(db_, "COMMIT");
    if (rc == SQLITE_OK) return true;
    problem_ = plainCause(db_, rc);
    if (!sqlite3_get_autocommit(db_)) stepOne(db_, "ROLLBACK");
    return false;
}

std::vector<std::pair<std::string, std::string>> UserDefault::getAll() {
    Records records;
    if (!ensureOpen()) return records;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM data ORDER BY key", -1, &stmt, nullptr) != SQLITE_OK)
        return records;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        records.emplace_back(columnBytes(stmt, 0), columnBytes(stmt, 1));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) records.clear();
    return records;
}

std::string UserDefault::snapshot() {
    if (!db_ || access_ == Access::InMemory) return "unread";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM data ORDER BY key", -1, &stmt, nullptr) != SQLITE_OK)
        return fingerprint({}, sqlite3_errcode(db_) == SQLITE_ERROR && !get_);  // no table: nothing stored
    Records records;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        records.emplace_back(columnBytes(stmt, 0), columnBytes(stmt, 1));
    sqlite3_finalize(stmt);
    return fingerprint(records, rc == SQLITE_DONE);
}

bool UserDefault::recoverFromDamage(int code) {
    if (!isDamageCode(code) || access_ == Access::InMemory || access_ == Access::HeldElsewhere || !db_)
        return false;
    std::string path = openPath_;
    platformLog(LogLevel::Error, kTag, "\"%s\" is damaged: %s", path.c_str(), sqlite3_errmsg(db_));
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // the log goes aside untouched
    close();
    replaceDamaged(path);
    return db_ != nullptr;
}

std::string UserDefault::getStringForKey(const std::string& key) {
    for (int attempt = 0; attempt < 2 && ensureOpen() && get_; ++attempt) {
        bindText(get_, 1, key);
        int rc = sqlite3_step(get_);
        std::string value;
        if (rc == SQLITE_ROW) value = columnBytes(get_, 0);
        sqlite3_reset(get_);
        sqlite3_clear_bindings(get_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return value;
        platformLog(LogLevel::Error, kTag, "cannot read \"%s\" from \"%s\": %s", key.c_str(),
                    openPath_.c_str(), causeOf(db_, rc).c_str());
        if (isReadError(rc)) continue;  // the disk gets a second try
        if (!recoverFromDamage(rc)) break;
    }
    return "";
}

bool UserDefault::isStillAtPath() const {
    if (lockFd_ < 0 || access_ != Access::Writable) return true;
    struct stat open;
    struct stat named;
    if (::fstat(lockFd_, &open) != 0) return true;
    return ::stat(openPath_.c_str(), &named) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

bool UserDefault::takeBack() {
    const bool moved = access_ == Access::Writable;
    const std::string path = openPath_.empty() ? getFilePath() : openPath_;
    Records mine;
    if (moved) {
        platformLog(LogLevel::Error, kTag,
                    "\"%s\" no longer names the open store (its folder was removed or the file renamed); "
                    "opening it again there",
                    path.c_str());
        mine = getAll();
        makeFolders(path);
    }
    close();
    if (!ensureOpen()) return false;
    if (access_ != Access::Writable) {
        // The path cannot be written again: the run keeps what the store held, in memory if need be.
        if (moved && access_ == Access::InMemory) insertAll(mine);
        return false;
    }
    const std::string stored = snapshot();
    const bool empty = stored == fingerprint({}, true);
    if (stored == startSnapshot_ || (moved && empty)) {
        // Nobody saved here since this copy read the records: this copy's go in.
        if (moved && !insertAll(mine)) return false;
        platformLog(LogLevel::Info, kTag, "took \"%s\" back for this run's saves%s", path.c_str(),
                    moved ? " and wrote every record it holds" : "");
        startSnapshot_ = snapshot();
        return true;
    }
    // Another copy saved since: its records stay, and are read again in place of this copy's.
    platformLog(LogLevel::Error, kTag,
                "the records in \"%s\" changed since this copy read them: another copy saved there; they are "
                "kept and read again",
                path.c_str());
    startSnapshot_ = stored;
    changedElsewhere_ = true;
    return false;
}

bool UserDefault::mayWrite(const char* what, const std::string& key) {
    if (!ensureOpen()) return false;
    if (access_ == Access::ReadOnly) {
        // The permission may have been given back since the file was opened.
        close();
        if (!ensureOpen()) return false;
    } else if (access_ == Access::HeldElsewhere || !isStillAtPath()) {
        if (!takeBack() && changedElsewhere_) return false;
    }
    if (access_ == Access::Writable || access_ == Access::InMemory) return true;
    platformLog(LogLevel::Error, kTag, "cannot %s \"%s\" in \"%s\": %s", what, key.c_str(), openPath_.c_str(),
                problem_.c_str());
    return false;
}

void UserDefault::noteFailure(const char* what, const std::string& key, int code) {
    platformLog(LogLevel::Error, kTag, "cannot %s \"%s\" in \"%s\": %s", what, key.c_str(), openPath_.c_str(),
                causeOf(db_, code).c_str());
    problem_ = plainCause(db_, code);
}

int UserDefault::stepWrite(sqlite3_stmt* statement, const std::string& key, const std::string* value) {
    bindText(statement, 1, key);
    if (value) bindBytes(statement, 2, *value);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

bool UserDefault::runWrite(sqlite3_stmt* UserDefault::*stmt, const char* what, const std::string& key,
                           const std::string* value) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!mayWrite(what, key) || !(this->*stmt)) return false;
        const int rc = stepWrite(this->*stmt, key, value);
        if (rc == SQLITE_DONE) {
            if (access_ == Access::Writable) problem_.clear();
            return true;
        }
        noteFailure(what, key, rc);
        if (!recoverFromDamage(rc)) break;
    }
    return false;
}

bool UserDefault::runTransaction(const char* what, const std::vector<std::string>& keys,
                                 const std::vector<const std::string*>& values,
                                 sqlite3_stmt* UserDefault::*stmt) {
    const std::string first = keys.empty() ? "" : keys.front();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!mayWrite(what, first) || !(this->*stmt)) return false;
        int rc = stepOne(db_, "BEGIN IMMEDIATE");
        size_t failed = 0;
        for (size_t i = 0; rc == SQLITE_OK && i < keys.size(); ++i) {
            rc = stepWrite(this->*stmt, keys[i], values.empty() ? nullptr : values[i]);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            failed = i;
        }
        if (rc == SQLITE_OK) rc = stepOne(db_, "COMMIT");
        if (rc == SQLITE_OK) {
            if (access_ == Access::Writable) problem_.clear();
            return true;
        }
        noteFailure(what, keys.empty() ? first : keys[failed], rc);
        if (!sqlite3_get_autocommit(db_)) stepOne(db_, "ROLLBACK");
        if (!recoverFromDamage(rc)) break;
    }
    return false;
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return runWrite(&UserDefault::set_, "write", key, &value);
}

bool UserDefault::deleteValueForKey(const std::string& key) {
    return runWrite(&UserDefault::del_, "delete", key, nullptr);
}

bool UserDefault::setStringsForKeys(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::string> keys;
    std::vector<const std::string*> values;
    for (const auto& [key, value] : entries) {
        keys.push_back(key);
        values.push_back(&value);
    }
    return runTransaction("write", keys, values, &UserDefault::set_);
}

bool UserDefault::deleteValuesForKeys(const std::vector<std::string>& keys) {
    return runTransaction("delete", keys, {}, &UserDefault::del_);
}

bool UserDefault::flush() {
    if (!ensureOpen()) return false;
    // In memory nothing is kept; a file that is not written has nothing to flush; with a rollback
    // journal every commit is synced already.
    if (access_ != Access::Writable || !walMode_) return true;
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    platformLog(LogLevel::Error, kTag, "cannot flush \"%s\": %s", openPath_.c_str(),
                causeOf(db_, rc).c_str());
    problem_ = plainCause(db_, rc);
    return false;
}

}  // namespace eng
