/*
 * Carries a scene's summary through an embedded record: both record constructors load through the
 * base, and Read and Write keep one field order, the common part first and then the string.
 */
#include "Common/ScriptDocuments/MQSceneSummaryEmbedRef.h"

#include "Common/ScriptDocuments/MQEmbeddedRecordReading.h"

#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <utility>

// While the base constructor runs, a virtual call cannot reach this class's Read, so loading waits
// for the body, when mSummary exists too. For kTeNoBlock nothing is loaded and the summary stays
// empty.
MQSceneSummaryEmbedRef::MQSceneSummaryEmbedRef(TeMemRef embed) : MQEmbeddedRef(embed, Deferred{})
{
    if (embed != kTeNoBlock)
        LoadFromRecord(*TeBlockPtr<TeEmbedRecord>(embed));
}

MQSceneSummaryEmbedRef::MQSceneSummaryEmbedRef(const TeEmbedRecord& embed) : MQEmbeddedRef(kTeNoBlock, Deferred{})
{
    LoadFromRecord(embed);
}

MQSceneSummaryEmbedRef::MQSceneSummaryEmbedRef(std::string summary)
    : MQEmbeddedRef(kMQEmbedSceneSummary, 0, 0), mSummary(std::move(summary))
{
}

MQSceneSummaryEmbedRef::~MQSceneSummaryEmbedRef() = default;

void MQSceneSummaryEmbedRef::Read(MQIStream& stream)
{
    // Kind, two values and the summary's length at least; everything is
    // read before anything is kept.
    RequireRecordBytes(stream, 16);
    // A plain base object takes the common part, so a wrong kind is found before this object's own
    // fields change.
    MQEmbeddedRef common(kMQEmbedNone, 0, 0);
    common.Read(stream);
    if (common.GetKind() != kMQEmbedSceneSummary)
        MQIStream::ThrowCorruptedFile();
    std::string summary;
    stream.ReadString(summary);
    SetCommonFields(kMQEmbedSceneSummary, common.GetValue(), common.GetValue2());
    mSummary = std::move(summary);
}

void MQSceneSummaryEmbedRef::Write(MQOStream& stream) const
{
    MQEmbeddedRef::Write(stream);
    stream.WriteString(mSummary);
    // Read stops after the summary and does not consume these bytes.
    WriteReserved(stream);
}
