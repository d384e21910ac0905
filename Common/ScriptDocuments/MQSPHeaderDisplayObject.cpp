/*
 * Answers what a header or footer field shows for a page, and splits a scene heading into intro,
 * location and time of day. The field object asks the script text afresh on each call and passes
 * field types it does not handle to its base. The heading splitter does its work while it is
 * constructed: it reads the text's SmartType lists once, cuts off the intro, then the time, and
 * what is left is the location.
 */
#include "Common/ScriptDocuments/MQSPHeaderDisplayObject.h"

#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>

namespace {

constexpr const char* kBlanks = "\t\r ";

std::string Stripped(const std::string& text, const std::string& also = std::string())
{
    const std::string set = std::string(kBlanks) + also;
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// The value must already be in capitals, since only the entries are capitalised here.
bool Lists(const std::vector<MQNameObject>& list, const std::string& value, const std::string& strip)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const MQNameObject& entry) { return Stripped(UpperCopy(entry.GetName()), strip) == value; });
}

} // namespace

MQSPHeaderDisplayObject::MQSPHeaderDisplayObject(std::int32_t fieldType, MQSPText& text)
    : MQHeaderDisplayObject(fieldType, text), mScriptText(text)
{
}

std::string MQSPHeaderDisplayObject::GetText(std::int32_t pageIndex)
{
    MQSPText& text = mScriptText;
    // Called by the two scene fields alone, so the others do not pay for resolving the page's
    // range.
    const auto pageStart = [&] { return text.ResolveRange(MQPageRangeSpec(pageIndex)).start; };
    switch (GetFieldType()) {
    case 1:
        return text.PageLabelOf(pageIndex, 1);
    case 3:
        return text.GetSceneNumberMgr().GetSceneNumberOfParagraph(pageStart());
    case 4:
        return text.GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kLabel,
                                                           text.ParagraphRangeAt(pageStart()).start);
    case 5: {
        MQRevisionMgr& revisions = text.GetRevisionMgr();
        // The active revision is asked for only when there is a set that could be active.
        return revisions.GetRevisions().empty() ? std::string() : revisions.GetActiveRevisionConst().GetName();
    }
    case 6: {
        const std::int32_t index = text.GetPageRevisionIndex(pageIndex);
        const std::vector<MQRevisionObject>& sets = text.GetRevisionMgr().GetRevisions();
        if (index < 0 || index >= static_cast<std::int32_t>(sets.size()))
            return std::string();
        return sets[static_cast<std::size_t>(index)].GetName();
    }
    default:
        return MQHeaderDisplayObject::GetText(pageIndex);
    }
}

MQSceneDynamicSceneHeading::MQSceneDynamicSceneHeading(const MQSPText& text, const std::string& heading)
    : mText(text)
{
    // Capitals let Parse match the lists whatever case the heading was typed in; the three parts
    // therefore come out in capitals too.
    Parse(UpperCopy(heading));
}

void MQSceneDynamicSceneHeading::Parse(const std::string& heading)
{
    const MQSmartTypeLists lists = mText.GetSmartTypeLists();
    const std::string& introSep = lists.sceneIntroSeparator;
    const std::string& timeSep = lists.timeOfDaySeparator;
    // The intro ends at the first character of its separator.
    const std::string i = Stripped(introSep);
    const std::size_t found = i.empty() ? std::string::npos : heading.find_first_of(i);
    if (found == std::string::npos) {
        mLocation = heading;
    } else {
        mIntro = heading.substr(0, found);
        // With ". " as separator, "INT. KITCHEN - DAY" is cut at 3 and the location starts at 3 +
        // 2 = 5. A heading that ends with its separator leaves the location empty.
        if (found + introSep.size() < heading.size())
            mLocation = heading.substr(found + introSep.size());
    }
    // The time of day follows the last time separator, unless the whole
    // location is a listed one and the last part no listed time.
    const std::string t = Stripped(timeSep);
    const std::size_t at = t.empty() ? std::string::npos : mLocation.rfind(t);
    if (at != std::string::npos) {
        // With " - " as separator, "KITCHEN - DAY" is cut at the hyphen, 8, and gives the
        // candidate DAY.
        const std::string candidate = Stripped(mLocation.substr(at), t);
        const bool split = Lists(lists.timesOfDay, candidate, t) || !Lists(lists.locations, mLocation, t);
        if (split) {
            mTime = candidate;
            mLocation = mLocation.substr(0, at);
        }
    }
    // Drops the blank that the cut left in "KITCHEN "; a heading without a time is trimmed the
    // same way.
    while (!mLocation.empty() && timeSep.find(mLocation.back()) != std::string::npos)
        mLocation.pop_back();
}
