#include "Common/Foundation/MQTlsClient.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/address.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace MQTlsClient {

boost::asio::ssl::context& Configure(boost::asio::ssl::context& context,
                                     const std::vector<std::string>& trustedCertificates)
{
    boost::system::error_code ignored;
    context.set_default_verify_paths(ignored);
    for (const std::string& pem : trustedCertificates)
        context.add_certificate_authority(boost::asio::buffer(pem), ignored);
    context.set_verify_mode(boost::asio::ssl::verify_peer);
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    return context;
}

void ExpectPeer(SSL* ssl, const std::string& host)
{
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    boost::system::error_code notAddress;
    boost::asio::ip::make_address(host, notAddress);
    if (!notAddress) {
        X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    } else {
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
        SSL_set_tlsext_host_name(ssl, host.c_str());
    }
}

} // namespace MQTlsClient
