// A small document and platform document for the core tests: the document
// holds a text, the platform side keeps title, modified state and file in
// memory and logs what it is asked to do.
#pragma once

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQDocumentDelegate.h"
#include "Common/Framework/MQNullWindow.h"
#include "Common/Framework/MQPlatformDocument.h"
#include "Common/Framework/MQSaveAsFormatImp.h"
#include "Common/Framework/MQSaveDocumentAsCommand.h"
#include "Common/Framework/MQSaveDocumentCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace doctest {

// The core side: one string as its whole content, with the format lists open for a test to fill.
// Attaching happens in the constructor, and a null platform leaves the document without one.
class TestDocument : public MQDocument {
public:
    explicit TestDocument(MQPlatformDocument* platform)
    {
        if (platform)
            AttachPlatformDocument(platform);
    }

    // Read and Write must use the same string encoding, or a written document would not read back.
    // This is the stream form; the platform side's WriteToFile puts out the bare bytes of the text
    // instead.
    void Read(MQIStream& stream) override { stream.ReadString(text); }
    void Write(MQOStream& stream) override { stream.WriteString(text); }
    std::int32_t CountPages() override { return 1; }
    // Builds the two save commands on this document itself and leaves every other ID to the base
    // class.
    MQCommand CreateCommand(MQCommandID id) override
    {
        if (id == MQCommandIDs::kSave)
            return MQCommand(new MQSaveDocumentCommand(this));
        if (id == MQCommandIDs::kSaveAs)
            return MQCommand(new MQSaveDocumentAsCommand(this));
        return MQDocument::CreateCommand(id);
    }
    std::vector<MQSaveAsFormat> GetExportFormats() override { return exportFormats; }
    std::vector<MQSaveAsFormat> GetNativeFormats() override { return nativeFormats; }

    std::string text;
    std::vector<MQSaveAsFormat> exportFormats;
    std::vector<MQSaveAsFormat> nativeFormats;
};

// The platform side: each logged call appends one line to the log, so a test can compare the order
// of calls as a whole. The state is public, and setting modified or file directly leaves no log
// line.
class TestPlatformDocument : public MQPlatformDocument {
public:
    // Makes its core document, which registers itself.
    explicit TestPlatformDocument(std::string title = "Untitled") : title(std::move(title))
    {
        // Done in the constructor's body, when title, log and the other members already exist for
        // the document that attaches to this object. Overrides of a derived class are not active
        // yet at this point.
        SetDocument(std::make_shared<TestDocument>(this));
    }

    // The cast holds as long as the document is the one made in the constructor; putting another
    // type in its place would break it.
    TestDocument& Core() const { return static_cast<TestDocument&>(*GetDocument()); }

    void Redraw() override { log.push_back("redraw"); }
    void SetModified(bool value) override { modified = value; }
    bool IsModified() override { return modified; }
    MQString GetTitle() override { return title; }
    void SetTitle(const MQString& value) override
    {
        title = value.str();
        log.push_back("title " + title);
    }
    void ShowStatus(const MQString& text) override { log.push_back("status " + text.str()); }
    void ClearStatus() override { log.push_back("clear status"); }
    // Without a file only the log and the modified state change. With one, the state is cleared
    // after the write, so an exception from the write leaves the document modified.
    bool Save() override
    {
        log.push_back("save");
        if (!file.IsEmpty())
            WriteToFileSafely(file);
        modified = false;
        return true;
    }
    MQWindow* GetWindow() override { return &window; }
    MQWindowState GetWindowState() override { return state; }
    void SetWindowState(const MQWindowState& value) override { state = value; }
    void SaveToFile(const MQFileSpec& target) override
    {
        log.push_back("save to " + target.GetName());
        WriteToFileSafely(target);
        // Taken over only after the write has succeeded: if it throws, the document keeps its
        // former file.
        file = target;
    }
    // The document's text is its bytes. A full disk can be played half-way.
    void WriteToFile(MQFile& target) override
    {
        MQFileStream stream(target, MQFileStream::kWrite);
        const auto size = static_cast<std::int32_t>(Core().text.size());
        // With failHalfWay, a text of 9 bytes leaves 4 in the target before the exception, so the
        // caller has a truly incomplete file to deal with.
        stream.Write(Core().text.data(), failHalfWay ? size / 2 : size);
        // Closed before the throw, so the partial bytes are handed over first.
        stream.Close();
        if (failHalfWay)
            throw MQDiskFullException(-34);
    }
    bool HasFile() override { return !file.IsEmpty(); }
    void SetFileSpec(const MQFileSpec& value) override { file = value; }
    MQFileSpec GetFileSpec() override { return file; }
    void Close() override { log.push_back("close"); }
    void FileLocationChanged() override { log.push_back("location changed"); }
    void SaveAs() override { log.push_back("save as"); }

    std::string title;
    bool modified = false;
    bool failHalfWay = false;
    MQFileSpec file;
    MQWindowState state;
    MQNullWindow window;
    std::vector<std::string> log;
};

// A collaboration delegate with settable answers that records titles.
class TestDelegate : public MQDocumentDelegate {
public:
    void TitleChanged(MQDocument&, const MQString& title) override { titles.push_back(title.str()); }
    bool CanClose(MQDocument&) override { return canClose; }
    bool IsWindowStateAllowed(MQDocument&) override { return windowStateAllowed; }
    bool HasControl(MQDocument&) override { return hasControl; }

    bool canClose = true;
    bool windowStateAllowed = true;
    bool hasControl = true;
    std::vector<std::string> titles;
};

// A format that records its saves.
class TestFormat : public MQSaveAsFormatImp {
public:
    // The log is held by reference and must outlive the format; several formats can share one log
    // to show the order of their saves.
    TestFormat(std::string extension, std::string name, std::vector<std::string>& log)
        : mExtension(std::move(extension)), mName(std::move(name)), mLog(log)
    {
    }
    MQString GetExtension() const override { return mExtension; }
    MQString GetDisplayName() const override { return mName; }
    void Save(MQDocument&, const MQFileSpec& file, bool saveCopy) override
    {
        mLog.push_back(mName + " to " + file.GetName() + (saveCopy ? " as a copy" : ""));
    }

private:
    std::string mExtension;
    std::string mName;
    std::vector<std::string>& mLog;
};

} // namespace doctest
