/*
 * Builds the addresses used for connecting, which may own a certificate record, and supplies a
 * default packet handler and two string helpers.
 */
#include "Common/Collaboration/MQCollabValues.h"

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQDocument.h"

#include <cstdarg>
#include <cstdio>

MQNetworkIPAddress::MQNetworkIPAddress(std::string host, std::int32_t port) : mHost(std::move(host)), mPort(port) {}

MQNetworkIPAddress::MQNetworkIPAddress(std::unique_ptr<MQCollabCertificate>& certificate, std::string host,
                                       std::int32_t port)
    : mHost(std::move(host)), mPort(port), mCertificate(std::move(certificate))
{
}

MQNetworkIPAddress::MQNetworkIPAddress(int a, int b, int c, int d, std::int32_t port)
    : mHost(std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d)),
      mPort(port)
{
}

// Swapping hands this address's former host and certificate to other, which releases them when it
// is destroyed.
MQNetworkIPAddress& MQNetworkIPAddress::operator=(MQNetworkIPAddress&& other) noexcept
{
    mHost.swap(other.mHost);
    mCertificate.swap(other.mCertificate);
    mPort = other.mPort;
    other.mPort = 0;
    return *this;
}

MQCollabPacketHandler::~MQCollabPacketHandler() = default;

bool MQCollabPacketHandler::HandleIncomingPacket(const MQCollabPacket&) { return false; }

void FormatStdString(std::string& result, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    // A pass through vsnprintf uses up its argument list, so the measuring pass works on a copy.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0) {
        va_end(arguments);
        result.clear();
        return;
    }
    // One byte more for the terminating zero: "Hi %s" with "Ann" measures 6, is written into 7 and
    // is cut back to 6.
    result.assign(std::size_t(length) + 1, '\0');
    std::vsnprintf(result.data(), result.size(), format, arguments);
    va_end(arguments);
    result.resize(std::size_t(length));
}

std::string RemoveExtension(const std::string& name) { return MQDocument::RemoveExtension(MQString(name)).str(); }
