// The launcher singleton and its null form.
#include "Common/Foundation/MQApplicationLauncher.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace {

// Supplies a launcher that opens nothing when none is installed, and checks https addresses
// against one process-wide set of hosts. SetAllowedSiteHosts stores the names in lower case and
// AllowedSiteHost lowers the address's host before looking it up, so both sides must go through
// this helper. Until the set is filled, no address matches.
std::string AsciiLowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::set<std::string>& AllowedHosts()
{
    static std::set<std::string> hosts;
    return hosts;
}

} // namespace

MQApplicationLauncher::~MQApplicationLauncher() = default;

MQApplicationLauncher* MQApplicationLauncher::GetInstance()
{
    if (MQApplicationLauncher* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // Looked up again under the lock: two threads may both have found nothing above, and the
    // second must not replace, and so delete, the launcher the first has already handed out.
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(std::make_unique<MQApplicationLauncher>());
    return MQAbstractSingleton::GetInstance();
}

void MQApplicationLauncher::OpenURL(const std::string&) {}
void MQApplicationLauncher::OpenFile(const std::string&) {}

void MQApplicationLauncher::OpenSitePage(const std::string&) {}

void MQApplicationLauncher::SetAllowedSiteHosts(std::set<std::string> hosts)
{
    std::set<std::string> lowered;
    for (const std::string& host : hosts)
        if (!host.empty())
            lowered.insert(AsciiLowered(host));
    // Replaces the whole set rather than adding to it; a reference obtained from
    // GetAllowedSiteHosts sees the new hosts.
    AllowedHosts() = std::move(lowered);
}

const std::set<std::string>& MQApplicationLauncher::GetAllowedSiteHosts() { return AllowedHosts(); }

std::string MQApplicationLauncher::AllowedSiteHost(const std::string& address)
{
    static constexpr const char kScheme[] = "https://";
    // Also turns away an address shorter than the eight characters of the scheme, for which the
    // substr below would throw.
    if (AsciiLowered(address.substr(0, sizeof kScheme - 1)) != kScheme)
        return {};
    const std::string rest = address.substr(sizeof kScheme - 1);
    // The authority ends at the path, the query or the fragment; one with a
    // user or a port is not a configured host.
    const std::string host = AsciiLowered(rest.substr(0, rest.find_first_of("/?#")));
    return AllowedHosts().count(host) ? host : std::string();
}
