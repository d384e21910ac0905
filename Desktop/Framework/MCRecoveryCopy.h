// The copy of a document's unsaved work that autosave keeps in the per-user
// data folder when it cannot save the document into its own file: one never
// saved, or one whose file cannot be written now. The document's owner
// removes it once the document is saved or closed, so a copy found there is
// the work of a session that ended without either.
//
// A running program holds a lock on each copy it keeps (one on the file
// itself, taken before the file gets its name, so that no moment shows it
// free): a launch finds a copy unlocked only when no running program keeps
// it, whichever runtime folder or command channel that program has.
#pragma once

#include <QString>

#include <string_view>
#include <vector>

class MCRecoveryCopy {
public:
    // Beside the application's other per-user folders.
    static constexpr const char* kFolderName = "Autosave";

    MCRecoveryCopy() = default;
    MCRecoveryCopy(MCRecoveryCopy&& other) noexcept;
    MCRecoveryCopy& operator=(MCRecoveryCopy&& other) noexcept;
    // Lets the lock go; the copy stays.
    ~MCRecoveryCopy();

    // The folder, made when missing; raises MQFileException when it cannot be.
    static QString FolderPath();

    // The copies in the folder that no running program keeps (a crash or a
    // kill left them), by name; each is locked for its holder until it is
    // discarded or let go. None when the folder cannot be made.
    static std::vector<MCRecoveryCopy> ClaimLeftOver();

    // The bytes as the copy, replacing the one before only once complete
    // (a failure raises MQFileException and leaves it as it was). The first
    // write names the copy after the document, with the extension, and
    // takes a name no other file there holds ("Untitled 2" after "Untitled"):
    // a copy left by an earlier session is never written over.
    void Write(const QString& name, const QString& extension, std::string_view bytes);
    // Removes the copy, when there is one.
    void Discard();
    // Lets the lock go and forgets the copy, which stays in the folder.
    void Release();
    bool IsKept() const { return !mPath.isEmpty(); }
    const QString& GetPath() const { return mPath; }
    // The name of the script it holds: the file's name without extension.
    QString GetScriptName() const;

private:
    // Takes the new lock, then lets the old one go.
    void HoldLock(int fd);

    QString mPath;
    int mLock = -1;
};
