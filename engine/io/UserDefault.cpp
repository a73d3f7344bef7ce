#include "engine/io/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

void UserDefault::resetForTests(const std::string& path) {
    UserDefault* store = getInstance();
    store->close();
    store->configuredPath_ = path;
}

void UserDefault::close() {
    for (sqlite3_stmt** stmt : {&get_, &set_, &del_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    openPath_.clear();
    inMemory_ = false;
    walMode_ = false;
}

bool UserDefault::ensureOpen() {
    if (db_) return true;
    std::string path =
        configuredPath_.empty() ? FileUtils::getInstance()->getWritablePath() + kFileName : configuredPath_;
    OpenResult result = openAt(path);
    if (result == OpenResult::Damaged) {
        moveAside(path);
        result = openAt(path);
    }
    if (result != OpenResult::Ok) openInMemory();
    return db_ != nullptr;
}

UserDefault::OpenResult UserDefault::openAt(const std::string& path) {
    if (hasForeignContent(path)) {
        platformLog(LogLevel::Error, kTag, "cannot read \"%s\": not a database (the file is damaged)",
                    path.c_str());
        return OpenResult::Damaged;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* what, int code) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        bool damaged = isDamageCode(code);
        // A damaged file's log stays as it is, to be kept aside with the file.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        platformLog(LogLevel::Error, kTag, "%s \"%s\": %s%s", what, path.c_str(), message.c_str(),
                    damaged ? " (the file is damaged)" : "");
        close();
        return damaged ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail("cannot open", rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_db_readonly(db_, "main") == 1) return fail("cannot write", SQLITE_READONLY);

    // Write-ahead log with normal syncing: commits are cheap and survive the process dying; the
    // checkpoint in flush() syncs the log and the database. Where the log cannot be used (a file system
    // without shared memory), every commit is synced instead.
    std::string mode;
    rc = stepOne(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail("cannot read", rc);
    walMode_ = mode == "wal";
    rc = stepOne(db_, walMode_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail("cannot read", rc);

    std::string check;
    rc = stepOne(db_, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail("cannot check", rc);
    if (check != "ok") {
        platformLog(LogLevel::Error, kTag, "\"%s\" failed its check: %s", path.c_str(), check.c_str());
        return fail("damaged store", SQLITE_CORRUPT);
    }
    rc = stepOne(db_, "CREATE TABLE IF NOT EXISTS data (key TEXT PRIMARY KEY, value TEXT)");
    if (rc != SQLITE_OK) return fail("cannot prepare", rc);
    if (!prepareStatements()) {
        // A sound database whose table is not ours: keep it aside like a damaged one.
        return fail("unexpected layout in", SQLITE_FORMAT);
    }
    openPath_ = path;
    return OpenResult::Ok;
}

bool UserDefault::prepareStatements() {
    return sqlite3_prepare_v2(db_, "SELECT value FROM data WHERE key = ?1", -1, &get_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO data (key, value) VALUES (?1, ?2)", -1, &set_,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM data WHERE key = ?1", -1, &del_, nullptr) == SQLITE_OK;
}

void UserDefault::openInMemory() {
    close();
    platformLog(LogLevel::Error, kTag, "the store runs in memory: nothing will be saved in this run");
    if (sqlite3_open(kMemory, &db_) != SQLITE_OK ||
        stepOne(db_, "CREATE TABLE data (key TEXT PRIMARY KEY, value TEXT)") != SQLITE_OK ||
        !prepareStatements()) {
        platformLog(LogLevel::Error, kTag, "cannot make the memory store: %s",
                    db_ ? sqlite3_errmsg(db_) : "out of memory");
        close();
        return;
    }
    openPath_ = kMemory;
    inMemory_ = true;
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
    if (!isDamageCode(code) || inMemory_ || !db_) return false;
    std::string path = openPath_;
    platformLog(LogLevel::Error, kTag, "\"%s\" is damaged: %s", path.c_str(), sqlite3_errmsg(db_));
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // the log goes aside untouched
    close();
    moveAside(path);
    if (openAt(path) != OpenResult::Ok) openInMemory();
    return db_ != nullptr;
}

std::string UserDefault::getStringForKey(const std::string& key) {
    for (int attempt = 0; attempt < 2 && ensureOpen(); ++attempt) {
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
        platformLog(LogLevel::Error, kTag, "cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
        if (!recoverFromDamage(rc)) break;
        // A fresh store after damage holds nothing, but asking again keeps one path for both cases.
    }
    return "";
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    for (int attempt = 0; attempt < 2 && ensureOpen(); ++attempt) {
        bindText(set_, 1, key);
        bindBytes(set_, 2, value);
        int rc = sqlite3_step(set_);
        sqlite3_reset(set_);
        sqlite3_clear_bindings(set_);
        if (rc == SQLITE_DONE) return true;
        platformLog(LogLevel::Error, kTag, "cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
        if (!recoverFromDamage(rc)) break;
    }
    return false;
}

bool UserDefault::deleteValueForKey(const std::string& key) {
    for (int attempt = 0; attempt < 2 && ensureOpen(); ++attempt) {
        bindText(del_, 1, key);
        int rc = sqlite3_step(del_);
        sqlite3_reset(del_);
        sqlite3_clear_bindings(del_);
        if (rc == SQLITE_DONE) return true;
        platformLog(LogLevel::Error, kTag, "cannot delete \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
        if (!recoverFromDamage(rc)) break;
    }
    return false;
}

bool UserDefault::flush() {
    if (!ensureOpen()) return false;
    if (inMemory_ || !walMode_)
        return true;  // in memory: nothing to keep; rollback journal: synced per commit
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    platformLog(LogLevel::Error, kTag, "cannot flush \"%s\": %s", openPath_.c_str(), sqlite3_errmsg(db_));
    return false;
}

}  // namespace eng
