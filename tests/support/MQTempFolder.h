// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

class MQTempFolder {
public:
    MQTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mqtest-XXXXXX").native();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        mPath = pattern;
    }
    ~MQTempFolder()
    {
        std::error_code error;
        // Locked files and folders must not keep the tree alive.
        std::filesystem::permissions(mPath, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        for (auto it = std::filesystem::recursive_directory_iterator(mPath, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_symlink(error))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(mPath, error);
    }
    MQTempFolder(const MQTempFolder&) = delete;
    MQTempFolder& operator=(const MQTempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // The folder as the core spells it: Mac Roman (ASCII here) with a trailing "/".
    std::string Text() const { return mPath.native() + "/"; }

    // Writes a file below the folder, making its parents.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = mPath / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + path.native());
        return path;
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path mPath;
};
