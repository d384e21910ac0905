// A file held by descriptor, so that creation can be exclusive and every
// failure names its path and cause.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <boost/filesystem/path.hpp>

class MQZipFile {
public:
    static MQZipFile openForReading(const boost::filesystem::path& path);
    // Only a regular file: a pipe or device could hand each reading other
    // bytes. Opening never waits for a pipe's writer. Throws MQZipError with
    // kMQZipMissingOrExisting for anything else.
    static MQZipFile openRegularForReading(const boost::filesystem::path& path);
    // A new file of a short name of its own in folder, for writing under a
    // temporary name and renaming into place; never an existing file or a
    // link planted at the name.
    static MQZipFile createTemporaryIn(const boost::filesystem::path& folder);
    // A new file at path; nothing when something of that name is there already.
    static std::optional<MQZipFile> createNew(const boost::filesystem::path& path);
    // The same for name in the open folder folderFd; path names it in messages.
    static std::optional<MQZipFile> createNewIn(int folderFd, const char* name, const boost::filesystem::path& path);

    MQZipFile(MQZipFile&& other) noexcept;
    MQZipFile& operator=(MQZipFile&& other) noexcept;
    MQZipFile(const MQZipFile&) = delete;
    MQZipFile& operator=(const MQZipFile&) = delete;
    ~MQZipFile();

    // Returns 0 only at the end of the file.
    std::size_t read(char* buffer, std::size_t count);
    void write(const char* data, std::size_t count);
    void writeAt(std::uint64_t offset, const char* data, std::size_t count);
    std::uint64_t size() const;
    // Reading starts again at the first byte.
    void rewind();
    // Reports a failed close: on some file systems that is where a full disk shows.
    void close();

    const boost::filesystem::path& path() const { return mPath; }

private:
    MQZipFile(int fd, boost::filesystem::path path);
    [[noreturn]] void fail(const char* what) const;

    int mFd = -1;
    boost::filesystem::path mPath;
};
