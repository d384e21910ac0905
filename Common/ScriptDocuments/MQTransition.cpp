/*
 * Reads a whole paragraph as one transition: the base class copies the text and straightens its
 * quotes, the constructors raise it to upper case, and each position gets the same part code.
 */
#include "Common/ScriptDocuments/MQTransition.h"

#include "Common/Foundation/MQStringUtils.h"

MQTransition::MQTransition(const MQSPText& text) : MQTextElement(text)
{
    ToUpperRange(mText.begin(), mText.end());
}

MQTransition::MQTransition(const std::string& text) : MQTextElement(text)
{
    ToUpperRange(mText.begin(), mText.end());
}

int MQTransition::GetPartAt(std::int32_t) const
{
    return kTransition;
}

int MQTransition::GetCompletionKind(std::int32_t) const
{
    return kTransition;
}

std::string MQTransition::ExtractTransition(const std::string& text, bool trim)
{
    std::string transition = text;
    TrimLeft(transition);
    // Without trim, " cut to: " becomes "cut to: "; case is kept.
    if (trim)
        TrimRight(transition);
    return transition;
}
