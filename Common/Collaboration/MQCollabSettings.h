// Where the collaboration server is and whom to trust for it: the host and
// port settings, a CA file setting, and the CA file among the resources.
// Without any authority the system's trust store is used; the server's
// certificate is checked either way.
#pragma once

#include "Common/Collaboration/MQCollabValues.h"

#include <cstdint>
#include <filesystem>
#include <string>

inline constexpr const char* kPrefCollabServerHost = "Collaboration Server Host";
inline constexpr const char* kPrefCollabServerPort = "Collaboration Server Port";
inline constexpr const char* kPrefCollabCAFile = "Collaboration CA File";
inline constexpr const char* kCollabAuthorityResource = "collab-ca.pem";
inline constexpr std::int32_t kCollabDefaultPort = 8090;

class MQCollabServerSettings {
public:
    // Reads the settings, the setting's CA file and the resources folder's
    // "collab-ca.pem" (either may be missing or empty).
    static MQCollabServerSettings Load(const std::filesystem::path& resourcesFolder);

    const std::string& GetHost() const { return mHost; }
    std::int32_t GetPort() const { return mPort; }
    // The PEM text of every authority found, empty for the system's.
    const std::string& GetAuthorities() const { return mAuthorities; }

    // The address to connect to; its certificate record points into these
    // settings, which must outlive the connection's start.
    MQNetworkIPAddress MakeAddress() const;

private:
    std::string mHost;
    std::int32_t mPort = kCollabDefaultPort;
    std::string mAuthorities;
};
