/*
 * Puts a copy of SQLite's default VFS in front of it as the new default, so that databases opened
 * while a FailingReads lives get wrapped files. Opening a file builds a wrapper holding the
 * system's own file, and its methods pass calls on to that file; read() first decides whether to
 * fail. The settings, the counters and both method tables sit in one static state, so only one
 * instance may live at a time. A connection opened before construction keeps the system's methods
 * and sees no failures.
 */
#pragma once
// A disk that fails reads: an SQLite file layer put in front of the system's own, which makes reads of one
// database file fail with an I/O error (EIO), as a failing disk or a network folder gives. Everything else
// goes through unchanged.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace wtest {

class FailingReads {
public:
    /// From now until the end of the scope, the first `count` reads (every read when `count` is negative)
    /// of the database file at `path` that reach byte `from` or later fail.
    FailingReads(const std::string& path, int count, sqlite3_int64 from = 4096) {
        State& s = state();
        s.path = path;
        s.left = count;
        s.from = from;
        s.failed = 0;
        // Looked up before the layer is registered; afterwards the default would be the layer
        // itself, and its open would call itself.
        s.base = sqlite3_vfs_find(nullptr);
        s.vfs = *s.base;
        s.vfs.zName = "failing-reads";
        // SQLite allocates this many bytes per file: the wrapper, then the system's file right
        // behind it. With a 24-byte File and a 120-byte system file that is 144.
        s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.base->szOsFile;
        s.vfs.xOpen = &open;
        s.vfs.pNext = nullptr;
        sqlite3_vfs_register(&s.vfs, 1);
    }
    ~FailingReads() {
        State& s = state();
        sqlite3_vfs_unregister(&s.vfs);
        // Registering the system's layer again makes it the default once more.
        sqlite3_vfs_register(s.base, 1);
    }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    /// How many reads failed so far.
    int failed() const { return state().failed; }

private:
    struct State {
        std::string path;
        int left = 0;
        sqlite3_int64 from = 0;
        int failed = 0;
        sqlite3_vfs* base = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods methods{};
    };
    // `base` must stay first: SQLite knows only a sqlite3_file pointer, which the methods cast
    // back to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool target;
    };
    static State& state() {
        static State s;
        return s;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        State& s = state();
        File* shim = reinterpret_cast<File*>(file);
        shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
        // SQLite closes a file only when its methods are set, so a failed open must leave them
        // null.
        shim->base.pMethods = nullptr;
        const int rc = s.base->xOpen(s.base, name, shim->real, flags, outFlags);
        if (rc != SQLITE_OK || !shim->real->pMethods) return rc;
        // The match is on the exact text, so `path` must be the full path name that SQLite hands
        // to its VFS. Journals and WAL files lack the main database flag, and temporary files may
        // have no name.
        shim->target = name && (flags & SQLITE_OPEN_MAIN_DB) && s.path == name;
        s.methods = *shim->real->pMethods;
        s.methods.xClose = [](sqlite3_file* f) {
            sqlite3_file* r = real(f);
            return r->pMethods->xClose(r);
        };
        s.methods.xRead = &read;
        s.methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xWrite(real(f), b, n, o);
        };
        s.methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return real(f)->pMethods->xTruncate(real(f), n);
        };
        s.methods.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        s.methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return real(f)->pMethods->xFileSize(real(f), n);
        };
        s.methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        s.methods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        s.methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        s.methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        s.methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        s.methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        s.methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        };
        s.methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        s.methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        s.methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
        };
        // Every read goes through xRead: no page is handed over from a memory map.
        s.methods.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
            *out = nullptr;
            return SQLITE_OK;
        };
        s.methods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
        shim->base.pMethods = &s.methods;
        return SQLITE_OK;
    }

    static int read(sqlite3_file* f, void* buffer, int n, sqlite3_int64 offset) {
        State& s = state();
        File* shim = reinterpret_cast<File*>(f);
        // With `from` 4096, a 4096-byte read at 0 ends at 4096 and passes, while one at 4096 ends
        // at 8192 and fails. A negative `left` never reaches 0, so it fails without limit.
        if (shim->target && s.left != 0 && offset + n > s.from) {
            if (s.left > 0) --s.left;
            ++s.failed;
            std::memset(buffer, 0, static_cast<size_t>(n));
            errno = EIO;
            // Not a short read, which SQLite would take for the end of the file rather than a
            // failure.
            return SQLITE_IOERR_READ;
        }
        return shim->real->pMethods->xRead(shim->real, buffer, n, offset);
    }
};

}  // namespace wtest
