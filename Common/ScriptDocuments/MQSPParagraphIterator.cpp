/*
 * Walks a scene by swapping the current paragraph handle for the one its Next returns, so the
 * handles decide the order and the end.
 */
#include "Common/ScriptDocuments/MQSPParagraphIterator.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

MQSPParagraphIterator::MQSPParagraphIterator() : mCurrent(std::make_shared<MQSPParagraph>()) {}

MQSPParagraphIterator::MQSPParagraphIterator(MQScript* script, std::int32_t offset) : mScript(script)
{
    // Without a script text the handle is not an end marker yet; the first Next makes it one.
    MQSPText* text = script ? dynamic_cast<MQSPText*>(script->GetTextInterface()) : nullptr;
    mCurrent = std::make_shared<MQSPParagraph>(offset, text);
}

MQSPParagraphIterator& MQSPParagraphIterator::Next()
{
    mCurrent = std::shared_ptr<MQSPParagraph>(mCurrent->Next());
    return *this;
}

bool MQSPParagraphIterator::Equals(const MQSPParagraphIterator& other) const
{
    if (mCurrent->IsAtEnd() || other.mCurrent->IsAtEnd())
        return mCurrent->IsAtEnd() && other.mCurrent->IsAtEnd();
    // Paragraphs of one dual dialogue block share the block's offset and so compare equal.
    return *mCurrent == *other.mCurrent;
}

MQTextInterface* MQSPParagraphIterator::GetTextInterface() const
{
    return mScript ? mScript->GetTextInterface() : nullptr;
}
