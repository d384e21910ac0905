// Only web and mail addresses and existing files are handed on: a link in a
// document must not start programs or reach other URL handlers.
#include "Desktop/Foundation/MCApplicationLauncher.h"

#include "Common/Foundation/MCCURL.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQString.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Turns text into a URL that may be opened, or into an empty URL that stands for refusal. Each
// Open method asks its URLFor method first and hands the result to QDesktopServices unless it is
// empty, so a refused address does nothing and reports nothing. Site pages pass the allow-list and
// then the same checks as other addresses.
bool IsAscii(const std::string& text)
{
    for (unsigned char c : text) {
        if (c >= 0x80 || c < 0x20)
            return false;
    }
    return true;
}

} // namespace

QUrl MCApplicationLauncher::URLForAddress(const std::string& address)
{
    if (address.empty() || !IsAscii(address))
        return {};
    const std::string escaped = MCCURL::FromWebAddress(MQString(address)).GetString().str();
    // Strict mode makes Qt reject malformed text instead of repairing it, so what was checked is
    // what gets opened.
    const QUrl url(QString::fromLatin1(escaped.data(), qsizetype(escaped.size())), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // A web scheme without a host names no site and is refused.
        if (url.host().isEmpty())
            return {};
        return url;
    }
    // The recipient of a mail address is the URL's path, so a bare "mailto:" is refused.
    if (scheme == QLatin1String("mailto") && !url.path().isEmpty())
        return url;
    return {};
}

QUrl MCApplicationLauncher::URLForFile(const std::string& path)
{
    const std::string native = MQFilePaths::NativeFromText(path).native();
    if (native.empty())
        return {};
    const QString file = MCPathFromNative(native);
    // Folders count as existing too; a link whose target is gone does not.
    if (!QFileInfo::exists(file))
        return {};
    return QUrl::fromLocalFile(file);
}

QUrl MCApplicationLauncher::URLForSitePage(const std::string& address)
{
    const std::string host = AllowedSiteHost(address);
    if (host.empty())
        return {};
    // A refused address comes back empty and fails the scheme test below. Port -1 means none was
    // written, so even an explicit ":443" is refused. Qt lower-cases the host, so the allow-list's
    // host must be in lower case to match.
    const QUrl url = URLForAddress(address);
    // Qt's reading of the address must agree with the allow-list's.
    if (url.scheme() != QLatin1String("https") || url.host().toStdString() != host || !url.userInfo().isEmpty() ||
        url.port() != -1)
        return {};
    return url;
}

void MCApplicationLauncher::OpenSitePage(const std::string& address)
{
    const QUrl url = URLForSitePage(address);
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

void MCApplicationLauncher::OpenURL(const std::string& address)
{
    const QUrl url = URLForAddress(address);
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

void MCApplicationLauncher::OpenFile(const std::string& path)
{
    const QUrl url = URLForFile(path);
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}
