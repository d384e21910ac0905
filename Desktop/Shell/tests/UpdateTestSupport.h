// Throw-away signing keys and update archives for the updater's tests and
// benchmark: nothing here is a key anybody ships.
#pragma once

#include "Common/Shell/MQAutoUpdater.h"
#include "Desktop/Shell/MCAutoUpdater.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace updatetest {

class SigningKey {
public:
    SigningKey() : mKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"))
    {
        if (mKey == nullptr)
            throw std::runtime_error("no Ed25519 key");
    }
    ~SigningKey() { EVP_PKEY_free(mKey); }
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // 32 raw bytes, as the updater takes it.
    std::string PublicKey() const
    {
        std::string raw(32, '\0');
        std::size_t size = raw.size();
        EVP_PKEY_get_raw_public_key(mKey, reinterpret_cast<unsigned char*>(raw.data()), &size);
        raw.resize(size);
        return raw;
    }

    std::string Sign(const std::string& message) const
    {
        std::string signature(64, '\0');
        std::size_t size = signature.size();
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, mKey);
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size());
        EVP_MD_CTX_free(context);
        signature.resize(size);
        return signature;
    }

    // The ".sig" file of an archive offered as the version.
    std::string SignUpdate(const std::string& version, const std::array<unsigned char, 32>& digest) const
    {
        return Sign(MQAutoUpdater::SignedMessage(version, digest));
    }

private:
    EVP_PKEY* mKey;
};

inline std::array<unsigned char, 32> Sha256(const char* data, std::size_t size)
{
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(data, size, digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

inline std::array<unsigned char, 32> Sha256(const std::string& bytes) { return Sha256(bytes.data(), bytes.size()); }

inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An archive packed by the archive tool from a root folder of that name,
// holding the script when one is given.
inline std::string MakeArchive(const std::string& archiveTool, const std::filesystem::path& work,
                               const std::string& rootName, const std::string& script,
                               const std::string& otherFile = {})
{
    const std::filesystem::path source = work / ("source-" + rootName + std::to_string(script.size()));
    const std::filesystem::path root = source / rootName;
    std::filesystem::create_directories(root);
    if (!script.empty())
        std::ofstream(root / MCAutoUpdater::kScript) << script;
    if (!otherFile.empty())
        std::ofstream(root / otherFile) << "other\n";
    // The tool names the root piece as its source is written.
    const std::filesystem::path archive = source / "update.cmq";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(source);
    const int status = MCAutoUpdater::RunProgram(archiveTool, {"-c", rootName, archive.string()});
    std::filesystem::current_path(before);
    if (status != 0)
        throw std::runtime_error("the archive tool could not pack the update");
    return ReadFile(archive);
}

// An update archive whose script writes its two arguments, a line each,
// into the marker.
inline std::string MakeUpdateArchive(const std::string& archiveTool, const std::filesystem::path& work,
                                     const std::filesystem::path& marker)
{
    return MakeArchive(archiveTool, work, MCAutoUpdater::kRootFolder,
                       "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$2\" > '" + marker.string() + "'\n");
}

} // namespace updatetest
