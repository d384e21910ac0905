// The clipboard form of a piece of script: the text scrap with the source
// script's element table, the speaker of copied dialogue, the scene and
// dialogue paragraph data of whole copied paragraphs (relative to the copy
// start), the ScriptNotes anchored in the copied paragraphs and their
// alternate lines, each placed by its paragraph's start relative to the
// paragraph holding the copy's start.
#pragma once

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/ScriptModel/MQSPScrapNoteScrapItem.h"

#include "TelaText/Common/MQTelaScrapText.h"

#include "Common/Framework/MQAbstractUserDataCollection.h"

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQSPText;
class MQTelaText;

class MQSPScrapText : public MQTelaScrapText {
public:
    struct Alternate {
        std::int32_t offset = 0;
        std::shared_ptr<MQTelaText> text;
    };
    // A paragraph's user data: the collection, its run's start relative to
    // the paragraph holding the copy start, and the run's source range.
    struct UserDataItem {
        std::int32_t index = -1;
        MQRange range{0x7FFFFFFF, 0};
        std::shared_ptr<MQAbstractUserDataCollection> data;
    };

    // The scrap type of a script scrap.
    static std::uint32_t ScriptType();

    MQSPScrapText();
    ~MQSPScrapText() override;

    // After the text scrap: elements, speaker, note items, paragraph runs,
    // alternates and user data items. Clipboard data comes from other
    // programs: every count must fit in the bytes left and every part must
    // be there, or "Corrupted file"; items placed outside the content are
    // dropped, and paragraph runs bring no note or alternate ids.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // Prepares a script target by the elements on both sides of the paste
    // (splitting a speech, adding the speaker's cue or a continued cue) and
    // answers where the content goes. May drop the content's closing
    // return or its leading cue: one scrap serves one paste.
    std::int32_t PasteInto(MQTelaText& text, std::int32_t offset) override;
    // After the content went in at the offset: the pasted paragraphs get
    // their scene and dialogue data back. A target run keeps its own note
    // ids, alternates and range.
    void RestoreParagraphRuns(std::int32_t offset, MQSPText& target) const;

    // Element types of the content's first and last paragraphs by the
    // scrap's own table; -1 for a paragraph of no element in it.
    std::int32_t FirstContentType() const;
    std::int32_t LastContentType() const;

    std::vector<MQElement>& GetElements() { return mElements; }
    const std::vector<MQElement>& GetElements() const { return mElements; }
    void SetElements(const std::vector<MQElement>& elements) { mElements = elements; }

    const std::string& GetSpeaker() const { return mSpeaker; }
    void SetSpeaker(const std::string& speaker) { mSpeaker = speaker; }

    void AddNoteItem(const MQSPScrapNoteScrapItem& item) { mNoteItems.push_back(item); }
    // Before the index; past the end it is appended.
    void InsertNoteItem(std::int32_t index, const MQSPScrapNoteScrapItem& item);
    const std::vector<MQSPScrapNoteScrapItem>& GetNoteItems() const { return mNoteItems; }

    std::vector<MQSPParagraphRun>& GetParagraphRuns() { return mParagraphRuns; }

    // A copy of the text is kept.
    void AddAlt(std::int32_t offset, const MQTelaText& text);
    const std::vector<Alternate>& GetAlts() const { return mAlts; }

    // A copy of the collection is kept.
    void AddUserDataItem(std::int32_t index, const MQRange& range, const MQAbstractUserDataCollection& data);
    const std::vector<UserDataItem>& GetUserDataItems() const { return mUserData; }
    // After RestoreParagraphRuns: each pasted paragraph's run gets the
    // fragments of its item after those it has (a run is made where none is).
    void RestoreUserData(std::int32_t anchor, MQSPText& target) const;

private:
    std::int32_t ContentTypeAt(std::int32_t offset) const;
    std::int32_t PasteForSpeaker(MQSPText& text, std::int32_t offset);
    void DropItemsOutsideContent();
    void CheckContentElements() const;

    std::vector<MQElement> mElements;
    std::string mSpeaker;
    std::vector<MQSPScrapNoteScrapItem> mNoteItems;
    std::vector<MQSPParagraphRun> mParagraphRuns;
    std::vector<Alternate> mAlts;
    std::vector<UserDataItem> mUserData;
};
