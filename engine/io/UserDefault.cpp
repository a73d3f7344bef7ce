#include "engine/io/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
    std::fclose(file);
    return got < sizeof head || std::memcmp(head, kMagic, sizeof head) != 0;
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

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

void UserDefault::resetForTests(const std::string& path) {
    UserDefault* store = getInstance();
    store->close();
    store->configuredPath_ = path;
    store->problem_.clear();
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
    OpenResult result = openAt(path);
    if (result == OpenResult::Damaged) {
        moveAside(path);
        result = openAt(path);
    }
    if (result != OpenResult::Ok) openInMemory(path, problem_);
    return db_ != nullptr;
}

UserDefault::OpenResult UserDefault::openAt(const std::string& path) {
    problem_.clear();
    if (hasForeignContent(path)) {
        platformLog(LogLevel::Error, kTag, "cannot read \"%s\": not a database (the file is damaged)",
                    path.c_str());
        problem_ = "the file is damaged";
        return OpenResult::Damaged;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failOpen(path, "cannot open", rc);
    sqlite3_extended_result_codes(db_, 1);
    // A lock held elsewhere is reported at once: waiting for it would freeze the game's frames.
    sqlite3_busy_timeout(db_, 0);
    if (!takeFileLock(path)) return openShared(path, "another copy of the game is using it");
    if (sqlite3_db_readonly(db_, "main") == 1) {
        platformLog(LogLevel::Error, kTag,
                    "cannot write \"%s\": the file is read-only; it is read, not saved", path.c_str());
        return openForReading(path, Access::ReadOnly, "the file can only be read");
    }
    return finishOpen(path, true);
}

bool UserDefault::takeFileLock(const std::string& path) {
    // An advisory lock of its own kind (not SQLite's record locks), held while the store is open: it marks
    // the file as taken by this copy of the game.
    lockFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd_ < 0) return true;  // SQLite has the file open; without a lock the copies are not told apart
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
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
    int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return failOpen(path, "cannot open", rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 0);
    access_ = access;
    problem_ = problem;
    return finishOpen(path, false);
}

UserDefault::OpenResult UserDefault::finishOpen(const std::string& path, bool writable) {
    // A file that opens for writing but cannot be prepared for it (a folder where SQLite cannot make its
    // log, a disk without room for it) is still read; every write tries the file again.
    auto fail = [&](const char* what, int code) {
        if (!writable || isDamageCode(code)) return failOpen(path, what, code);
        const std::string problem =
            isFolderWritable(path) ? plainCause(db_, code) : "the folder can only be read";
        platformLog(LogLevel::Error, kTag, "cannot write \"%s\": %s (%s); it is read, not saved",
                    path.c_str(), problem.c_str(), causeOf(db_, code).c_str());
        return openForReading(path, Access::ReadOnly, problem);
    };
    int rc = SQLITE_OK;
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

    std::string check;
    rc = stepOne(db_, "PRAGMA quick_check", &check);
    if (isBusyCode(rc)) {
        if (writable) return openShared(path, "another program is using it");
        // Held by a program that lets nobody read: this run has nothing to read, and saves nothing.
        platformLog(LogLevel::Error, kTag, "cannot read \"%s\": %s", path.c_str(), causeOf(db_, rc).c_str());
        openPath_ = path;
        return OpenResult::Ok;
    }
    if (rc != SQLITE_OK) return fail("cannot check", rc);
    if (check != "ok") {
        platformLog(LogLevel::Error, kTag, "\"%s\" failed its check: %s", path.c_str(), check.c_str());
        return failOpen(path, "damaged store", SQLITE_CORRUPT);
    }
    if (writable) {
        rc = stepOne(db_, "CREATE TABLE IF NOT EXISTS data (key TEXT PRIMARY KEY, value TEXT)");
        if (rc != SQLITE_OK) return fail("cannot prepare", rc);
    }
    if (!prepareStatements()) {
        // A file that is only read may simply hold no table yet: nothing to read.
        if (!writable) {
            openPath_ = path;
            return OpenResult::Ok;
        }
        // A sound database whose table is not ours: keep it aside like a damaged one.
        return failOpen(path, "unexpected layout in", SQLITE_FORMAT);
    }
    openPath_ = path;
    return OpenResult::Ok;
}

UserDefault::OpenResult UserDefault::failOpen(const std::string& path, const char* what, int code) {
    const std::string cause = causeOf(db_, code);
    const std::string plain = plainCause(db_, code);
    // The file of another copy of the game is never moved aside: that copy has it open.
    const bool damaged = isDamageCode(code) && access_ != Access::HeldElsewhere;
    // A damaged file's log stays as it is, to be kept aside with the file.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    platformLog(LogLevel::Error, kTag, "%s \"%s\": %s%s", what, path.c_str(), cause.c_str(),
                isDamageCode(code) ? " (the file is damaged)" : "");
    close();
    problem_ = plain;
    return damaged ? OpenResult::Damaged : OpenResult::Unavailable;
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
    if (sqlite3_open(kMemory, &db_) != SQLITE_OK ||
        stepOne(db_, "CREATE TABLE data (key TEXT PRIMARY KEY, value TEXT)") != SQLITE_OK ||
        !prepareStatements()) {
        platformLog(LogLevel::Error, kTag, "cannot make the memory store: %s",
                    db_ ? sqlite3_errmsg(db_) : "out of memory");
        close();
        return;
    }
    openPath_ = kMemory;
    access_ = Access::InMemory;
    const std::string plain = "the file cannot be opened";
    problem_ = cause.empty() || cause == plain ? plain : plain + " (" + cause + ")";
}

void UserDefault::moveAside(const std::string& path) {
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".damaged-" + std::to_string(n);
        if (!exists(target) && !exists(target + "-wal") && !exists(target + "-journal")) break;
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        platformLog(LogLevel::Error, kTag, "cannot move the damaged store \"%s\" aside: %s", path.c_str(),
                    std::strerror(errno));
        return;
    }
    // The log and journal belong to the damaged file: they go with it, and must not be replayed into the
    // fresh database. The shared-memory index is rebuilt from the log, so it is simply dropped.
    for (const char* suffix : {"-wal", "-journal"}) {
        std::string sibling = path + suffix;
        if (exists(sibling)) ::rename(sibling.c_str(), (target + suffix).c_str());
    }
    ::unlink((path + "-shm").c_str());
    platformLog(LogLevel::Error, kTag, "the damaged store was kept as \"%s\"; starting an empty store",
                target.c_str());
}

bool UserDefault::recoverFromDamage(int code) {
    if (!isDamageCode(code) || access_ == Access::InMemory || access_ == Access::HeldElsewhere || !db_)
        return false;
    std::string path = openPath_;
    platformLog(LogLevel::Error, kTag, "\"%s\" is damaged: %s", path.c_str(), sqlite3_errmsg(db_));
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // the log goes aside untouched
    close();
    moveAside(path);
    if (openAt(path) != OpenResult::Ok) openInMemory(path, problem_);
    return db_ != nullptr;
}

std::string UserDefault::getStringForKey(const std::string& key) {
    for (int attempt = 0; attempt < 2 && ensureOpen() && get_; ++attempt) {
        bindText(get_, 1, key);
        int rc = sqlite3_step(get_);
        std::string value;
        if (rc == SQLITE_ROW) {
            const void* bytes = sqlite3_column_blob(get_, 0);
            int size = sqlite3_column_bytes(get_, 0);
            if (bytes && size > 0) value.assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
        }
        sqlite3_reset(get_);
        sqlite3_clear_bindings(get_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return value;
        platformLog(LogLevel::Error, kTag, "cannot read \"%s\" from \"%s\": %s", key.c_str(),
                    openPath_.c_str(), causeOf(db_, rc).c_str());
        if (!recoverFromDamage(rc)) break;
        // A fresh store after damage holds nothing, but asking again keeps one path for both cases.
    }
    return "";
}

bool UserDefault::mayWrite(const char* what, const std::string& key) {
    if (!ensureOpen()) return false;
    if (access_ == Access::ReadOnly) {
        // The permission may have been given back since the file was opened.
        close();
        if (!ensureOpen()) return false;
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

bool UserDefault::runWrite(sqlite3_stmt* UserDefault::*stmt, const char* what, const std::string& key,
                           const std::string* value) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!mayWrite(what, key) || !(this->*stmt)) return false;
        sqlite3_stmt* statement = this->*stmt;
        bindText(statement, 1, key);
        if (value) bindBytes(statement, 2, *value);
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc == SQLITE_DONE) {
            if (access_ == Access::Writable) problem_.clear();
            return true;
        }
        noteFailure(what, key, rc);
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

bool UserDefault::flush() {
    if (!ensureOpen()) return false;
    // In memory nothing is kept; a file that is not written has nothing to flush; with a rollback
    // journal every commit is synced already.
    if (access_ != Access::Writable || !walMode_) return true;
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    platformLog(LogLevel::Error, kTag, "cannot flush \"%s\": %s", openPath_.c_str(),
                causeOf(db_, rc).c_str());
    return false;
}

}  // namespace eng
