// The application menu's own actions.
#include "Common/Shell/MQAppMenuActions.h"

#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQCoreStrings.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQShellServices.h"

#include <cctype>

namespace MQAppMenuActions {

namespace {

// Carries out the menu commands that go through shared services: the navigator, the preferences,
// the notification centre and the launcher. RegisterScript takes its address from the core strings
// and passes it through RegistrationPageAddress before the launcher sees it.
constexpr std::int32_t kRegistrationPageEntry = 94;

} // namespace

void ShowNavTabAtIndex(int index)
{
    if (index >= 0 && index <= 2)
        MQShellServices::Get().ShowNavigatorTab(index);
    else
        MQShellServices::Get().ShowHideNavigator();
}

bool ToggleStoryMap()
{
    MQAppPrefs& prefs = MQAppPrefs::Get();
    // The old state is kept because it picks the logged event and the answer after the preference
    // has changed.
    const bool wasShown = prefs.GetStoryMapShown();
    // Set before the notification is posted, so that an observer reading the preference finds the
    // new state.
    prefs.SetStoryMapShown(!wasShown);
    SendUsageEvent(wasShown ? "HideStoryMap" : "ShowStoryMap");
    MQNotificationCenter::GetInstance().PostNotification(kHidingOrShowingStoryMap, nullptr);
    return !wasShown;
}

std::string RegistrationPageAddress(const std::string& address)
{
    const std::string prefix = std::string("https://") + kWebHost;
    if (address.size() < prefix.size())
        return {};
    // Just the address is lowered, so the prefix itself must stay in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i])
            return {};
    // The host ends there: "https://www.marrowquill.com.example" is another.
    if (address.size() > prefix.size() && address[prefix.size()] != '/')
        return {};
    // Refuses blanks, control characters, bytes outside ASCII, backslashes and '@' anywhere in the
    // address.
    for (unsigned char c : address)
        if (c <= 0x20 || c >= 0x7f || c == '\\' || c == '@')
            return {};
    return address;
}

bool RegisterScript()
{
    SendUsageEvent("Register script");
    const std::string address = RegistrationPageAddress(MQCoreStrings::Get(kRegistrationPageEntry).str());
    MQApplicationLauncher* launcher = MQApplicationLauncher::GetInstance();
    // The event above is logged even when nothing can be opened.
    if (address.empty() || launcher == nullptr)
        return false;
    launcher->OpenURL(address);
    return true;
}

} // namespace MQAppMenuActions
