// The Help menu's pages and samples.
#include "Common/Shell/MQHelpCommands.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"

#include <optional>

namespace {

// The table below stays a compile-time constant by naming a site here, not a host; HostOf swaps in
// the host, known only at run time, when an address is built.
enum class Site { kWebSite, kUserGuide, kConnect };

struct HelpPage {
    std::int32_t command;
    // Null: the page sends no event of its own.
    const char* usageEvent;
    Site site;
    // Begins with a slash, because HelpPageAddress joins host and path with nothing between them.
    const char* path;
};

// 1652 is the update check, not a page.
constexpr HelpPage kHelpPages[] = {
    {MQHelpCommands::kWebSite, "Web Site", Site::kWebSite, "/"},
    {MQHelpCommands::kSubmitFeedback, "Submit Feedback", Site::kWebSite, "/feedback"},
    // customerSupport: sends "Get Help" itself before asking for the page.
    {MQHelpCommands::kCustomerSupport, nullptr, Site::kWebSite, "/support"},
    {MQHelpCommands::kUserGuide, "MQ User Guide", Site::kUserGuide, "/"},
    {MQHelpCommands::kConnectSite, nullptr, Site::kConnect, "/"},
};

struct Sample {
    std::int32_t command;
    const char* file;
    // Must not be null, unlike a page's event: MQTutorialCommand::Execute sends it without a test.
    const char* usageEvent;
};

constexpr Sample kSamples[] = {
    {MQHelpCommands::kSampleOutline, "Airship - Outline.mqxt", "Sample Outline"},
    {MQHelpCommands::kSampleScript, "Airship - Script.mqxt", "Sample Script"},
    {MQHelpCommands::kSampleShootingScript, "Airship - Shooting Script.mqxt", "Sample Shooting"},
};

const HelpPage* FindPage(std::int32_t command)
{
    for (const HelpPage& page : kHelpPages)
        if (page.command == command)
            return &page;
    return nullptr;
}

const Sample* FindSample(std::int32_t command)
{
    for (const Sample& sample : kSamples)
        if (sample.command == command)
            return &sample;
    return nullptr;
}

// An empty optional means nothing is installed yet, which differs from installed sites whose hosts
// are empty: those are kept and do not make Get read the bundle again.
std::optional<MQHelpSites>& InstalledSites()
{
    static std::optional<MQHelpSites> sites;
    return sites;
}

// The result refers into the given sites, so it must not be used after they are gone.
const std::string& HostOf(const MQHelpSites& sites, Site site)
{
    switch (site) {
    case Site::kUserGuide: return sites.userGuide;
    case Site::kConnect: return sites.connect;
    case Site::kWebSite: break;
    }
    return sites.webSite;
}

} // namespace

MQHelpSites MQHelpSites::FromBundle()
{
    const MCCBundle bundle;
    MQHelpSites sites;
    sites.webSite = bundle.GetInfoValueText("MQWebSiteHost").str();
    sites.userGuide = bundle.GetInfoValueText("MQUserGuideHost").str();
    sites.connect = bundle.GetInfoValueText("MQConnectSiteHost").str();
    return sites;
}

void MQHelpSites::Install(const MQHelpSites& sites)
{
    InstalledSites() = sites;
    // Adds to the hosts already allowed instead of replacing them, so entries made elsewhere, or
    // by an earlier Install, stay in the list.
    std::set<std::string> hosts = MQApplicationLauncher::GetAllowedSiteHosts();
    for (const std::string* host : {&sites.webSite, &sites.userGuide, &sites.connect})
        if (!host->empty())
            hosts.insert(*host);
    MQApplicationLauncher::SetAllowedSiteHosts(std::move(hosts));
}

// The first use goes through Install, not a plain assignment, so the launcher's allow-list has the
// hosts before any page is asked for. The reference is to the shared value: a later Install
// changes what it shows.
const MQHelpSites& MQHelpSites::Get()
{
    if (!InstalledSites())
        Install(FromBundle());
    return *InstalledSites();
}

std::string HelpPageAddress(std::int32_t command)
{
    const HelpPage* page = FindPage(command);
    if (page == nullptr)
        return {};
    const std::string& host = HostOf(MQHelpSites::Get(), page->site);
    // Without this test an empty host would still give a text that is not empty, and
    // OpenHelpPageForCommand would hand it to the launcher.
    if (host.empty())
        return {};
    return "https://" + host + page->path;
}

void OpenHelpPageForCommand(std::int32_t command)
{
    const HelpPage* page = FindPage(command);
    if (page == nullptr)
        return;
    // Sent before the address is known, so the event goes out even when the site has no host and
    // nothing opens.
    if (page->usageEvent != nullptr)
        SendUsageEvent(page->usageEvent);
    const std::string address = HelpPageAddress(command);
    if (!address.empty())
        MQApplicationLauncher::GetInstance()->OpenSitePage(address);
}

bool MQHelpMenuCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(true);
    return true;
}

bool MQHelpCommand::Execute()
{
    OpenHelpPageForCommand(MQHelpCommands::kUserGuide);
    return true;
}

bool MQConnectCommand::Execute()
{
    OpenHelpPageForCommand(MQHelpCommands::kConnectSite);
    return true;
}

const char* MQTutorialCommand::SampleFileName(std::int32_t command)
{
    const Sample* sample = FindSample(command);
    return sample ? sample->file : nullptr;
}

bool MQTutorialCommand::Execute()
{
    const Sample* sample = FindSample(mCommand);
    // An unknown number opens nothing and sends no event, but answers true like a known one.
    if (sample == nullptr)
        return true;
    const MQFileSpec file(MQDirectoryFactory::GetInstance()->GetDataSubdirectorySpec("Tutorial"), sample->file);
    // A missing sample opens nothing and is not told.
    if (MQApp* app = MQApp::Instance())
        app->OpenDocument(file);
    SendUsageEvent(sample->usageEvent);
    return true;
}
