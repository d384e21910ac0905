#include "Common/Shell/MQFeatureObserver.h"

#include "Common/Foundation/MQMessage.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/Shell/MQUsageReporting.h"

#include <array>

MQUsageTable::~MQUsageTable() = default;
MQUsageTextDocument::~MQUsageTextDocument() = default;
MQFeatureObserver::MQFeatureObserverState::~MQFeatureObserverState() = default;

namespace _internal {

class MQFeatureObserverStateImp : public MQFeatureObserver::MQFeatureObserverState {
public:
    MQFeatureObserverStateImp() : mStack{true} {}
    std::deque<bool>& GetReportingStack() override { return mStack; }
    std::string& GetLastFilterText() override { return mFilter; }

private:
    std::deque<bool> mStack;
    std::string mFilter;
};

} // namespace _internal

namespace {

// ASCII on purpose: the names are the analytics service's, not text.
bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string Name(const MQNotification& n) { return n.GetMessage() ? n.GetMessage()->GetName().str() : ""; }

std::string Parameter(const MQNotification& n)
{
    return n.GetMessage() ? n.GetMessage()->GetParameter().str() : "";
}

const std::array<const char*, 4> kTextTemplates = {"Outline.mqxt", "Query Letter.mqxt", "Text Document.mqxt",
                                                   "Treatment.mqxt"};

} // namespace

std::string CleanUsageEventName(std::string name, bool keepSpaces)
{
    const size_t sign = name.find('#');
    if (sign != std::string::npos)
        name.insert(sign, "Num");
    std::string out;
    for (char c : name)
        if (IsLetterOrDigit(c) || (keepSpaces && c == ' '))
            out += c;
    if (out.size() > 20)
        out.resize(20);
    return out;
}

MQFeatureObserver::MQFeatureObserver(std::filesystem::path templatesFolder, Sender send)
    : mState(std::make_unique<_internal::MQFeatureObserverStateImp>()), mTemplatesFolder(std::move(templatesFolder)),
      mSend(send ? std::move(send) : Sender(SendUsageEvent))
{
    auto& stack = mState->GetReportingStack();
    mHandlers = {
        {"Navigator Will Replace Panel", [&stack](const MQNotification&) { stack.push_back(false); }},
        // An unmatched pop would take the base entry: it stays.
        {"Navigator Did Replace Panel",
         [&stack](const MQNotification&) {
             if (stack.size() > 1)
                 stack.pop_back();
         }},
        {"Table Sort Changed", [this](const MQNotification& n) { SortChanged(n); }},
        {"Navigator Update Filter", [this](const MQNotification& n) { FilterChanged(n); }},
        {"Table Column Added",
         [this](const MQNotification& n) {
             const std::string column = Parameter(n);
             if (Reporting() && n.GetSubject() && column.find("Character") != std::string::npos)
                 mSend(CleanUsageEventName(column, true));
         }},
        {"Navigator Speaking Character Selected",
         [this](const MQNotification& n) {
             if (Reporting() && n.GetSubject() && !Parameter(n).empty())
                 mSend("SelectSpeakChar");
         }},
        {"Navigator Non-Speaking Character Selected",
         [this](const MQNotification& n) {
             if (Reporting() && n.GetSubject() && !Parameter(n).empty())
                 mSend("SelectNSChar");
         }},
        {"document opened", [this](const MQNotification& n) { DocumentOpened(n); }},
    };
    for (const auto& [name, handler] : mHandlers)
        MQNotificationCenter::GetInstance().AddObserver(this, name);
}

MQFeatureObserver::~MQFeatureObserver() { MQNotificationCenter::GetInstance().RemoveObserverForName(this, ""); }

bool MQFeatureObserver::Reporting() { return mState->GetReportingStack().back(); }

void MQFeatureObserver::Notify(const MQNotification& notification)
{
    auto it = mHandlers.find(Name(notification));
    if (it != mHandlers.end())
        it->second(notification);
}

void MQFeatureObserver::SortChanged(const MQNotification& n)
{
    auto* table = dynamic_cast<MQUsageTable*>(n.GetSubject());
    if (!Reporting() || !table)
        return;
    std::string key = table->GetUsageSortKey();
    if (key.empty())
        key = "Order";
    // An upper-case key is a character's name column.
    if (key == Upper(key)) {
        const std::string arc = " ARC";
        const bool isArc = key.size() >= arc.size() && key.compare(key.size() - arc.size(), arc.size(), arc) == 0;
        key = isArc ? "CharArc" : "Character";
    }
    mSend(CleanUsageEventName(table->GetUsageTableName() + "Sort" + key, false));
}

void MQFeatureObserver::FilterChanged(const MQNotification& n)
{
    auto* table = dynamic_cast<MQUsageTable*>(n.GetSubject());
    const std::string text = Parameter(n);
    std::string& last = mState->GetLastFilterText();
    if (!Reporting() || !table || text.empty() || text == last)
        return;
    last = text;
    mSend("NavFilter" + table->GetUsageTableName());
}

void MQFeatureObserver::DocumentOpened(const MQNotification& n)
{
    if (!Reporting() || !dynamic_cast<MQUsageTextDocument*>(n.GetSubject()))
        return;
    std::string location = Parameter(n);
    if (location.empty())
        return;
    if (location.rfind("file://", 0) == 0)
        location.erase(0, 7);
    const std::filesystem::path file(location);
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(file.parent_path().parent_path(), error);
    const auto templates = std::filesystem::weakly_canonical(mTemplatesFolder, error);
    if (error || folder != templates)
        return;
    const std::string leaf = file.filename().string();
    for (const char* name : kTextTemplates) {
        if (leaf == name) {
            mSend(CleanUsageEventName("New " + leaf.substr(0, leaf.size() - 5), true));
            return;
        }
    }
}
