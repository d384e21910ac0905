// Throw-away certificates for the tests' TLS servers: an authority made once
// per test run (its key lives only in memory and in temporary folders), and
// leaves it issues for the names and addresses a test server answers on.
// Nothing here is ever committed or reused between runs.
#pragma once

#include "tests/support/MQTempFolder.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mqtest {

struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;

    // Self-signed, valid for an hour either side of now, for the given
    // subject-alternative-name list ("IP:127.0.0.1", "DNS:other.invalid").
    static TestCertificate Make(const std::string& altNames) { return Build(altNames, nullptr); }

    // An authority to trust, which issues the server's certificates.
    static TestCertificate MakeAuthority() { return Build("", nullptr); }

    // The authority of this test run, made on first use and shared by every
    // test server of the process, so a client needs one CA file.
    static const TestCertificate& RunAuthority()
    {
        static const TestCertificate authority = MakeAuthority();
        return authority;
    }

    // Issued by the authority for the names.
    TestCertificate Issue(const std::string& altNames) const { return Build(altNames, this); }

    // Issued by the authority for host names and IP addresses.
    TestCertificate Issue(const std::vector<std::string>& dnsNames, const std::vector<std::string>& addresses) const
    {
        std::string altNames;
        for (const std::string& name : dnsNames)
            altNames += (altNames.empty() ? "DNS:" : ",DNS:") + name;
        for (const std::string& address : addresses)
            altNames += (altNames.empty() ? "IP:" : ",IP:") + address;
        if (altNames.empty())
            throw std::invalid_argument("a leaf certificate needs a name or an address");
        return Build(altNames, this);
    }

    // The PEM files of a leaf and its authority in a folder of their own,
    // removed with it: "ca.pem", "cert.pem" and "key.pem" (owner-only).
    struct Files {
        MQTempFolder folder;
        std::filesystem::path authority;
        std::filesystem::path certificate;
        std::filesystem::path key;
    };
    static std::unique_ptr<Files> WriteFiles(const TestCertificate& authority, const TestCertificate& leaf)
    {
        auto files = std::make_unique<Files>();
        files->authority = files->folder.Write("ca.pem", authority.certificatePem);
        files->certificate = files->folder.Write("cert.pem", leaf.certificatePem);
        files->key = files->folder.Write("key.pem", leaf.keyPem);
        std::filesystem::permissions(files->key, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace);
        return files;
    }

private:
    static TestCertificate Build(const std::string& altNames, const TestCertificate* issuer)
    {
        TestCertificate result;
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        if (!key || !cert)
            throw std::runtime_error("cannot make a test certificate");
        X509_set_version(cert, 2);
        static std::atomic<long> serial{1};
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        const char* common = altNames.empty() ? "Marrowquill Test Authority" : "Marrowquill Test";
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common), -1, -1,
                                   0);
        X509* issuerCert = cert;
        EVP_PKEY* issuerKey = key;
        if (issuer) {
            BIO* in = BIO_new_mem_buf(issuer->certificatePem.data(), int(issuer->certificatePem.size()));
            issuerCert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
            BIO_free(in);
            in = BIO_new_mem_buf(issuer->keyPem.data(), int(issuer->keyPem.size()));
            issuerKey = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
            BIO_free(in);
            if (!issuerCert || !issuerKey)
                throw std::runtime_error("cannot read the test authority");
        }
        X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuerCert, cert, nullptr, nullptr, 0);
        auto extend = [&](int nid, const char* value) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            if (!extension)
                throw std::runtime_error(std::string("bad test certificate extension ") + value);
            X509_add_ext(cert, extension, -1);
            X509_EXTENSION_free(extension);
        };
        if (altNames.empty()) {
            extend(NID_basic_constraints, "critical,CA:TRUE");
            extend(NID_key_usage, "critical,keyCertSign,cRLSign");
            extend(NID_subject_key_identifier, "hash");
        } else {
            extend(NID_subject_alt_name, altNames.c_str());
            if (issuer) {
                extend(NID_basic_constraints, "critical,CA:FALSE");
                extend(NID_authority_key_identifier, "keyid");
                extend(NID_ext_key_usage, "serverAuth");
            }
        }
        X509_sign(cert, issuerKey, EVP_sha256());

        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        result.certificatePem = Drain(bio);
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        result.keyPem = Drain(bio);
        BIO_free(bio);
        if (issuer) {
            X509_free(issuerCert);
            EVP_PKEY_free(issuerKey);
        }
        X509_free(cert);
        EVP_PKEY_free(key);
        return result;
    }

    static std::string Drain(BIO* bio)
    {
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        std::string text(data, std::size_t(length));
        (void)BIO_reset(bio);
        return text;
    }
};

} // namespace mqtest
