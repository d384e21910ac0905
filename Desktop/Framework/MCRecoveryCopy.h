// The copy of a document's unsaved work that autosave keeps in the per-user
// data folder when it cannot save the document into its own file: one never
// saved, or one whose file cannot be written now. The document's owner
// removes it once the document is saved or closed, so a copy found there is
// the work of a session that ended without either.
#pragma once

#include <QString>

#include <string_view>

class MCRecoveryCopy {
public:
    // Beside the application's other per-user folders.
    static constexpr const char* kFolderName = "Autosave";

    MCRecoveryCopy() = default;
    MCRecoveryCopy(const MCRecoveryCopy&) = delete;
    MCRecoveryCopy& operator=(const MCRecoveryCopy&) = delete;

    // The folder, made when missing; raises MQFileException when it cannot be.
    static QString FolderPath();

    // The bytes as the copy, replacing the one before only once complete
    // (a failure raises MQFileException and leaves it as it was). The first
    // write names the copy after the document, with the extension, and
    // takes a name no other file there holds ("Untitled 2" after "Untitled"):
    // a copy left by an earlier session is never written over.
    void Write(const QString& name, const QString& extension, std::string_view bytes);
    // Removes the copy, when there is one.
    void Discard();
    bool IsKept() const { return !mPath.isEmpty(); }
    const QString& GetPath() const { return mPath; }

private:
    QString mPath;
};
