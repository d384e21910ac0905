// The Help menu: the maker's web site, the online user guide and the cloud
// service's site in the browser, and the three sample scripts of the
// tutorial. Pages are https on the configured hosts only, handed to the
// launcher, which opens nothing outside its allow-list.
#pragma once

#include "Common/Framework/MQCommandImp.h"

#include <cstdint>
#include <string>

namespace MQHelpCommands {
inline constexpr std::int32_t kUserGuide = -99;
inline constexpr std::int32_t kWebSite = 1650;
inline constexpr std::int32_t kCheckForUpdates = 1652;
inline constexpr std::int32_t kSubmitFeedback = 1661;
inline constexpr std::int32_t kCustomerSupport = 1662;
inline constexpr std::int32_t kConnectSite = 6005;
inline constexpr std::int32_t kSampleOutline = 1784;
inline constexpr std::int32_t kSampleScript = 1785;
inline constexpr std::int32_t kSampleShootingScript = 1786;
} // namespace MQHelpCommands

// The hosts of the three sites, from the bundle's info values
// "MQWebSiteHost", "MQUserGuideHost" and "MQConnectSiteHost"; an empty host
// opens nothing.
struct MQHelpSites {
    std::string webSite;
    std::string userGuide;
    std::string connect;

    static MQHelpSites FromBundle();
    // The sites Help opens, given to the launcher's allow-list.
    static void Install(const MQHelpSites& sites);
    static const MQHelpSites& Get();
};

// The page of a help number ("https://" host path); empty for a number
// that opens none or a site without a host.
std::string HelpPageAddress(std::int32_t command);
// Sends the number's usage event first, then opens its page. Any other
// number, the update check (1652) among them, does nothing.
void OpenHelpPageForCommand(std::int32_t command);

// The Help menu's commands are always enabled, a document open or not.
class MQHelpMenuCommand : public MQCommandImp {
public:
    bool Update(const MQCommandUIObject& item) override;
};

// The online user guide (-99).
class MQHelpCommand : public MQHelpMenuCommand {
public:
    bool Execute() override;
};

// The cloud service's site (6005).
class MQConnectCommand : public MQHelpMenuCommand {
public:
    bool Execute() override;
};

// Opens one of the sample scripts of Data/Tutorial through the
// application's open-document path. Its usage event goes whether or not
// the file opened.
class MQTutorialCommand : public MQHelpMenuCommand {
public:
    explicit MQTutorialCommand(std::int32_t command) : mCommand(command) {}
    bool Execute() override;

    // The file name of a sample number; null for another number.
    static const char* SampleFileName(std::int32_t command);

private:
    std::int32_t mCommand;
};
