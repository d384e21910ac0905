// Tab-delimited dialogue export, a paragraph a step.
#include "Common/Formats/MQTabDelimitedExportObject.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQScriptTextHooks.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQOTextStream.h"
#include "Common/Framework/MQDocument.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The paragraph number kind stored on a dialogue paragraph itself.
constexpr std::uint32_t kParagraphNumberKind = 0;

// An MQException from finding or reading the file gives an empty date, so the export goes on with
// that column blank.
std::string DateOfFile(MQDocument& document)
{
    try {
        const MQFileSpec spec = document.GetFileSpec();
        return MQFile(spec).FormatModificationDate("MM-dd-yyyy");
    } catch (const MQException&) {
        return {};
    }
}

// Cuts only the edges. A text of nothing but tabs, returns and spaces gives an empty string, and
// after that check the search from the end always finds something.
std::string Trimmed(const std::string& text)
{
    const char* const kEdge = "\t\r ";
    const std::size_t first = text.find_first_not_of(kEdge);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kEdge) - first + 1);
}

} // namespace

// Title and date are fixed once here and repeated in every row.
MQTabDelimitedExportObject::MQTabDelimitedExportObject(MQDocument& document, MQTextInterface* text,
                                                       std::unique_ptr<MQOTextStream> stream,
                                                       const MQString& outputName, MQMemObject* memory)
    : MQExportObject(text, std::move(stream), outputName, memory),
      mTitle(Field(document.GetTitle(MQDocument::kFullTitle).str())), mDateText(DateOfFile(document))
{
}

// Steps are counted in characters of the source text, the same unit in which TakeStep moves its
// progress.
int MQTabDelimitedExportObject::GetTotalSteps() { return GetSourceText() ? GetSourceText()->GetTextLength() : 0; }

// Tabs and line ends would break the columns and rows, so each becomes one space: "A", tab, "B"
// gives "A B".
std::string MQTabDelimitedExportObject::Field(const std::string& text)
{
    std::string out = text;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return out;
}

// Only gathers the bytes; TakeStep sends them to the stream once a step.
void MQTabDelimitedExportObject::Write(const std::string& bytes) { mOut += bytes; }

std::int32_t MQTabDelimitedExportObject::ReadParagraph(std::int32_t position, bool withText)
{
    MQSPText& text = *GetScriptText();
    // The iterator is made at the first call and carries on from there, so later calls do not seek
    // to their position. Each call must pass the end that the previous one returned, and no
    // paragraph may be skipped.
    if (!mPieces)
        mPieces = std::make_unique<MQTelaParagraphRunIterator>(text, MQRangeSpec(position, text.GetTextLength()));
    std::int32_t end = position;
    mReadText = MQString();
    mReadTextFits = withText;
    for (MQTelaRun run = mPieces->Next(); run.IsValid(); run = mPieces->Next()) {
        end = run.GetEnd();
        if (withText) {
            const std::string_view bytes = mPieces->GetBytes();
            // Marks where this run begins in the gathered text, so the case change touches only
            // its own bytes: with 5 bytes held and 3 added, it covers 5 to 8.
            const int from = static_cast<int>(mReadText.str().size());
            mReadText.str().append(bytes);
            if (run.IsAllCaps())
                mReadText.MakeUpper(from, from + static_cast<int>(bytes.size()));
            else if (run.IsLowerCaseForm())
                mReadText.MakeLower(from, from + static_cast<int>(bytes.size()));
            // An embedded object or a zero byte makes the gathered bytes unfit, and ParagraphText
            // then asks the text itself.
            if (run.GetEmbedRef() != kTeNoBlock || bytes.find('\0') != std::string_view::npos)
                mReadTextFits = false;
        }
        if (mPieces->EndsParagraph())
            break;
    }
    // Moves at least one character on even when no run came back; otherwise the loop in TakeStep
    // could stand still.
    mReadEnd = std::max(end, position + 1);
    return mReadEnd;
}

// Works on the paragraph that ReadParagraph read last, so the position must be that paragraph's
// start. If its text was not gathered or did not fit, the range up to mReadEnd is fetched instead.
// Line feeds are removed before Field sees them, so they leave no space behind.
std::string MQTabDelimitedExportObject::ParagraphText(std::int32_t position) const
{
    MQSPText& text = *GetScriptText();
    std::string bytes =
        mReadTextFits ? mReadText.str() : text.GetText(MQRangeSpec(position, mReadEnd), true, true).str();
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\n'), bytes.end());
    return Field(Trimmed(bytes));
}

void MQTabDelimitedExportObject::StartRow(std::int32_t position)
{
    // The line end goes before each row but the first, so the output does not finish with an empty
    // row.
    if (mFirstRow)
        mFirstRow = false;
    else
        Write("\r\n");
    MQSPText& text = *GetScriptText();
    // The scene number is looked up once and reused until TakeParagraph meets a scene heading and
    // clears the flag.
    if (!mRowSceneNumberKnown) {
        mRowSceneNumber = Field(text.GetSceneNumberMgr().GetSceneNumberOfParagraph(position));
        mRowSceneNumberKnown = true;
    }
    // Writes three columns with no tab after the last; callers begin with the tab themselves.
    Write(mTitle + '\t' + mDateText + '\t' + mRowSceneNumber);
}

bool MQTabDelimitedExportObject::TakeStep(int* progress)
{
    MQSPText* script = GetScriptText();
    const std::int32_t length = script ? script->GetTextLength() : 0;
    if (*progress >= length) {
        *progress = length;
        return false;
    }
    // Paragraphs of about a chunk of characters a step.
    const std::int32_t stepEnd = *progress + kChunk;
    // Paragraphs are taken whole, so a step may run past stepEnd.
    while (*progress < length && *progress < stepEnd)
        *progress = TakeParagraph(*script, *progress);
    if (!mOut.empty()) {
        GetStream()->WriteBytes(mOut.data(), static_cast<std::int32_t>(mOut.size()));
        mOut.clear();
    }
    // The iterator is no longer needed once the last paragraph has been read.
    if (*progress >= length)
        mPieces.reset();
    return *progress < length;
}

std::int32_t MQTabDelimitedExportObject::TakeParagraph(MQSPText& text, std::int32_t p)
{
    MQSPText* script = &text;
    // The walk stands at each paragraph's start: the sheet of the paragraph
    // format there.
    const TeDocRecord& engine = TeRecordOf(text.GetEngineRef());
    mParRuns.Find(engine.par_runs, p);
    // The sign of the sheet id is dropped before the element is looked up.
    const std::int32_t sheet = std::abs(TeBlockPtr<TeParInfo>(engine.par_records, mParRuns.Index())->par_style_sheet_id);
    const MQElement* element = script->GetScript()->GetElementOfParagraphSheet(sheet);
    // A sheet without an element gets the invalid type, and its paragraph writes nothing.
    const std::int32_t type = element != nullptr ? element->GetType() : MQElement::kInvalidType;
    if (type == MQElement::kSceneHeadingType)
        mRowSceneNumberKnown = false;
    // Called for paragraphs of every type, also those that write nothing, because the iterator
    // must pass over each one. The text is gathered only for the three types that use it.
    const std::int32_t next = ReadParagraph(
        p, type == MQElement::kCharacterType || type == MQElement::kParentheticalType
               || type == MQElement::kDialogueType);
    switch (type) {
    // A cue opens a row and leaves it open at the parenthetical column. A cue JOHN, then (softly),
    // then Hello make one row: title, date, scene number, JOHN, (softly), paragraph number, Hello.
    case MQElement::kCharacterType: {
        const std::string cue = ParagraphText(p);
        StartRow(p);
        Write('\t' + cue + '\t');
        mLastCharacter = cue;
        mDialogueWritten = false;
        // A parenthetical belongs to the speech it was typed in.
        mPendingParenthetical.clear();
        break;
    }
    case MQElement::kParentheticalType: {
        const std::string parenthetical = ParagraphText(p);
        // Before the speech is written the row is still open at this column. Afterwards the row is
        // complete, and the parenthetical is only kept for a following row.
        if (!mDialogueWritten)
            Write(parenthetical);
        mPendingParenthetical = parenthetical;
        break;
    }
    case MQElement::kDialogueType: {
        // The row already holds a speech, so a further dialogue paragraph gets its own, with the
        // speaker filled in again. If no speaker is found, the last cue stands in.
        if (mDialogueWritten) {
            StartRow(p);
            std::string speaker = Field(GetDialogueSpeaker(*script, p));
            if (speaker.empty())
                speaker = mLastCharacter;
            Write('\t' + speaker + '\t' + mPendingParenthetical);
            mPendingParenthetical.clear();
        }
        MQSceneNumberMgr& numbers = script->GetSceneNumberMgr();
        // Without paragraph numbers the column stays empty but is still written, which keeps the
        // speech in the seventh column.
        const std::string number =
            numbers.HasNumbers(kParagraphNumberKind) ? Field(numbers.GetSceneNumberText(kParagraphNumberKind, p)) : "";
        Write('\t' + number + '\t' + ParagraphText(p));
        mDialogueWritten = true;
        break;
    }
    default:
        break;
    }
    return next;
}
