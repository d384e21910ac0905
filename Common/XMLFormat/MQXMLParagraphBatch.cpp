/*
 * Reads similarly formatted paragraphs without a full reading of each. Read scans a paragraph into
 * a key made of its attributes and those of its texts. When the key has a learned outcome, the
 * characters are merely collected; otherwise the paragraph is read in full and its outcome may be
 * learned. Flush puts the collected text into the document, then applies numbers, bookmarks,
 * labels and scene properties, and posts the notifications. Collected text is not in the document
 * until then, so a full reading flushes first.
 */
#include "Common/XMLFormat/MQXMLParagraphBatch.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeReader.h"
#include "Common/XMLFormat/MQXMLScenePropertiesNode.h"

#include <algorithm>

namespace {

bool gEnabled = true;
long gCollected = 0;
constexpr short kElementNode = 1;

template <class T>
void AppendBytes(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The NUL after each part keeps different pairs apart: without it, name "a" with value "bc" and
// name "ab" with value "c" would give the same key.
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
    // Equal sizes let the loop below test just one end.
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
    : mFactory(factory), mXML(xml), mText(text), mApplied(applied), mAppend(text)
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
        // std::erase_if calls this once per attribute, so it can also put the values aside. Two
        // paragraphs that differ in Number alone then share one key.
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
        // continue in a do-while goes to the condition, so the cursor still moves on.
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
        // Marks the start of a piece even when it has no attributes, so one plain text and two
        // plain texts get different keys. Empty texts were skipped above and add nothing.
        scan.key += '\1';
        AppendAttributes(scan.key, xml.GetAttributes());
        scan.pieces.push_back(std::move(content));
    } while (xml.GoToNextSibling());
    // Also needed after the break: a full reading starts from the paragraph element.
    xml.SetCurrentNode(paragraph);
    return plain;
}

bool MQXMLParagraphBatch::Usable() const
{
    // A selection is left to reading alone.
    return gEnabled && mAppend.Usable();
}

void MQXMLParagraphBatch::ReadAlone(MQXMLBatchedParagraphReader& reader)
{
    // Text collected so far has to be in the document before this paragraph is appended behind it.
    Flush();
    // Paragraphs nested in it are read alone too: its reader goes on with
    // the text after its children.
    ++mAloneDepth;
    try {
        reader.ReadAlone();
    } catch (...) {
        // Restored on failure too; a depth left above 0 would send later paragraphs to a full
        // reading for good.
        --mAloneDepth;
        mAppend.Forget();
        throw;
    }
    --mAloneDepth;
    mAppend.Forget();
}

void MQXMLParagraphBatch::Read(MQXML& xml, MQXMLBatchedParagraphReader& reader)
{
    Scan scan;
    if (mAloneDepth > 0 || !Usable() || !ScanParagraph(xml, scan)) {
        ReadAlone(reader);
        return;
    }
    std::string key;
    AppendBytes(key, mAppend.CurrentState());
    // The generation keeps outcomes learned under other applied formats from being found, as their
    // keys hold an older number.
    AppendBytes(key, mGeneration);
    key += scan.key;
    if (const MQParagraphAppendBatch::Outcome* found = mAppend.Find(key)) {
        Collect(*found, scan);
        return;
    }
    // Flushed before measuring, so that before counts the collected text and marks where this
    // paragraph begins. The flush inside ReadAlone then finds nothing left.
    Flush();
    const std::int32_t before = mText.GetTextLength();
    // A copy, because the reading may change mApplied; Learn compares the two.
    const MQXMLSPParagraphNodeReader::AppliedFormats applied = mApplied;
    ReadAlone(reader);
    Learn(std::move(key), scan, before, applied);
}

void MQXMLParagraphBatch::Interrupt()
{
    Flush();
    mAppend.Forget();
}

void MQXMLParagraphBatch::Collect(const MQParagraphAppendBatch::Outcome& outcome, Scan& scan)
{
    // The progress a reading alone ticks: the paragraph and its "Text"s.
    for (int i = 0; i <= scan.texts; ++i)
        MQXMLNodeReader::TickNode();
    std::string characters;
    std::vector<std::int32_t> lengths;
    for (const MQString& piece : scan.pieces) {
        characters += piece.str();
        lengths.push_back(static_cast<std::int32_t>(piece.length()));
    }
    // start is relative to the collected text; Flush adds the offset it gets, so start 40 with
    // offset 500 becomes position 540.
    const std::int32_t start = mAppend.Collect(outcome, characters, lengths);
    if (!scan.number.empty() || !scan.bookmark.empty() || !scan.label.empty() || !scan.sceneProperties.empty())
        mData.push_back(ParagraphData{start, std::move(scan.number), std::move(scan.bookmark), std::move(scan.label),
                                      std::move(scan.sceneProperties)});
    ++gCollected;
}

void MQXMLParagraphBatch::Learn(std::string key, const Scan& scan, std::int32_t before,
                                const MQXMLSPParagraphNodeReader::AppliedFormats& appliedBefore)
{
    // An outcome that changes the applied formats is not learned, since collecting would repeat
    // the text but not that change.
    if (!SameApplied(appliedBefore, mApplied)) {
        // Readings after this one start from other applied formats.
        ++mGeneration;
        return;
    }
    std::vector<std::int32_t> lengths;
    for (const MQString& piece : scan.pieces)
        lengths.push_back(static_cast<std::int32_t>(piece.length()));
    mAppend.Learn(std::move(key), before, lengths);
}

void MQXMLParagraphBatch::Flush()
{
    // Taken out before anything else runs, so a Flush reached from the scene readers below would
    // not apply the same data twice.
    const std::vector<ParagraphData> data = std::move(mData);
    mData.clear();
    const std::int32_t offset = mAppend.Flush();
    if (offset < 0)
        return;
    // The scene readers start from stored nodes elsewhere in the tree; the caller has to continue
    // from where it was.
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
    // Sent once per flush and after the paragraph data, so receivers see finished paragraphs.
    mText.NotifyTextChanged(kMQTextContentChanged | kMQTextAppearance, 0);
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(MQString(MQNotificationNames::kTextChanged), static_cast<MQTextInterface*>(&mText));
    center.PostNotification(MQString(MQNotificationNames::kCheckMaxScrollChanged),
                            static_cast<MQTextInterface*>(&mText));
    center.PostNotification(MQString(kMQElementChangedNotification), mText.GetScript());
}
