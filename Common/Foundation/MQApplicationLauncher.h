// Hands a web address or a file to the desktop to open in its default
// application. Without an installed launcher nothing is opened.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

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
};
