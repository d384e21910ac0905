// A read-only descriptor held open on a document's file, so that the file is
// followed when it moves: the descriptor stays on the file wherever it goes
// on its disk, and the system can tell where that is. A bounded number are
// held at once; past that (or where the system cannot tell) nothing is, and
// the caller looks for the file where it is cheap to.
#pragma once

#include <string>

class MQHeldFile {
public:
    // At most this many descriptors are held in all.
    static constexpr int kMostHeld = 64;

    MQHeldFile() = default;
    ~MQHeldFile();
    MQHeldFile(MQHeldFile&& other) noexcept;
    MQHeldFile& operator=(MQHeldFile&& other) noexcept;
    MQHeldFile(const MQHeldFile&) = delete;
    MQHeldFile& operator=(const MQHeldFile&) = delete;

    // The regular file at the native path, a link followed; nothing held
    // when it cannot be opened or the most are held already.
    static MQHeldFile Open(const std::string& path);
    // A descriptor of its own on the file open as fd (the one just read).
    static MQHeldFile OfDescriptor(int fd);

    bool IsHeld() const { return mFD >= 0; }
    // The native path the file has now; empty when it has none any more
    // (deleted, or replaced and so unlinked), when nothing is held, or when
    // the system cannot tell.
    std::string GetPath() const;

private:
    explicit MQHeldFile(int fd) : mFD(fd) {}
    void Release();

    int mFD = -1;
};
