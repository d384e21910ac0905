// The document type table: extensions both ways, the writable types in
// panel order, and the export event of each type.
#include "Common/Framework/MQDocumentTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The cases are walked by index against GetAllTypes, so the order of the table is pinned along
// with its contents: a type put in the middle fails the rows after it.
TEST(DocumentTypes, TwelveTypesEachWithAnExtension)
{
    struct Case {
        const char* type;
        const char* extension;
        const char* exportEvent;
    };
    // An empty export event marks a type that has no export command: mqx, mqr, mqt and the
    // ScriptNote XML.
    const Case cases[] = {
        {"com.marrowquill.mqx", "mqx", ""},
        {"com.marrowquill.mqxt", "mqxt", "ExportMQXT"},
        {"com.marrowquill.mqr", "mqr", ""},
        {"com.marrowquill.mqt", "mqt", ""},
        {"com.marrowquill.mqf", "mqf", "ExportMQF"},
        {"com.marrowquill.scriptnote.xml", "xml", ""},
        {"public.html", "html", "ExportHTML"},
        {"public.rtf", "rtf", "ExportRTF"},
        {"public.plain-text", "txt", "ExportTXT"},
        {"com.marrowquill.layout.text", "txt", "ExportTXTLayout"},
        {"com.marrowquill.asbe.txt", "txt", "ExportAvid"},
        {"com.marrowquill.tabdelimited.txt", "txt", "ExportTabDial"},
    };
    // This has to be an ASSERT. The loop reads GetAllTypes()[i] for as many rows as there are
    // cases, so a shorter table must stop the test before an index runs past its end.
    ASSERT_EQ(MQDocumentTypes::GetAllTypes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MQDocumentTypes::GetAllTypes()[i], MQString(c.type));
        EXPECT_TRUE(MQDocumentTypes::IsKnownType(c.type));
        EXPECT_EQ(MQDocumentTypes::GetExtensionForType(c.type), MQString(c.extension));
        EXPECT_EQ(MQDocumentTypes::GetExportEventForType(c.type), MQString(c.exportEvent));
        EXPECT_FALSE(MQDocumentTypes::GetDisplayNameForType(c.type).empty());
    }
}

TEST(DocumentTypes, ExtensionsFindTheirTypeInAnyCase)
{
    EXPECT_EQ(MQDocumentTypes::GetTypeForExtension("mqx"), MQString("com.marrowquill.mqx"));
    EXPECT_EQ(MQDocumentTypes::GetTypeForExtension("MQXT"), MQString("com.marrowquill.mqxt"));
    EXPECT_EQ(MQDocumentTypes::GetTypeForExtension("Rtf"), MQString("public.rtf"));
    // Four types write "txt"; reading one takes it as plain text.
    EXPECT_EQ(MQDocumentTypes::GetTypeForExtension("txt"), MQString("public.plain-text"));
    // A failed lookup answers an empty string in both directions, for an unknown extension, an
    // empty one and an unknown type alike.
    EXPECT_EQ(MQDocumentTypes::GetTypeForExtension("doc"), MQString());
    EXPECT_EQ(MQDocumentTypes::GetTypeForExtension(""), MQString());
    EXPECT_EQ(MQDocumentTypes::GetExtensionForType("public.png"), MQString());
    // ScriptNote XML is written for exchange, never opened.
    EXPECT_EQ(MQDocumentTypes::GetTypeForExtension("xml"), MQString());
    // The table's entry ends in ".xml". The shorter name must not match, so a type is compared
    // whole and not by its beginning.
    EXPECT_FALSE(MQDocumentTypes::IsKnownType("com.marrowquill.scriptnote"));
}

// The native type, then the export formats' types in their lists' order.
TEST(DocumentTypes, NineWritableScriptTypesAndSixTextTypesInPanelOrder)
{
    // This order differs from that of GetAllTypes: rich text and plain text come before HTML here,
    // and mqf follows the text formats.
    const std::vector<MQString> script{"com.marrowquill.mqx",         "com.marrowquill.mqxt",
                                       "public.rtf",                  "public.plain-text",
                                       "com.marrowquill.layout.text", "public.html",
                                       "com.marrowquill.mqf",         "com.marrowquill.asbe.txt",
                                       "com.marrowquill.tabdelimited.txt"};
    EXPECT_EQ(MQDocumentTypes::GetWritableTypes(), script);
    // The text types are the first six script types, mqx through public.html, which leaves out
    // mqf, asbe and tabdelimited. A new writable type placed among the first six changes both
    // lists.
    const std::vector<MQString> text(script.begin(), script.begin() + 6);
    EXPECT_EQ(MQDocumentTypes::GetWritableTextTypes(), text);
}

// The four "txt" types keep names of their own.
TEST(DocumentTypes, TheTextTypesHaveDistinctNames)
{
    // Collects the names met so far. Each name is counted before it is added, so the fourth is
    // compared with the three before it and a repeat is reported at its second use.
    std::vector<MQString> names;
    for (const char* type : {MQDocumentTypes::kPlainText, MQDocumentTypes::kLayoutText,
                             MQDocumentTypes::kScriptBasedEditingText, MQDocumentTypes::kTabDelimitedText}) {
        const MQString name = MQDocumentTypes::GetDisplayNameForType(type);
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name.str();
        names.push_back(name);
    }
}

TEST(DocumentTypes, RoleTests)
{
    EXPECT_TRUE(MQDocumentTypes::IsNativeType("com.marrowquill.mqx"));
    EXPECT_FALSE(MQDocumentTypes::IsNativeType("com.marrowquill.mqxt"));
    EXPECT_TRUE(MQDocumentTypes::IsScreenplayTemplate("com.marrowquill.mqxt"));
    EXPECT_TRUE(MQDocumentTypes::IsLegacyFileType("com.marrowquill.mqr"));
    // The two legacy tests do not overlap: mqr counts as a file and mqt as a template, so code
    // that means both has to ask both.
    EXPECT_FALSE(MQDocumentTypes::IsLegacyFileType("com.marrowquill.mqt"));
    EXPECT_TRUE(MQDocumentTypes::IsLegacyTemplateType("com.marrowquill.mqt"));
}

} // namespace
