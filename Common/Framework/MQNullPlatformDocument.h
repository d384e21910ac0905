// The platform side of a document that has none: harmless answers.
#pragma once

#include "Common/Framework/MQPlatformDocument.h"

#include <memory>

// The forward declaration is enough for the shared_ptr member; only the source file needs the full
// type.
class MQNullWindow;

class MQNullPlatformDocument : public MQPlatformDocument {
public:
    MQNullPlatformDocument();
    ~MQNullPlatformDocument() override;

    void Redraw() override {}
    void SetModified(bool) override {}
    // SetModified keeps nothing, so this stays false even after SetModified(true).
    bool IsModified() override { return false; }
    MQString GetTitle() override { return {}; }
    void SetTitle(const MQString&) override {}
    void ShowStatus(const MQString&) override {}
    void ClearStatus() override {}
    // Reports success with nothing written, so a caller that goes on only after a successful save
    // is not stopped.
    bool Save() override { return true; }
    MQWindow* GetWindow() override;
    // The state not to apply (mode kNoState).
    MQWindowState GetWindowState() override { return MQWindowState(); }
    void SetWindowState(const MQWindowState&) override {}
    void SaveToFile(const MQFileSpec&) override {}
    void WriteToFile(MQFile&) override {}
    // Stays false after SetFileSpec too, which drops its argument.
    bool HasFile() override { return false; }
    void SetFileSpec(const MQFileSpec&) override {}
    MQFileSpec GetFileSpec() override;
    void Close() override {}
    void FileLocationChanged() override {}
    void SaveAs() override {}

private:
    std::shared_ptr<MQNullWindow> mWindow;
};
