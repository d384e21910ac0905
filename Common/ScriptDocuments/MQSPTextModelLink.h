// The script text as the production-state managers see it: each manager
// reaches the text only through its own narrow interface, and this is the
// script text's answer to all of them.
#pragma once

#include "Common/ScriptModel/MQLockedPageText.h"
#include "Common/ScriptModel/MQRevisionRunFinder.h"
#include "Common/ScriptModel/MQSceneNumberText.h"
#include "Common/ScriptModel/MQScriptNoteText.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MQSPParagraphRun;
class MQSPText;

class MQSPTextModelLink : public MQSceneNumberText,
                          public MQLockedPageText,
                          public MQRevisionRunFinder,
                          public MQScriptNoteText {
public:
    explicit MQSPTextModelLink(MQSPText& text) : mText(text) {}
    MQSPTextModelLink(const MQSPTextModelLink&) = delete;
    MQSPTextModelLink& operator=(const MQSPTextModelLink&) = delete;

    // Shared by the interfaces.
    std::int32_t GetTextLength() const override;
    MQRange GetParagraphRange(std::int32_t offset) const override;
    // Paragraph runs in document order.
    std::int32_t GetRunCount() const override;
    MQRange GetRunRange(std::int32_t index) const override;
    std::int32_t FindRunAt(std::int32_t offset) const override;
    std::int32_t CreateRunAt(std::int32_t offset) override;
    MQRange GetSelection() const override;

    // MQSceneNumberText
    std::int32_t GetSelectionStart() const override;
    std::int32_t GetElementTypeAt(std::int32_t offset) const override;
    // Any element for MQSceneNumberMgr::kAnyElement.
    std::int32_t FindNextParagraphWithElement(std::int32_t offset, std::int32_t elementType) const override;
    std::int32_t FindPreviousParagraphWithElement(std::int32_t offset, std::int32_t elementType) const override;
    std::string GetRunText(std::int32_t index, std::uint32_t kind) const override;
    void SetRunText(std::int32_t index, std::uint32_t kind, const std::string& text) override;
    MQSubject* GetSubject() override;

    // MQLockedPageText
    void Paginate() override;
    std::int32_t GetPageCount() const override;
    MQRange GetPageRange(std::int32_t page) const override;
    std::int32_t GetPageOfOffset(std::int32_t offset) const override;
    std::int32_t GetFirstPageNumber() const override { return 1; }
    std::int32_t GetParagraphStart(std::int32_t offset) const override;
    void InvalidateLayout(const MQRange& range) override;
    const MQRevisionMgr* GetRevisionMgr() const override;
    const MQDeletionMgr* GetDeletionMgr() const override;
    const MQRevisionRunFinder& GetRevisionRuns() const override { return *this; }
    void RunCannotUnlockFirstPageAlert() override;
    void Beep() override;
    // The platform's dialog, once installed; until then the choice is
    // cancelled.
    PageChoice RunAdjustPageDialog(const std::vector<std::string>& labels) override;
    using AdjustPageDialogRunner = std::function<PageChoice(const std::vector<std::string>& labels)>;
    static void SetAdjustPageDialogRunner(AdjustPageDialogRunner runner);

    // MQRevisionRunFinder: a character's revision id is its custom style.
    MQRevisionRun NextRevisionRun(std::int32_t offset) const override;

    // MQScriptNoteText
    bool HasParagraphData() const override { return true; }
    void SetRunRange(std::int32_t index, const MQRange& range) override;
    std::vector<std::int32_t> GetRunNoteIds(std::int32_t index) const override;
    void SetRunNoteIds(std::int32_t index, const std::vector<std::int32_t>& ids) override;
    void SetSelection(const MQRange& range) override;
    void SuppressDrawing() override;
    void ResumeDrawing() override;
    std::string GetPageLabel(std::int32_t offset) override;
    std::string GetSceneLabel(std::int32_t offset) override;
    std::vector<std::string> GetSceneLabels(const std::vector<std::int32_t>& ascending) override;
    MQSubject* GetScriptSubject() override;
    // Offered to the command delegate as "InsertScriptNote".
    bool CanInsertNote(bool inScript, std::int32_t id) override;
    void NoteInserted(std::int32_t id) override;
    void NotesRemoved() override {}
    MQTelaText* GetHostText() override;
    // An omitted scene's object; null for any other kind.
    std::shared_ptr<MQEmbeddedTextRef> GetEmbeddedTextRef(std::int32_t offset) override;
    // Posts "Doc Modified" with the script text as subject.
    void MarkModified() override;
    MQInlineNote FindInlineNote() override;
    void RemoveInlineNote(std::int32_t offset) override;

private:
    // Lends the run to be written: it counts as written for the next undo step.
    MQSPParagraphRun* Run(std::int32_t index) const;
    // For reading only.
    const MQSPParagraphRun* ReadRun(std::int32_t index) const;
    std::int32_t Clamp(std::int32_t offset) const;

    MQSPText& mText;
};
