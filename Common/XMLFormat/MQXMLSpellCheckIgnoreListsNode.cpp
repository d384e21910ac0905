/*
 * Moves a document's spelling exceptions between the caller's lists object and two sibling
 * elements of one section. Write emits both containers even when they are empty, which lets Read
 * tell an emptied list from an absent one. Read replaces each list whole, and its ranges first
 * pass a filter that fits them to the text length.
 */
#include "Common/XMLFormat/MQXMLSpellCheckIgnoreListsNode.h"

#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLStringVectorCollectionReader.h"

#include <algorithm>

namespace {

class RangeReader : public MQXMLCollectionReader {
public:
    RangeReader(MQXML& xml, int32_t textLength) : MQXMLCollectionReader(xml), mTextLength(textLength) {}

    void ReadOne() override
    {
        const int start = mXML.GetIntAttribute("Start");
        // Only the end is clamped; a start beyond the text then fails the test below. With a text
        // length of 100, 90 to 120 becomes 90 to 100, while 100 to 120 becomes 100 to 100 and is
        // dropped.
        const int end = std::min(mXML.GetIntAttribute("End"), mTextLength);
        if (start >= 0 && start < end)
            mRanges.emplace_back(start, end);
    }
    std::vector<MQRange>& GetRanges() { return mRanges; }

private:
    int32_t mTextLength;
    std::vector<MQRange> mRanges;
};

} // namespace

void MQXMLSpellCheckIgnoreListsNode::Write()
{
    MQXMLNewNode node(mXML, "SpellCheckIgnoreLists");
    {
        MQXMLNewNode ranges(mXML, "IgnoredRanges");
        for (const MQRange& range : mLists.ignoredRanges) {
            MQXMLNewNode element(mXML, "Range");
            element.SetIntAttribute("Start", range.start);
            element.SetIntAttribute("End", range.end);
        }
    }
    MQXMLNewNode words(mXML, "IgnoredWords");
    for (const MQString& word : mLists.ignoredWords) {
        // The collector that reads the words back drops empty texts, so an empty word would not
        // survive a round trip.
        if (word.str().empty())
            continue;
        MQXMLNewNode element(mXML, "Word");
        element.SetText(word);
    }
}

void MQXMLSpellCheckIgnoreListsNode::Read()
{
    MQXMLReadNode node(mXML, "SpellCheckIgnoreLists");
    if (!node.Exists())
        return;
    {
        MQXMLReadNode ranges(mXML, "IgnoredRanges");
        if (ranges.Exists()) {
            RangeReader reader(mXML, mTextLength);
            reader.ReadChildren("Range");
            mLists.ignoredRanges = std::move(reader.GetRanges());
        }
    }
    MQXMLReadNode words(mXML, "IgnoredWords");
    if (words.Exists()) {
        MQXMLStringVectorCollectionReader reader(mXML);
        reader.ReadChildren("Word");
        // The set merges words that the file lists twice.
        mLists.ignoredWords = std::set<MQString>(reader.GetStrings().begin(), reader.GetStrings().end());
    }
}
