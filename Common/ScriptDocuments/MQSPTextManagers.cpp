// The script text with the production-state managers it owns: their
// offsets follow the text's edits, and their data travels in its stream.
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptDocuments/MQPageDecorations.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQScriptPageBreaks.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

MQMoreContinued& MQSPText::GetMoreContinued()
{
    return mScript->GetMoreContinued();
}

const MQMoreContinued& MQSPText::GetMoreContinued() const
{
    return mScript->GetMoreContinued();
}

MQDeletionMgr& MQSPText::GetDeletionMgr()
{
    return mScript->GetDeletionMgr();
}

void MQSPText::TextChangedAt(std::int32_t offset, std::int32_t count)
{
    MQTelaText::TextChangedAt(offset, count);
    if (count == 0)
        return;
    mTextData.GetLockedPageMgr().AdjustPositions(count, offset);
    if (mPageBreaks)
        mPageBreaks->TextChangedAt(offset, count);
    mScript->GetDeletionMgr().AdjustOffsets(count, offset);
    mScript->NoteTextEdit(offset, count);
    // The lines from the edit on were laid out again: their pages'
    // decorations are redrawn once, at the next time-handler pass.
    if (mTrackingHeaderFooter && (mLineRefreshPosition == -1 || offset < mLineRefreshPosition))
        mLineRefreshPosition = offset;
    ScheduleHeaderFooterRefresh(1);
}

// The page settings of a script travel with the script document, not in
// the text's stream: the stream keeps the form it has always had.
void MQSPText::ReadOwnData(MQIStream& stream)
{
    MQTelaText::ReadOwnData(stream);
    if (stream.CanRead())
        stream.ReadObject(mTextData);
    mScript->InvalidateSceneList();
}

void MQSPText::WriteOwnData(MQOStream& stream) const
{
    MQTelaText::WriteOwnData(stream);
    stream.WriteObject(mTextData);
}
