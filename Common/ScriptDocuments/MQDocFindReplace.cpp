/*
 * Narrows the base class's search by element name and puts the go-on questions to the user.
 * RebuildExcludedElements turns the filter into a list of names, and AcceptMatch checks that list
 * for a match the base search offers. The list is a snapshot: a later change to the filter or to
 * the script's elements has no effect until it is rebuilt.
 */
#include "Common/ScriptDocuments/MQDocFindReplace.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include "Common/Foundation/MQSet.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>

namespace {

bool AskToGoOn(std::int32_t stringId)
{
    // Only an explicit Yes goes on; any other answer counts as no.
    return ShowAlert(MQString(MQStringResource(stringId).GetString()), MQString(), kMQButtonsYesNo,
                     MQDialogType::GetConstant(0), nullptr, MQString(), MQString()) == kMQAnswerYes;
}

} // namespace

MQDocFindReplace::MQDocFindReplace(TargetFinder finder, MQSet* elementFilter)
    : MQTelaFindReplace(std::move(finder)), mElementFilter(elementFilter)
{
}

MQDocFindReplace::~MQDocFindReplace() = default;

MQSPText* MQDocFindReplace::GetScriptText() const
{
    // Null when there is no target or it is another kind of text, so callers test the result.
    return dynamic_cast<MQSPText*>(GetTargetText());
}

void MQDocFindReplace::RebuildExcludedElements()
{
    // Cleared before the null test, so that names from an earlier script do not linger when there
    // is no script text.
    mExcluded.clear();
    MQSPText* text = GetScriptText();
    if (text == nullptr)
        return;
    const MQSet& filter = mElementFilter ? *mElementFilter : text->GetTextData().GetElementFilter();
    for (const MQElement& element : text->GetElementVector()) {
        if (!filter.Contains(element.GetName()))
            mExcluded.push_back(element.GetName());
    }
}

// Elements are excluded by name, the name the filter holds, whatever the
// display name says.
bool MQDocFindReplace::AcceptMatch(bool wholeWords, const MQRange& match)
{
    if (MQSPText* text = GetScriptText(); text != nullptr && !mExcluded.empty()) {
        // Only the start of the match is looked up, so a match is judged by the element it begins
        // in.
        if (const MQElement* element = text->FindElementAt(MQRangeSpec(match.start))) {
            const std::string& name = element->GetName();
            if (std::any_of(mExcluded.begin(), mExcluded.end(),
                            [&](const std::string& excluded) { return EqualsIgnoringCase(excluded, name); }))
                return false;
        }
    }
    return MQTelaFindReplace::AcceptMatch(wholeWords, match);
}

void MQDocFindReplace::OnEndReached()
{
    if (AskToGoOn(176))
        RequestWrap();
}

void MQDocFindReplace::OnStartReached()
{
    if (AskToGoOn(177))
        RequestWrap();
}

bool MQDocFindReplace::AskWrapForward()
{
    // Only reports the answer; unlike OnEndReached it requests no wrap, which is left to the
    // caller.
    return AskToGoOn(178);
}

bool MQDocFindReplace::AskWrapBackward()
{
    return AskToGoOn(179);
}
