// Hands a web address or a file to the desktop to open in its default
// application. Without an installed launcher nothing is opened.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <set>
#include <string>

class MQApplicationLauncher : public MQAbstractSingleton<MQApplicationLauncher> {
public:
    MQApplicationLauncher() = default;
    ~MQApplicationLauncher() override;

    // The installed launcher; a null one (opening nothing) when none is.
    static MQApplicationLauncher* GetInstance();

    // An http, https or mailto address (ASCII).
    virtual void OpenURL(const std::string& address);
    // A path (Mac Roman) or a "file://" URL, which holds any native path
    // (MCCURL::FromNativePath); a folder opens in the file browser.
    virtual void OpenFile(const std::string& path);

    // The application's own web pages (help, support, the cloud service):
    // only "https://" on a host of the allow-list opens; anything else
    // opens nothing. The hosts are the configured sites'.
    virtual void OpenSitePage(const std::string& address);
    static void SetAllowedSiteHosts(std::set<std::string> hosts);
    static const std::set<std::string>& GetAllowedSiteHosts();
    // The host of an "https://" address when it is one of the allow-list
    // (compared without case); empty otherwise.
    static std::string AllowedSiteHost(const std::string& address);
};
