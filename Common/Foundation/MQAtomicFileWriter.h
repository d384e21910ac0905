// Replaces a file only once its new contents are complete: the bytes go to
// a new file beside the target, made exclusively, every write checked and
// synced, and that file is then renamed over the target. A failure leaves
// the old file as it was and raises a file exception that names the target.
// Every replace-by-rename of the system goes through it: saves, exports,
// the preference file, file copies and text files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

class MQAtomicFileWriter {
public:
    // How bytes reach the descriptor (::write by default); tests put in
    // one that fails to see what a full disk does.
    using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t count)>;
    static void SetWriteFunction(WriteFunction write);

    static constexpr int kKeepMode = -1;

    // Makes the new file in the target's folder (native path; a link is
    // followed to the file it names). MQPathNotFoundException when the
    // folder does not exist, MQFileException when the file cannot be made.
    // With kKeepMode the file gets the old file's permissions (the default
    // ones for a new file), and a read-only file (this user may not write
    // it, or its mode lets no one) is refused with MQFileException;
    // otherwise exactly the mode given. A read-only folder is refused alike.
    explicit MQAtomicFileWriter(const std::string& targetPath, int mode = kKeepMode);
    MQAtomicFileWriter(const MQAtomicFileWriter&) = delete;
    MQAtomicFileWriter& operator=(const MQAtomicFileWriter&) = delete;
    // Removes the new file unless it was committed.
    ~MQAtomicFileWriter();

    // MQDiskFullException when the disk is full, MQFileException otherwise.
    void Write(std::string_view bytes);
    // Syncs and closes the new file, gives it its permissions and renames it
    // over the target. Without replace, a target that exists is left alone
    // and the commit fails with the duplicate-name code (-48).
    void Commit(bool replace = true);

    // Where the bytes go until Commit; code that writes through its own
    // file objects may write here instead of calling Write.
    const std::string& GetTemporaryPath() const { return mTemporary; }
    const std::string& GetTargetPath() const { return mTarget; }

    // The whole replacement in one call.
    static void WriteFile(const std::string& targetPath, std::string_view bytes, int mode = kKeepMode);

private:
    [[noreturn]] void Fail(int error);
    void CloseDescriptor();

    std::string mTarget;
    std::string mTemporary;
    int mMode = kKeepMode;
    int mFD = -1;
    bool mCommitted = false;
};
