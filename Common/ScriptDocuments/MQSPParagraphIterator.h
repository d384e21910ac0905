// Steps through the paragraphs of one scene of a script, dual dialogue
// columns included. A walk runs from a scene's first paragraph while the
// iterator is not equal to an end iterator.
#pragma once

#include "Common/ScriptDocuments/MQSPParagraph.h"

#include <cstdint>
#include <memory>

class MQScript;
class MQTextInterface;

class MQSPParagraphIterator {
public:
    // An end iterator.
    MQSPParagraphIterator();
    MQSPParagraphIterator(MQScript* script, std::int32_t offset);
    static MQSPParagraphIterator MakeEnd() { return MQSPParagraphIterator(); }

    MQSPParagraph& Get() const { return *mCurrent; }
    MQSPParagraph& operator*() const { return *mCurrent; }
    MQSPParagraph* operator->() const { return mCurrent.get(); }
    MQSPParagraphIterator& Next();

    // Any two ends are equal; otherwise the same text and offset.
    bool Equals(const MQSPParagraphIterator& other) const;
    bool NotEquals(const MQSPParagraphIterator& other) const { return !Equals(other); }
    friend bool operator==(const MQSPParagraphIterator& a, const MQSPParagraphIterator& b) { return a.Equals(b); }

    MQTextInterface* GetTextInterface() const;

private:
    std::shared_ptr<MQSPParagraph> mCurrent;
    MQScript* mScript = nullptr;
};
