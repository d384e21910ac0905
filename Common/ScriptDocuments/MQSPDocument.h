// The screenplay document: it owns the script (and through it the script
// text) and the title page, and stores them as a data stream: signature,
// header, script text, the script's own data, title page, window state,
// security record, page format state and split view state.
//
// The document's multi-page text (MQTelaDocument's) is the title page: the
// script text has no pages of its own yet, so page layout and paper are the
// title page's.
#pragma once

#include "Common/ScriptDocuments/MQRTText.h"
#include "Common/ScriptDocuments/MQSPCommandHndlr.h"
#include "Common/Framework/MQSplitViewState.h"

#include "TelaText/Common/MQTelaDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <optional>
#include <set>
#include <string>

class MQElementList;
class MQIDataStream;
class MQIStream;
class MQPlatformDocument;
class MQScript;
class MQSPText;
class StHideOmittedScenes;
class StHideScriptNotes;

// Posted with the script text as subject and a data stream as payload: the
// document reads itself from the bytes (a collaboration peer's or server's).
inline constexpr const char* kMQReadInStreamNotification = "Read in Stream";
// Posted by a multi-page text whose paper changed.
inline constexpr const char* kMQPageSizeChangedNotification = "Page Size has changed";

class MQSPDocument : public MQTelaDocument, public MQSPCommandHndlr {
public:
    // A new script (one Scene Heading paragraph, the default macros, note
    // types, revision sets, SmartType lists and MORE/CONT'D settings) and
    // the default title page; the platform document may be null.
    explicit MQSPDocument(MQPlatformDocument* platform = nullptr);
    ~MQSPDocument() override;

    // Reads a whole script document or nothing. The bytes may come from a
    // peer: the signature and header are checked before anything else, every
    // length is bounded by the bytes left, and everything is read aside, so
    // that a refused or damaged stream leaves the document as it was. A
    // stream that is not a data stream raises std::bad_cast, one without the
    // signature or of another kind MQNotAMarrowquillFileException, one of a
    // version this program cannot read MQFileVersionException, damaged
    // bytes "Corrupted file".
    void Read(MQIStream& stream) override;
    // With the secure signature when the document is secure.
    void Write(MQOStream& stream) override;
    // The document's, the script text's and the title page's.
    void SetSecure(bool secure) override;
    // Page layout as a script's: off while the script is shared.
    MQCommand CreateCommand(MQCommandID id) override;
    std::int32_t CountPages() override;
    // "Watermark Changed" gives the title page the watermark, "Read in
    // Stream" reads the payload (a failure is reported, never thrown back
    // to the poster); anything else marks the document modified.
    void Notify(const MQNotification& notification) override;

    MQTextInterface* GetTextInterface() override;
    std::shared_ptr<MQTextInterface> GetTextInterfacePtr() override;

    // The installed lists of this kind of document (none without them).
    std::vector<MQSaveAsFormat> GetExportFormats() override;
    std::vector<MQSaveAsFormat> GetNativeFormats() override;
    MQSaveAsFormat GetPDFWriter() override;
    bool SaveAsPDF() override;

    // The title page's and the script text's pages.
    void InitPageLayout() override;

    MQScript& GetScript() const { return *mScript; }

    // A report command (2600 to 2605, 2607): one usage event, then the
    // report's dialog through the installed shower; a character report of
    // a script without characters alerts instead. Other numbers do nothing.
    void ShowReport(std::int32_t command);
    // The reports' dialogs are the reports' own; they install their shower.
    using ReportShower = std::function<void(std::int32_t command, MQSPDocument& document)>;
    static void SetReportShower(ReportShower shower);
    // The script commands act on this document and its script.
    MQDocument* GetDocument() override { return this; }
    MQScript* GetCommandScript() override { return mScript.get(); }
    std::shared_ptr<MQSPText> GetSPText() const;
    MQSPText* AsSPText() const;
    MQSPDocument* AsSPDocument() { return this; }
    MQRTText& GetTitlePage() const { return *mTitlePage; }
    std::shared_ptr<MQRTText> GetTitlePagePtr() const { return mTitlePage; }

    // Replaces the element table, the dual dialogues expanded meanwhile so
    // that their paragraphs take the new elements too.
    void ReplaceElements(const MQElementList& elements);

    // A data stream holding a script this version can read: kind 1, format
    // version 500 or more, oldest reader 500 or less. The stream is rewound.
    static bool ProbeFile(MQIStream& stream);

    // A new script and title page in place of the current ones, as for a
    // new document, before a peer's content is loaded; the undo history
    // goes. Nothing changes when making them fails.
    void ResetToNewScript();

    // The document's observations of its script text.
    void AttachObservers();

    // Before a print preview: tells of the preview and hides ScriptNotes
    // and omitted scenes until EndPrintPreparation gives the user's
    // settings back. A second Begin keeps the first one's guards.
    void BeginPrintPreparation();
    void EndPrintPreparation();
    bool IsPreparedForPrinting() const { return mHideNotes != nullptr; }

    // The words the spelling checker passes over in this script: the text's
    // own ignored words; the names of the SmartType lists as they are, in
    // capitals and in the case the list writes them in (title case for
    // characters, scene intros and extensions, lower case for locations,
    // times of day and transitions); a built-in list of profanities as
    // capitals, title case and lower case.
    std::set<std::string> GetIgnoredWords();

    // The flag of the header written, and of the header last read: a file
    // read with it set keeps the window where it is.
    bool GetHeaderFlag() const { return mHeaderFlag; }
    void SetHeaderFlag(bool flag) { mHeaderFlag = flag; }
    bool GetWindowStateFlag() const { return mWindowStateFlag; }
    // The stream's length after the last read or write.
    std::int32_t GetStoredSize() const { return mStoredSize; }

    // The split view layout read with the document, handed to the window
    // that shows it and written back.
    const MQSplitViewState& GetSplitViewState() const { return mSplitViewState; }
    void SetSplitViewState(const MQSplitViewState& state) { mSplitViewState = state; }

private:
    struct Incoming;
    static std::shared_ptr<MQRTText> MakeTitlePage(MQUndoMgr* undoMgr, MQTextListener* listener);
    std::unique_ptr<MQScript> NewScript();
    static void SetNewScriptDefaults(MQScript& script);
    void InstallScript(std::unique_ptr<MQScript> script);
    void ForgetScriptText();
    void ReadAside(MQIDataStream& data, Incoming& in);
    void ApplySecurity();

    std::shared_ptr<MQRTText> mTitlePage;
    std::unique_ptr<MQScript> mScript;
    MQSplitViewState mSplitViewState;
    bool mHeaderFlag = false;
    bool mWindowStateFlag = false;
    std::int32_t mStoredSize = 0;
    // The script text's change stamp when its text notice last marked the
    // document modified; none once any other notice came.
    std::optional<std::int64_t> mMarkedAtStamp;
    // Kept from BeginPrintPreparation to EndPrintPreparation.
    std::unique_ptr<StHideScriptNotes> mHideNotes;
    std::unique_ptr<StHideOmittedScenes> mHideOmitted;
};

// Empties the title page and writes the default title page into it: page
// centred with a 14-point gap, one-inch side indents, "Courier Marrowquill",
// the six lines with their sizes and alignments; a title, author or contact
// that is not empty replaces its placeholder. The title placeholder (or the
// title given) ends selected.
void BuildDefaultTitlePage(MQRTText& titlePage, const std::string& title, const std::string& author,
                           const std::string& contact);
