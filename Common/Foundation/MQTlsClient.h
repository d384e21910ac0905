// The client side of every TLS connection this program makes: TLS 1.2 or
// later, the peer's chain checked against the system's authorities and any
// the caller trusts besides, and the peer's name or address checked.
#pragma once

#include <boost/asio/ssl/context.hpp>

#include <string>
#include <vector>

typedef struct ssl_st SSL;

namespace MQTlsClient {

// Trust, peer verification and the lowest protocol version; returns the
// context for chaining.
boost::asio::ssl::context& Configure(boost::asio::ssl::context& context,
                                     const std::vector<std::string>& trustedCertificates);

// Before the handshake: the certificate must name the host (an IP address
// is matched as one), and a host name also goes out as SNI.
void ExpectPeer(SSL* ssl, const std::string& host);

} // namespace MQTlsClient
