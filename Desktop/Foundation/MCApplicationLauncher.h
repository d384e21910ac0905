// Opens web addresses and files through QDesktopServices, never a shell.
#pragma once

#include "Common/Foundation/MQApplicationLauncher.h"

class QUrl;

class MCApplicationLauncher : public MQApplicationLauncher {
public:
    void OpenURL(const std::string& address) override;
    void OpenFile(const std::string& path) override;
    // Only through the allow-list, and only as https.
    void OpenSitePage(const std::string& address) override;

    // What would be opened: an empty URL when the text is refused (not
    // ASCII, not http, https or mailto; a file that does not exist).
    static QUrl URLForAddress(const std::string& address);
    static QUrl URLForFile(const std::string& path);
    // An https page on an allowed host; empty otherwise.
    static QUrl URLForSitePage(const std::string& address);
};
