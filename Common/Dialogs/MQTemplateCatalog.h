// The shipped templates as the new-from-template window shows them: each
// sub-folder of the templates folder is a category, the known ones last in
// a fixed order; a category's templates are its script template files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct MQTemplateCategory {
    std::string fileName;
    std::string iconName;
    // -1 for a folder of another name.
    std::int32_t sortDescriptor = -1;
    std::filesystem::path folder;
};

class MQTemplateCatalog {
public:
    static constexpr const char* kTemplateExtension = ".mqxt";

    // The application's templates folder; empty when it does not exist.
    static std::filesystem::path GetTemplatesRoot();
    // The sub-folders of the root, other names first (in listing order),
    // then "Scripts", "TV Templates", "Graphic Novels", "Text Documents";
    // none for a root that is missing or unreadable.
    static std::vector<MQTemplateCategory> ListCategories(const std::filesystem::path& root);
    // The icon and sort value of a folder name.
    static MQTemplateCategory DescribeCategory(const std::string& fileName);
    // The names of the script template files right in the folder, in
    // listing order; none for a folder that cannot be read.
    static std::vector<std::string> ListTemplates(const std::filesystem::path& folder);
};
