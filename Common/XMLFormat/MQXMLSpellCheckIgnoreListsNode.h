// The "SpellCheckIgnoreLists" section: ranges the spelling checker skips
// and the words it was told to ignore in this document.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <set>
#include <vector>

class MQXML;

struct MQXMLSpellCheckIgnoreLists {
    // Each start < end.
    std::vector<MQRange> ignoredRanges;
    std::set<MQString> ignoredWords;
};

class MQXMLSpellCheckIgnoreListsNode {
public:
    // Ranges read are kept within [0, textLength]: a file must not make the
    // spelling checker reach past the text it belongs to.
    MQXMLSpellCheckIgnoreListsNode(MQXML& xml, MQXMLSpellCheckIgnoreLists& lists, int32_t textLength)
        : mXML(xml), mLists(lists), mTextLength(textLength)
    {
    }

    // Both start and end with the cursor on the root element.
    void Write();
    // A missing list leaves its data unchanged; an empty one clears it.
    void Read();

private:
    MQXML& mXML;
    MQXMLSpellCheckIgnoreLists& mLists;
    int32_t mTextLength = 0;
};
