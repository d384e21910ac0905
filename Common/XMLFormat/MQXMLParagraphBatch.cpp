#include "Common/XMLFormat/MQXMLParagraphBatch.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeReader.h"
#include "Common/XMLFormat/MQXMLScenePropertiesNode.h"
#include "TelaText/Engine/Edit/TeAppendBatch.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

bool gEnabled = true;
long gCollected = 0;
constexpr short kElementNode = 1;

template <class T>
void AppendBytes(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

void AppendAttributes(std::string& key, const std::vector<std::pair<std::string, MQString>>& attributes)
{
    for (const auto& [name, value] : attributes) {
        key += name;
        key += '\0';
        key += value.str();
        key += '\0';
    }
}

// Back on an element by its handle: the library finds a text's parent slowly.
bool HasElementChild(MQXML& xml)
{
    const MQXMLNodeHandle element = xml.GetCurrentNode();
    if (!xml.GoToFirstChild())
        return false;
    bool found = false;
    do {
        found = xml.GetNodeType() == kElementNode;
    } while (!found && xml.GoToNextSibling());
    xml.SetCurrentNode(element);
    return found;
}

bool SameApplied(const MQXMLSPParagraphNodeReader::AppliedFormats& a,
                 const MQXMLSPParagraphNodeReader::AppliedFormats& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !i->second.Equals(j->second))
            return false;
    }
    return true;
}

} // namespace

struct MQXMLParagraphBatch::Scan {
    std::string key; // the paragraph's attributes, then each piece's
    std::vector<MQString> pieces;
    std::string number;
    std::string bookmark;
    std::string label;
    std::vector<MQXMLNodeHandle> sceneProperties;
    int texts = 0; // "Text" elements, empty ones too
};

void MQXMLBatchedParagraphReader::Read() { mBatch.Read(mXML, *this); }

MQXMLParagraphBatch::MQXMLParagraphBatch(MQXMLReaderFactory& factory, MQXML& xml, MQSPText& text,
                                         MQXMLSPParagraphNodeReader::AppliedFormats& applied)
    : mFactory(factory), mXML(xml), mText(text), mApplied(applied)
{
}

MQXMLParagraphBatch::~MQXMLParagraphBatch() = default;

void MQXMLParagraphBatch::SetEnabled(bool enabled) { gEnabled = enabled; }

bool MQXMLParagraphBatch::IsEnabled() { return gEnabled; }

long MQXMLParagraphBatch::GetCollectedTotal() { return gCollected; }

bool MQXMLParagraphBatch::ScanParagraph(MQXML& xml, Scan& scan)
{
    std::vector<std::pair<std::string, MQString>> attributes = xml.GetAttributes();
    // The paragraph's own data goes to its run and leaves the formats alone.
    std::erase_if(attributes, [&scan](const std::pair<std::string, MQString>& attribute) {
        if (attribute.first == "Number")
            scan.number = attribute.second.str();
        else if (attribute.first == "Bookmark")
            scan.bookmark = attribute.second.str();
        else if (attribute.first == "Label")
            scan.label = attribute.second.str();
        else
            return false;
        return true;
    });
    AppendAttributes(scan.key, attributes);
    const MQXMLNodeHandle paragraph = xml.GetCurrentNode();
    if (!xml.GoToFirstChild())
        return true;
    bool plain = true;
    do {
        if (xml.GetNodeType() != kElementNode)
            continue;
        const std::string name = xml.GetNodeName();
        // A heading's properties go to its run and leave the formats alone.
        if (name == "SceneProperties") {
            scan.sceneProperties.push_back(xml.GetCurrentNode());
            continue;
        }
        if (name != "Text" || HasElementChild(xml)) {
            plain = false;
            break;
        }
        ++scan.texts;
        MQString content = xml.GetText();
        if (content.empty())
            continue;
        scan.key += '\1';
        AppendAttributes(scan.key, xml.GetAttributes());
        scan.pieces.push_back(std::move(content));
    } while (xml.GoToNextSibling());
    xml.SetCurrentNode(paragraph);
    return plain;
}

bool MQXMLParagraphBatch::Usable() const
{
    // A caret at the end follows the text read, with its typing style; a
    // caret before it stays. A selection is left to reading alone.
    const MQRange selection = mText.SelectionRange();
    return gEnabled && selection.start == selection.end && selection.end <= mText.GetTextLength();
}

bool MQXMLParagraphBatch::CaretAtEnd() const
{
    const MQRange selection = mText.SelectionRange();
    return selection.start == selection.end && selection.end == mText.GetTextLength();
}

void MQXMLParagraphBatch::ReadAlone(MQXMLBatchedParagraphReader& reader)
{
    Flush();
    // Paragraphs nested in it are read alone too: its reader goes on with
    // the text after its children.
    ++mAloneDepth;
    try {
        reader.ReadAlone();
    } catch (...) {
        --mAloneDepth;
        mState = -1;
        throw;
    }
    --mAloneDepth;
    mState = -1;
}

void MQXMLParagraphBatch::Read(MQXML& xml, MQXMLBatchedParagraphReader& reader)
{
    Scan scan;
    if (mAloneDepth > 0 || !Usable() || !ScanParagraph(xml, scan)) {
        ReadAlone(reader);
        return;
    }
    std::string key;
    AppendBytes(key, CurrentState());
    AppendBytes(key, mGeneration);
    key += scan.key;
    if (const auto found = mOutcomes.find(key); found != mOutcomes.end()) {
        Collect(found->second, scan);
        return;
    }
    Flush();
    const std::int32_t before = mText.GetTextLength();
    const MQXMLSPParagraphNodeReader::AppliedFormats applied = mApplied;
    ReadAlone(reader);
    Learn(std::move(key), scan, before, applied);
}

void MQXMLParagraphBatch::Interrupt()
{
    Flush();
    mState = -1;
}

void MQXMLParagraphBatch::Collect(const Outcome& outcome, Scan& scan)
{
    // The progress a reading alone ticks: the paragraph and its "Text"s.
    for (int i = 0; i <= scan.texts; ++i)
        MQXMLNodeReader::TickNode();
    Pending pending{&outcome, {}};
    mBytes += '\r';
    const auto start = static_cast<std::int32_t>(mBytes.size());
    for (const MQString& piece : scan.pieces) {
        mBytes += piece.str();
        pending.pieceLengths.push_back(static_cast<std::int32_t>(piece.length()));
    }
    mPending.push_back(std::move(pending));
    if (!scan.number.empty() || !scan.bookmark.empty() || !scan.label.empty() || !scan.sceneProperties.empty())
        mData.push_back(ParagraphData{start, std::move(scan.number), std::move(scan.bookmark), std::move(scan.label),
                                      std::move(scan.sceneProperties)});
    mState = outcome.after;
    ++gCollected;
}

int MQXMLParagraphBatch::CurrentState()
{
    if (mState < 0)
        mState = StateAt(mText.GetTextLength());
    return mState;
}

namespace {

// The format of the characters from..to when one style run holds them all.
bool UniformFormatAt(TeMemRef record, std::int32_t from, std::int32_t to, TeStyleRecord& style, TeFontRecord& font)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t k = TeFindRun(r.style_runs, from);
    const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.style_runs, k);
    const TeRunEntry next = *TeBlockPtr<TeRunEntry>(r.style_runs, k + 1);
    if (next.start < to || run.run_flags != 0 || run.index >= TeBlockCount(r.style_records))
        return false;
    style = *TeBlockPtr<TeStyleRecord>(r.style_records, run.index);
    const std::int32_t fontIndex = std::max<std::int32_t>(style.font_index, 0);
    if (fontIndex >= TeBlockCount(r.font_records))
        return false;
    font = *TeBlockPtr<TeFontRecord>(r.font_records, fontIndex);
    // Fonts are found again by value when appended; use counts are the
    // tables' bookkeeping.
    style.font_index = 0;
    style.use_count = 0;
    return true;
}

bool ParagraphFormatAt(TeMemRef record, std::int32_t offset, TeParInfo& par)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.par_runs, TeFindRun(r.par_runs, offset));
    if (run.run_flags != 0 || run.index >= TeBlockCount(r.par_records))
        return false;
    par = *TeBlockPtr<TeParInfo>(r.par_records, run.index);
    par.use_count = 0;
    return true;
}

} // namespace

bool MQXMLParagraphBatch::InsertionFormat(Format& format) const
{
    const TeMemRef record = mText.GetEngineRef();
    const TeDocRecord& r = TeRecordOf(record);
    if (r.insertion_style == kTeNoRecord || r.insertion_style >= TeBlockCount(r.style_records))
        return false;
    format.style = *TeBlockPtr<TeStyleRecord>(r.style_records, r.insertion_style);
    const std::int32_t fontIndex = std::max<std::int32_t>(format.style.font_index, 0);
    if (fontIndex >= TeBlockCount(r.font_records))
        return false;
    format.font = *TeBlockPtr<TeFontRecord>(r.font_records, fontIndex);
    format.style.font_index = 0;
    format.style.use_count = 0;
    return true;
}

int MQXMLParagraphBatch::StateAt(std::int32_t length)
{
    // What the next paragraph's reading starts from: the last character's
    // format, the last paragraph's, and whether the text ends in a return.
    std::string bytes;
    const TeMemRef record = mText.GetEngineRef();
    TeStyleRecord style{};
    TeFontRecord font{};
    TeParInfo par{};
    const bool known = length > 0 && UniformFormatAt(record, length - 1, length, style, font)
                       && ParagraphFormatAt(record, length, par);
    if (known) {
        AppendBytes(bytes, style);
        AppendBytes(bytes, font);
        AppendBytes(bytes, par);
        AppendBytes(bytes, TeRecordOf(record).attributes & kTeAttrFinalParagraph);
        // Text put in at the caret takes the typing style.
        Format insertion{};
        const bool atEnd = CaretAtEnd();
        const bool typing = atEnd && InsertionFormat(insertion);
        bytes += atEnd ? (typing ? '\2' : '\1') : '\0';
        if (typing)
            AppendBytes(bytes, insertion);
    } else {
        // A state of its own that no other reading shares.
        AppendBytes(bytes, static_cast<std::uint64_t>(mStates.size()));
        bytes += '\1';
    }
    return mStates.emplace(std::move(bytes), static_cast<int>(mStates.size())).first->second;
}

void MQXMLParagraphBatch::Learn(std::string key, const Scan& scan, std::int32_t before,
                                const MQXMLSPParagraphNodeReader::AppliedFormats& appliedBefore)
{
    if (!SameApplied(appliedBefore, mApplied)) {
        // Readings after this one start from other applied formats.
        ++mGeneration;
        return;
    }
    std::int32_t expected = before + 1;
    for (const MQString& piece : scan.pieces)
        expected += static_cast<std::int32_t>(piece.length());
    const std::int32_t after = mText.GetTextLength();
    if (before <= 0 || after != expected)
        return;
    const TeMemRef record = mText.GetEngineRef();
    Outcome outcome;
    if (!UniformFormatAt(record, before, before + 1, outcome.breakFormat.style, outcome.breakFormat.font)
        || !ParagraphFormatAt(record, before + 1, outcome.paragraph))
        return;

    std::int32_t at = before + 1;
    for (const MQString& piece : scan.pieces) {
        const auto end = at + static_cast<std::int32_t>(piece.length());
        Format format;
        if (!UniformFormatAt(record, at, end, format.style, format.font))
            return;
        outcome.pieces.push_back(format);
        at = end;
    }
    outcome.hasInsertion = CaretAtEnd() && InsertionFormat(outcome.insertion);
    outcome.after = StateAt(after);
    mOutcomes.emplace(std::move(key), std::move(outcome));
}

void MQXMLParagraphBatch::Flush()
{
    if (mPending.empty())
        return;
    const std::vector<Pending> pending = std::move(mPending);
    const std::string bytes = std::move(mBytes);
    const std::vector<ParagraphData> data = std::move(mData);
    mPending.clear();
    mBytes.clear();
    mData.clear();

    const TeMemRef record = mText.GetEngineRef();
    const std::int32_t offset = mText.GetTextLength();
    // Reading alone leaves a caret before the end where it was, and one at
    // the end after the text read.
    const bool atEnd = CaretAtEnd();
    const std::uint16_t selectionCount = TeRecordOf(record).selection_count;
    std::array<TeSelectPoint, 2> selection{};
    std::memcpy(selection.data(), TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list),
                sizeof(TeSelectPoint) * selection.size());

    TeBeginAppend(record, offset);
    const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::int32_t at = 0;
    const Format* style = nullptr;
    const TeParInfo* paragraph = nullptr;
    try {
        const auto append = [&](std::int32_t length, const Format& format, const TeParInfo* par) {
            // Formats are passed only where they change: each is looked up
            // in the text's tables.
            const bool newStyle = style == nullptr || std::memcmp(style, &format, sizeof(Format)) != 0;
            TeFontRecord font = format.font;
            TeAppendText(record, text + at, length, newStyle ? &font : nullptr, newStyle ? &format.style : nullptr,
                         par, kTeDrawNone);
            if (newStyle)
                style = &format;
            at += length;
        };
        for (const Pending& p : pending) {
            const Outcome& outcome = *p.outcome;
            append(1, outcome.breakFormat, nullptr);
            const bool newPar =
                paragraph == nullptr || std::memcmp(paragraph, &outcome.paragraph, sizeof(TeParInfo)) != 0;
            const TeParInfo* par = newPar ? &outcome.paragraph : nullptr;
            paragraph = &outcome.paragraph;
            if (p.pieceLengths.empty()) {
                // The format goes with the paragraph even without characters.
                if (par)
                    TeAppendText(record, text + at, 0, nullptr, nullptr, par, kTeDrawNone);
                continue;
            }
            for (std::size_t i = 0; i < p.pieceLengths.size(); ++i)
                append(p.pieceLengths[i], outcome.pieces[i], i == 0 ? par : nullptr);
        }
    } catch (...) {
        TeEndAppend(record, false, kTeDrawNone);
        throw;
    }
    TeEndAppend(record, false, kTeDrawNone);
    if (atEnd) {
        const Outcome& last = *pending.back().outcome;
        std::uint16_t typing = kTeNoRecord;
        if (last.hasInsertion) {
            TeFontRecord font = last.insertion.font;
            TeStyleRecord style = last.insertion.style;
            style.font_index = TeAddFont(record, font);
            typing = TeAddStyleRecord(record, kTeNoBlock, kTeReasonInsertion, style);
        }
        TeRecordOf(record).insertion_style = typing;
    } else {
        TeDocRecord& r = TeRecordOf(record);
        r.selection_count = selectionCount;
        std::memcpy(TeBlockPtr<TeSelectPoint>(r.selection_list), selection.data(),
                    sizeof(TeSelectPoint) * selection.size());
    }
    // The paragraph data, spelling, page breaks and the script hear of the
    // text as of any insertion.
    TeCallProc<TeTextChangedHook>(TeRecordOf(record).hooks.procs[kTeHookTextChanged], record, offset, at);
    const MQXMLNodeHandle cursor = mXML.GetCurrentNode();
    for (const ParagraphData& item : data) {
        MQXMLSPParagraphNodeReader::SetParagraphData(mText, offset + item.start, item.number, item.bookmark,
                                                     item.label);
        for (const MQXMLNodeHandle node : item.sceneProperties) {
            mXML.SetCurrentNode(node);
            MQXMLScenePropertiesNodeReader(mFactory, mXML, mText, offset + item.start).Read();
        }
    }
    mXML.SetCurrentNode(cursor);
    mText.NotifyTextChanged(kMQTextContentChanged | kMQTextAppearance, 0);
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(MQString(MQNotificationNames::kTextChanged), static_cast<MQTextInterface*>(&mText));
    center.PostNotification(MQString(MQNotificationNames::kCheckMaxScrollChanged),
                            static_cast<MQTextInterface*>(&mText));
    center.PostNotification(MQString(kMQElementChangedNotification), mText.GetScript());
}
