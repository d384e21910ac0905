/*
 * Collects the server's host, port and trusted authorities and turns them into an address to
 * connect to. Load reads the preferences and joins the PEM text from the resources folder with
 * that of the CA file setting. MakeAddress then wraps the joined text in a certificate record that
 * points into it, or leaves the record out when there is none.
 */
#include "Common/Collaboration/MQCollabSettings.h"

#include "Common/Foundation/MQPreference.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

MQCollabServerSettings MQCollabServerSettings::Load(const std::filesystem::path& resourcesFolder)
{
    MQCollabServerSettings settings;
    const MQPreference preferences;
    MQString host;
    preferences.GetString(MQString(kPrefCollabServerHost), host);
    settings.mHost = host.str();
    preferences.GetInt(MQString(kPrefCollabServerPort), settings.mPort);
    MQString caFile;
    preferences.GetString(MQString(kPrefCollabCAFile), caFile);

    settings.mAuthorities = ReadText(resourcesFolder.empty() ? std::filesystem::path()
                                                             : resourcesFolder / kCollabAuthorityResource);
    const std::string fromSetting = ReadText(std::filesystem::path(caFile.str()));
    if (!fromSetting.empty()) {
        // A PEM header must start its own line; without this newline, "-----END CERTIFICATE-----"
        // would run into the next "-----BEGIN".
        if (!settings.mAuthorities.empty() && settings.mAuthorities.back() != '\n')
            settings.mAuthorities += '\n';
        settings.mAuthorities += fromSetting;
    }
    return settings;
}

MQNetworkIPAddress MQCollabServerSettings::MakeAddress() const
{
    if (mAuthorities.empty())
        return MQNetworkIPAddress(mHost, mPort);
    auto record = std::make_unique<MQCollabCertificate>(
        MQCollabCertificate{mAuthorities.data(), std::uint32_t(mAuthorities.size())});
    return MQNetworkIPAddress(record, mHost, mPort);
}
