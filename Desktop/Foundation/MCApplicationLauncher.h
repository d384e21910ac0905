// Opens web addresses and files through QDesktopServices, never a shell.
#pragma once

#include "Common/Foundation/MQApplicationLauncher.h"

class QUrl;

class MCApplicationLauncher : public MQApplicationLauncher {
public:
    void OpenURL(const std::string& address) override;
    void OpenFile(const std::string& path) override;

    // What would be opened: an empty URL when the text is refused (not
    // ASCII, not http, https or mailto; a file that does not exist).
    static QUrl URLForAddress(const std::string& address);
    static QUrl URLForFile(const std::string& path);
};
