// The speeches of a script as tab-separated rows: document title, file
// date, scene, speaker, parenthetical, paragraph number, dialogue. A row
// for each speech, and another whenever it goes on after a parenthetical
// or in a further dialogue paragraph. Rows end CR LF, the last one not.
#pragma once

#include "Common/Formats/MQExportObject.h"
#include "Common/Formats/MQHeldRuns.h"

#include "TelaText/Common/MQTelaRunIterator.h"

#include <memory>
#include <string>

class MQDocument;
class MQOTextStream;
class MQSPText;

class MQTabDelimitedExportObject : public MQExportObject {
public:
    // The date of the document's file is read here, empty when unreadable.
    MQTabDelimitedExportObject(MQDocument& document, MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                               const MQString& outputName, MQMemObject* memory = nullptr);

    // Counts characters; a step handles the paragraphs of about a chunk.
    int GetTotalSteps() override;
    bool TakeStep(int* progress) override;

    // A field's text on one line: tabs, CRs and LFs become spaces, so a
    // field never shifts the columns after it.
    static std::string Field(const std::string& text);

private:
    static constexpr std::int32_t kChunk = 1024;

    // One paragraph's part of the rows; the start of the next.
    std::int32_t TakeParagraph(MQSPText& text, std::int32_t position);
    // Walks the paragraph from its start, reading its text (case styles
    // applied) when asked; the start of the next.
    std::int32_t ReadParagraph(std::int32_t position, bool withText);
    // The paragraph's field: the text ReadParagraph read, or the text's own
    // reading where that would strip brackets or stop at a NUL.
    std::string ParagraphText(std::int32_t position) const;
    void StartRow(std::int32_t position);
    void Write(const std::string& bytes);

    std::string mTitle;
    std::string mDateText;
    bool mFirstRow = true;
    // What a speech has met so far; all of it starts afresh at each cue.
    std::string mPendingParenthetical;
    // Set before any cue too: dialogue there starts a row of its own.
    bool mDialogueWritten = true;
    std::string mLastCharacter;
    // One walk over the paragraphs for the whole export.
    std::unique_ptr<MQTelaParagraphRunIterator> mPieces;
    std::int32_t mReadEnd = 0;
    MQString mReadText;
    bool mReadTextFits = false;
    // The last row's scene number: the next row shares it unless a scene
    // heading came between.
    std::string mRowSceneNumber;
    bool mRowSceneNumberKnown = false;
    // The paragraph runs the walk stands in, for each paragraph's sheet.
    MQHeldRuns mParRuns;
    // A step's rows, written at its end.
    std::string mOut;
};
