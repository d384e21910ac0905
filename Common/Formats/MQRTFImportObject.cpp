/*
 * Brings an RTF stream into a target text, or only its characters into a memory block. The first
 * step reads and parses the whole stream and inserts all characters at the target's end; later
 * steps lay fonts, alignment and indents or elements over them, a batch of runs at a time, with
 * mNextRun as the place reached. Run positions count from the start of the inserted text, so they
 * are shifted by mTextStart, the target's length before the insertion. The plain text way drops
 * the runs and is done after one step.
 */
#include "Common/Formats/MQRTFImportObject.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"

#include <algorithm>
#include <optional>

MQRTFImportObject::MQRTFImportObject(MQTextInterface* target, MQIStream* input, const MQString& fileName)
    : MQImportObject(target, input, fileName)
{
}

MQRTFImportObject::MQRTFImportObject(MQTextInterface* target, MQIStream* input, MQMemObject& plainText,
                                     const MQString& fileName)
    : MQImportObject(target, input, fileName), mPlainText(&plainText)
{
}

int MQRTFImportObject::GetTotalSteps() { return (GetInput() != nullptr ? GetInput()->GetLength() : 0) + 1; }

bool MQRTFImportObject::ReadAll()
{
    MQIStream& input = *GetInput();
    const std::int32_t start = input.GetPosition();
    std::string bytes(static_cast<std::size_t>(std::max(0, input.GetLength() - start)), '\0');
    // Cut to the count the stream gave back, so a short read leaves no NULs at the end to be
    // parsed as text.
    bytes.resize(static_cast<std::size_t>(input.ReadBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()))));
    try {
        mRead = MQRTFText::Read(bytes);
        return true;
    } catch (const MQException&) {
        // Left where it started: the caller sees the stream not read.
        input.Seek(start);
        // Every later step stops at this flag, so the alert is shown once.
        mFailed = true;
        ShowAlert(MQString("The document \xD2" + GetFileName().str() + "\xD3 could not be opened."),
                  MQString("It is not an RTF file, or it is damaged."), kMQButtonsOK, MQDialogType::GetConstant(0),
                  nullptr, MQString(), MQString());
        return false;
    }
}

void MQRTFImportObject::ApplyRuns()
{
    // A target that is neither kind still has its runs counted off in the loop, so the import
    // ends.
    auto* text = dynamic_cast<MQTelaText*>(GetTarget());
    auto* script = dynamic_cast<MQSPText*>(GetTarget());
    // A step's changes are one batch: lines are laid out, not drawn, per run.
    std::optional<MQTextUpdateGuard> batch;
    if (text != nullptr)
        batch.emplace(text, true);
    const std::size_t end = std::min(mRead.runs.size(), mNextRun + kRunsPerStep);
    const auto length = static_cast<std::int32_t>(mRead.text.size());
    for (; mNextRun < end; ++mNextRun) {
        const MQRTFRun& run = mRead.runs[mNextRun];
        // A run stores only its start and reaches to the next one's, the last to the end of the
        // text: starts of 0 and 5 in 12 characters cover 0 to 5 and 5 to 12.
        const std::int32_t runEnd = mNextRun + 1 < mRead.runs.size() ? mRead.runs[mNextRun + 1].start : length;
        const MQRangeSpec range(mTextStart + run.start, mTextStart + runEnd);
        if (text == nullptr || runEnd <= run.start)
            continue;
        MQFontSpec spec;
        spec.SetName(run.fontName);
        spec.SetSize(run.size);
        spec.SetStyle(static_cast<std::uint32_t>(run.style));
        // Told once at the end: the text is new, and a notice per run
        // costs more than the change.
        if (spec.GetName() != mInserted.GetName() || spec.GetSize() != mInserted.GetSize()
            || spec.GetStyle() != mInserted.GetStyle())
            text->ApplyFontDescWithoutNotices(MQFontDesc(spec), range);
        // The text came in with one alignment throughout.
        if (run.alignment != mAlignment)
            text->SetParagraphDesc(MQParagraphDesc::MakeAlignment(run.alignment), range);
        if (script != nullptr) {
            if (const MQElement* element = FindElementByType(script->GetElementVector(), run.element))
                script->ChangeElement(*element, range, true, false);
            continue;
        }
        // A negative value means the file gave no such indent, and the target keeps its own.
        if (run.firstIndent >= 0)
            text->SetParagraphDesc(MQParagraphDesc::MakeFirstIndent(run.firstIndent), range);
        if (run.leftIndent >= 0)
            text->SetParagraphDesc(MQParagraphDesc::MakeLeftIndent(run.leftIndent), range);
        if (run.rightIndent >= 0)
            text->SetParagraphDesc(
                MQParagraphDesc::MakeRightIndent(text->RightIndentFromPageEdge(run.rightIndent)), range);
    }
}

bool MQRTFImportObject::TakeStep(int* progress)
{
    if (GetInput() == nullptr || GetTarget() == nullptr || mFailed)
        return false;
    if (!mStarted) {
        mStarted = true;
        if (!ReadAll())
            return false;
        if (mPlainText != nullptr) {
            const std::string plain = mRead.PlainText();
            mPlainText->Write(plain.data(), static_cast<std::int32_t>(plain.size()));
            // With no runs left, the test below finds nothing more to do and this step is the
            // last.
            mRead.runs.clear();
        } else {
            // Taken before the insertion, since the length afterwards would include the new text;
            // the alignment and font are read after it, from the text as it came in.
            mTextStart = GetTarget()->GetTextLength();
            GetTarget()->InsertTextAt(MQString(mRead.text), MQRangeSpec(mTextStart), false, 0);
            mAlignment = GetTarget()->GetParagraphDesc(MQRangeSpec(mTextStart)).GetAlignment();
            // One format throughout, as at the insertion point: runs in it need no change.
            if (!mRead.text.empty())
                mInserted = GetTarget()->GetFontDesc(MQRangeSpec(mTextStart, mTextStart + 1));
        }
    } else {
        ApplyRuns();
    }
    const bool more = mNextRun < mRead.runs.size();
    if (!more && mPlainText == nullptr && !mRead.runs.empty()) {
        // Makes up for the notices ApplyRuns held back, once all runs are applied.
        if (auto* text = dynamic_cast<MQTelaText*>(GetTarget()))
            text->PostFontChanged();
    }
    // The bytes are read at once; the runs take the last step's worth.
    *progress = more ? GetInput()->GetLength() : GetTotalSteps();
    return more;
}
