// The shipped templates by category.
#include "Common/Dialogs/MQTemplateCatalog.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"

#include <algorithm>
#include <system_error>

namespace {

struct TemplateCatalogKnownFolder {
    const char* name;
    const char* icon;
};

// A row's position is its sort value, so moving a row moves that category in the window; the names
// must equal the folder names on disk exactly, case included.
constexpr TemplateCatalogKnownFolder kTemplateCatalogFolders[] = {{"Scripts", "Film_Template"},
                                                                  {"TV Templates", "TV_Template"},
                                                                  {"Graphic Novels", "GraphicNovel_Template"},
                                                                  {"Text Documents", "Text_Template"}};

// Folds only A to Z before comparing, so "Pilot.MQXT" gives ".mqxt" and counts as a template,
// while a name without an extension gives an empty string and does not.
bool IsTemplateFileName(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension == MQTemplateCatalog::kTemplateExtension;
}

} // namespace

std::filesystem::path MQTemplateCatalog::GetTemplatesRoot()
{
    MQDirectoryFactory* factory = MQDirectoryFactory::GetInstance();
    if (factory == nullptr)
        return {};
    const MQDirectorySpec root = factory->GetTemplatesDirectorySpec();
    // An empty path stands for every failure here, and ListCategories turns it into an empty list
    // without touching the disk.
    if (root.IsEmpty() || !root.Exists())
        return {};
    return root.GetNativePath();
}

MQTemplateCategory MQTemplateCatalog::DescribeCategory(const std::string& fileName)
{
    MQTemplateCategory category;
    category.fileName = fileName;
    // Stays for a folder whose name is not in the table, together with the default sort value.
    category.iconName = "appicon";
    for (std::size_t i = 0; i < std::size(kTemplateCatalogFolders); ++i) {
        if (fileName == kTemplateCatalogFolders[i].name) {
            category.iconName = kTemplateCatalogFolders[i].icon;
            // "Graphic Novels" matches at index 2 and so sorts after "TV Templates" at 1.
            category.sortDescriptor = static_cast<std::int32_t>(i);
        }
    }
    return category;
}

std::vector<MQTemplateCategory> MQTemplateCatalog::ListCategories(const std::filesystem::path& root)
{
    std::vector<MQTemplateCategory> categories;
    if (root.empty())
        return categories;
    std::error_code failure;
    // The error_code overloads keep a missing or unreadable root from throwing; an error while
    // stepping ends the loop, and the categories found so far are kept.
    for (std::filesystem::directory_iterator it(root, failure), end; !failure && it != end; it.increment(failure)) {
        // A code of its own, so an entry whose type cannot be read is skipped without ending the
        // whole listing.
        std::error_code kind;
        if (!it->is_directory(kind))
            continue;
        MQTemplateCategory category = DescribeCategory(it->path().filename().string());
        category.folder = it->path();
        categories.push_back(std::move(category));
    }
    // Must be stable: the unknown folders share one sort value and would otherwise lose their
    // listing order.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const MQTemplateCategory& a, const MQTemplateCategory& b) {
                         return a.sortDescriptor < b.sortDescriptor;
                     });
    return categories;
}

std::vector<std::string> MQTemplateCatalog::ListTemplates(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code failure;
    for (std::filesystem::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
        std::error_code kind;
        // The type is checked as well, so a sub-folder named like a template file is left out.
        if (it->is_regular_file(kind) && IsTemplateFileName(it->path()))
            names.push_back(it->path().filename().string());
    }
    return names;
}
