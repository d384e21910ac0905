// An SQLite file layer over the default one whose disk can be made full:
// while Full() is set, every write and every growth of a file fails as the
// default layer reports a full disk (SQLITE_FULL). Registered under kName.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

// A connection opts in by opening with kName; others keep the default layer. Each file opened here
// carries a method table that forwards to the default layer's own file, and only writes and size
// hints look at the flag, so reading, locking and syncing go on while the disk is full.
class FullDiskVfs {
public:
    static constexpr const char* kName = "mq-full-disk";

    // One flag for the whole process, so it stays set from one test to the next until it is
    // cleared. Atomic, because a test may change it while another thread writes.
    static std::atomic<bool>& Full()
    {
        static std::atomic<bool> full{false};
        return full;
    }

    // Registers the layer once; later calls do nothing.
    static void Register()
    {
        static const bool done = [] {
            sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
            // The copy keeps the default layer's calls for deleting, path names and time. It is
            // static because SQLite keeps the pointer after registration.
            static sqlite3_vfs vfs = *base;
            vfs.zName = kName;
            vfs.pAppData = base;
            // SQLite allocates this many bytes for a file. With a File of 16 bytes and a default
            // of 120, it sets aside 136, and the default layer's part begins at offset 16.
            vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
            vfs.xOpen = Open;
            vfs.pNext = nullptr;
            // The 0 leaves the default layer the default.
            return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
        }();
        (void)done;
    }

private:
    // Our file first, the default layer's file right behind it.
    struct File {
        // Must stay first: SQLite passes a pointer to this member, and Real casts it back to File.
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
    {
        auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // Makes pMethods read as null below if the open fails before setting it.
        std::memset(file->real, 0, size_t(base->szOsFile));
        // Gets its own layer object, not vfs, whose pAppData has been replaced.
        const int result = base->xOpen(base, name, file->real, flags, outFlags);
        // SQLite closes a file whose pMethods is set even after a failed open, so ours is set only
        // when there is a real file to close.
        file->base.pMethods = file->real->pMethods ? Methods(file->real->pMethods) : nullptr;
        return result;
    }

    // Built once, from the first file opened; later arguments are ignored. The wrappers look up
    // each file's own table when called.
    static const sqlite3_io_methods* Methods(const sqlite3_io_methods* real)
    {
        static const sqlite3_io_methods* realMethods = real;
        static sqlite3_io_methods methods = [] {
            sqlite3_io_methods m = *realMethods;
            m.xClose = [](sqlite3_file* f) {
                const int r = Real(f)->pMethods->xClose(Real(f));
                f->pMethods = nullptr;
                return r;
            };
            m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); };
            m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
                return Full() ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); };
            m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
            m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* a) {
                // Growing a file ahead of writing it needs room too.
                if (op == SQLITE_FCNTL_SIZE_HINT && Full())
                    return SQLITE_FULL;
                return Real(f)->pMethods->xFileControl(Real(f), op, a);
            };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            // Shared memory, which write-ahead logging uses, came with version 2 of the table, and
            // mapped pages with version 3.
            if (m.iVersion >= 2) {
                m.xShmMap = [](sqlite3_file* f, int r, int s, int e, void volatile** p) {
                    return Real(f)->pMethods->xShmMap(Real(f), r, s, e, p);
                };
                m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
                    return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
                };
                m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
                m.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
            }
            if (m.iVersion >= 3) {
                m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                    return Real(f)->pMethods->xFetch(Real(f), o, n, p);
                };
                m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                    return Real(f)->pMethods->xUnfetch(Real(f), o, p);
                };
            }
            return m;
        }();
        return &methods;
    }
};
