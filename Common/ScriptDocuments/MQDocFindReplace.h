// Find and replace in a script document: the text object's search, passing
// over matches in paragraphs of elements the user left out, and asking
// whether to go on from the other end of the script.
#pragma once

#include "TelaText/Common/MQTelaFindReplace.h"

#include <string>
#include <vector>

class MQSet;
class MQSPText;

class MQDocFindReplace : public MQTelaFindReplace {
public:
    // Without a filter (not owned) the script text's own element filter is used.
    MQDocFindReplace(TargetFinder finder, MQSet* elementFilter);
    ~MQDocFindReplace() override;

    MQSPText* GetScriptText() const;
    // After BeginSearch and before Find and Replace All: the names of the
    // script's elements the filter does not hold.
    void RebuildExcludedElements();
    const std::vector<std::string>& GetExcludedElements() const { return mExcluded; }

    // The same question as at the ends of the script, for a caller that
    // searches in a scope.
    virtual bool AskWrapForward();
    virtual bool AskWrapBackward();

protected:
    bool AcceptMatch(bool wholeWords, const MQRange& match) override;
    void OnEndReached() override;
    void OnStartReached() override;

private:
    std::vector<std::string> mExcluded;
    MQSet* mElementFilter;
};
