// The document whose content is one multi-page text: it streams the text
// after the data-stream header, is marked modified when the text changes,
// sets up a new document's pages, and prints and previews its pages in
// page layout, giving the text back its display afterwards.
#pragma once

#include "TelaText/Common/MQTextListener.h"

#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/Framework/MQDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MQGraphics;
class MQMultiPageText;
class MQPrintMgr;
class MQSpellCheck;
class MQWatermarkCommand;

class MQTelaDocument : public MQDocument, public MQTextListener, public MQObserver, public MQSubject {
public:
    // A new text on the default paper, with this document as its undo
    // manager and listener.
    MQTelaDocument();
    // Posts "document closed", stops observing and drops the undo steps.
    ~MQTelaDocument() override;

    // The text as one nested object.
    void Read(MQIStream& stream) override;
    // The stream is rewound first (a data stream then writes its header
    // again).
    void Write(MQOStream& stream) override;
    std::int32_t CountPages() override;
    void Redraw() override;
    // Save and Save As; nothing else here.
    MQCommand CreateCommand(MQCommandID id) override;
    // Save and Save As of a cloud project copy, and the cloud items of every
    // document, come from the cloud client, which lies above this layer; it
    // installs its maker here. An empty command from the maker leaves the
    // plain one.
    using ProjectCommandMaker = std::function<MQCommand(MQTelaDocument&, MQCommandID)>;
    static void SetProjectCommandMaker(ProjectCommandMaker maker);

    MQTextInterface* GetTextInterface() override;
    std::shared_ptr<MQTextInterface> GetTextInterfacePtr() override;
    MQMultiPageText* GetMultiPageText() const { return mText.get(); }
    std::shared_ptr<MQMultiPageText> GetMultiPageTextShared() const { return mText; }

    // A new document's pages: a 14-point gap, the paper at (0, 7).
    virtual void InitPageLayout();
    // The same for a text of the document's other than its own.
    static void InitPageLayoutOf(MQMultiPageText& text);
    // Content changes mark the document modified.
    virtual void TextChanged(const MQTextEvent& event);
    void HandleTextEvent(const MQTextEvent& event) override { TextChanged(event); }
    // What it observes is its text's "Text Changed".
    void Notify(const MQNotification& notification) override;
    void MarkModified() { SetModified(true); }
    void ObserveText();

    // Owned by the caller.
    virtual std::unique_ptr<MQPrintMgr> GetPrintMgr();
    // Runs the print manager with the text in page layout; true when the
    // job was confirmed and printed.
    bool PrintDocument();
    // Draws the page into the target; false (nothing drawn) for a page
    // beyond the text.
    bool DrawPreviewPage(MQGraphics& target, std::int32_t pageIndex);
    std::int32_t ClampPreviewPage(std::int32_t pageIndex);
    std::string GetPreviewPageLabel(std::int32_t pageIndex);
    std::int32_t ParsePreviewPageLabel(const std::string& label);

    // The document's own stored form in a file (after the data-stream
    // header). Writing replaces the file only once it is complete.
    void ReadFromFile(const MQFileSpec& file);
    void WriteToFile(const MQFileSpec& file);
    // Bytes 0 through lastIndex.
    void ReadFromBytes(const char* bytes, std::int32_t lastIndex);

    // The spelling manager its window made for its text; the new one is
    // held before the old one goes.
    void SetSpellChecker(std::shared_ptr<MQSpellCheck> checker) { mSpellChecker = std::move(checker); }
    void ClearSpellChecker() { mSpellChecker.reset(); }
    std::shared_ptr<MQSpellCheck> GetSpellChecker() const { return mSpellChecker; }

protected:
    // A document of another kind of text: the maker is given this
    // document as the text's undo manager and listener.
    using TextMaker = std::function<std::shared_ptr<MQMultiPageText>(MQUndoMgr*, MQTextListener*)>;
    explicit MQTelaDocument(const TextMaker& makeText);

private:
    std::shared_ptr<MQMultiPageText> mText;
    // One per document, made on first use: it keeps its dialog.
    std::shared_ptr<MQWatermarkCommand> mWatermarkCommand;
    std::shared_ptr<MQSpellCheck> mSpellChecker;
};

// Puts a text into page layout for a scope, when it was not; the text's
// display comes back (and is redrawn) afterwards.
class MQPageViewScope {
public:
    explicit MQPageViewScope(MQMultiPageText& text);
    ~MQPageViewScope();
    MQPageViewScope(const MQPageViewScope&) = delete;
    MQPageViewScope& operator=(const MQPageViewScope&) = delete;

private:
    MQMultiPageText& mText;
    bool mSwitched = false;
};
