// The document type table.
#include "Common/Framework/MQDocumentTypes.h"


#include <array>

namespace {

struct TypeRow {
    const char* type;
    const char* extension;
    const char* displayName;
    const char* exportEvent;
};

// Reading a "txt" file takes the first row with that extension.
constexpr std::array<TypeRow, 11> kRows{{
    {MQDocumentTypes::kMQX, "mqx", "Marrowquill Document", ""},
    {MQDocumentTypes::kMQXT, "mqxt", "Marrowquill Template", "ExportMQXT"},
    {MQDocumentTypes::kMQR, "mqr", "Legacy Marrowquill Script", ""},
    {MQDocumentTypes::kMQT, "mqt", "Legacy Marrowquill Template", ""},
    {MQDocumentTypes::kMQF, "mqf", "File Converter", "ExportMQF"},
    {MQDocumentTypes::kHTML, "html", "HTML", "ExportHTML"},
    {MQDocumentTypes::kRTF, "rtf", "Rich Text Format", "ExportRTF"},
    {MQDocumentTypes::kPlainText, "txt", "Text Only", "ExportTXT"},
    {MQDocumentTypes::kLayoutText, "txt", "Text with Layout", "ExportTXTLayout"},
    {MQDocumentTypes::kScriptBasedEditingText, "txt", "Text for Script-Based Editing", "ExportAvid"},
    {MQDocumentTypes::kTabDelimitedText, "txt", "Tab-Delimited Text", "ExportTabDial"},
}};

const TypeRow* FindRow(const MQString& type)
{
    for (const TypeRow& row : kRows) {
        if (type == row.type)
            return &row;
    }
    return nullptr;
}

} // namespace

const std::vector<MQString>& MQDocumentTypes::GetAllTypes()
{
    static const std::vector<MQString> types = [] {
        std::vector<MQString> all;
        for (const TypeRow& row : kRows)
            all.emplace_back(row.type);
        return all;
    }();
    return types;
}

const std::vector<MQString>& MQDocumentTypes::GetWritableTypes()
{
    static const std::vector<MQString> types{kMQX, kMQXT, kMQF, kHTML, kRTF, kPlainText,
                                             kLayoutText, kScriptBasedEditingText, kTabDelimitedText};
    return types;
}

bool MQDocumentTypes::IsKnownType(const MQString& type) { return FindRow(type) != nullptr; }

MQString MQDocumentTypes::GetExtensionForType(const MQString& type)
{
    const TypeRow* row = FindRow(type);
    return row ? MQString(row->extension) : MQString();
}

MQString MQDocumentTypes::GetTypeForExtension(const MQString& extension)
{
    for (const TypeRow& row : kRows) {
        if (extension.EqualsNoCase(row.extension))
            return row.type;
    }
    return {};
}

MQString MQDocumentTypes::GetDisplayNameForType(const MQString& type)
{
    const TypeRow* row = FindRow(type);
    return row ? MQString(row->displayName) : MQString();
}

MQString MQDocumentTypes::GetExportEventForType(const MQString& type)
{
    const TypeRow* row = FindRow(type);
    return row ? MQString(row->exportEvent) : MQString();
}
