// The document type table.
#include "Common/Framework/MQDocumentTypes.h"

#include "Common/Foundation/MQStringResource.h"

#include <array>
#include <string>
#include <string_view>

namespace {

struct TypeRow {
    // The key FindRow looks up, so it has to be unique among the rows; extensions need not be.
    const char* type;
    const char* extension;
    // The string resource of the name, and the name when it is missing.
    int nameResource;
    const char* displayName;
    const char* exportEvent;
};

// Reading a "txt" file takes the first row with that extension.
constexpr std::array<TypeRow, 12> kRows{{
    {MQDocumentTypes::kMQX, "mqx", 61590, "Marrowquill Document", ""},
    {MQDocumentTypes::kMQXT, "mqxt", 232, "Marrowquill Template", "ExportMQXT"},
    {MQDocumentTypes::kMQR, "mqr", 233, "Legacy Marrowquill Script", ""},
    {MQDocumentTypes::kMQT, "mqt", 236, "Legacy Marrowquill Template", ""},
    {MQDocumentTypes::kMQF, "mqf", 231, "File Converter", "ExportMQF"},
    {MQDocumentTypes::kScriptNoteXML, "xml", 0, "ScriptNote XML", ""},
    {MQDocumentTypes::kHTML, "html", 225, "HTML", "ExportHTML"},
    {MQDocumentTypes::kRTF, "rtf", 226, "Rich Text Format", "ExportRTF"},
    {MQDocumentTypes::kPlainText, "txt", 223, "Text Only", "ExportTXT"},
    {MQDocumentTypes::kLayoutText, "txt", 224, "Text with Layout", "ExportTXTLayout"},
    {MQDocumentTypes::kScriptBasedEditingText, "txt", 230, "Text for Script-Based Editing", "ExportAvid"},
    {MQDocumentTypes::kTabDelimitedText, "txt", 61618, "Tab-Delimited Text", "ExportTabDial"},
}};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown type,
// which callers must test before using the row.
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
    // Built on the first call and kept, so the returned reference stays valid; the order is that
    // of kRows.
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
    // Listed by hand, not derived from kRows: a new row does not become writable until it is added
    // here too.
    static const std::vector<MQString> types{kMQX,        kMQXT, kRTF, kPlainText, kLayoutText, kHTML, kMQF,
                                             kScriptBasedEditingText, kTabDelimitedText};
    return types;
}

const std::vector<MQString>& MQDocumentTypes::GetWritableTextTypes()
{
    // The list above without the file converter, script-based editing and tab-delimited types.
    static const std::vector<MQString> types{kMQX, kMQXT, kRTF, kPlainText, kLayoutText, kHTML};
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
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses. "TXT" stops at the plain text row, so the three later "txt" rows are never
        // returned, while "xml" has its only row skipped and falls through to the empty result.
        if (row.type != std::string_view(kScriptNoteXML) && extension.EqualsNoCase(row.extension))
            return row.type;
    }
    return {};
}

MQString MQDocumentTypes::GetDisplayNameForType(const MQString& type)
{
    const TypeRow* row = FindRow(type);
    if (!row)
        return MQString();
    // ScriptNote XML has id 0 and goes straight to its built-in name. HTML asks for resource 225
    // first and falls back to "HTML" only when that text comes back empty.
    if (row->nameResource != 0) {
        const std::string name = MQStringResource(row->nameResource).GetString();
        if (!name.empty())
            return MQString(name);
    }
    return MQString(row->displayName);
}

int MQDocumentTypes::GetDisplayNameResourceForType(const MQString& type)
{
    const TypeRow* row = FindRow(type);
    // 0 stands both for an unknown type and for a known one without a resource; IsKnownType tells
    // them apart.
    return row ? row->nameResource : 0;
}

MQString MQDocumentTypes::GetExportEventForType(const MQString& type)
{
    const TypeRow* row = FindRow(type);
    // Unknown types and rows with an empty event, such as the two legacy ones, give the same empty
    // answer.
    return row ? MQString(row->exportEvent) : MQString();
}
