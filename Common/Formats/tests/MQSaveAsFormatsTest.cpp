// The format lists of both document kinds, the look-up by display name,
// the PDF entry, the template save and saves that replace a file only
// when complete.
#include "Common/Formats/MQPDFExportObject.h"
#include "Common/Formats/MQSaveAsFormats.h"
#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/ScriptDocuments/MQRTDocument.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Framework/MQCoreExportObject.h"
#include "Common/Framework/MQCoreExportObjectFactory.h"
#include "Common/Framework/MQDocumentTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace formatstest {
namespace {

using SaveAsFormatsTest = FormatsTest;

// Joins name and extension into one string, such as "PDF (pdf)", so that a single comparison of
// lists checks both of them and the order of the formats.
std::vector<std::string> Names(const std::vector<MQSaveAsFormat>& formats)
{
    std::vector<std::string> names;
    for (const MQSaveAsFormat& format : formats)
        names.push_back(format.GetDisplayName().str() + " (" + format.GetExtension().str() + ")");
    return names;
}

// The types of the formats that write through an export object, after the
// native one: the save panel's types.
std::vector<MQString> Types(const std::vector<MQSaveAsFormat>& formats)
{
    // The native type goes in first by hand, because the export lists passed in do not contain the
    // native format.
    std::vector<MQString> types{MQDocumentTypes::kMQX};
    for (const MQSaveAsFormat& format : formats) {
        // The object behind the format decides its type. The template format is no exporting
        // format and has no type to ask for here, so it is matched by class. A format that is
        // neither adds nothing, and the result can then be shorter than the list.
        if (auto* exporting = dynamic_cast<MQExportingFormat*>(format.GetImp()))
            types.emplace_back(exporting->GetTypeId());
        else if (dynamic_cast<MQMarrowquillTemplateFormat*>(format.GetImp()))
            types.emplace_back(MQDocumentTypes::kMQXT);
    }
    return types;
}

TEST_F(SaveAsFormatsTest, AScriptOffersNineExportFormatsAndATextSix)
{
    // The order counts, since whole vectors are compared. A script has three entries that a text
    // lacks: File Converter, Text for Script-Based Editing and Tab-Delimited Text.
    const std::vector<std::string> script{
        "Marrowquill Template (mqxt)", "Rich Text Format (rtf)",
        "Text Only (txt)",             "Text with Layout (txt)",
        "HTML (html)",                 "File Converter (mqf)",
        "Text for Script-Based Editing (txt)", "PDF (pdf)",
        "Tab-Delimited Text (txt)"};
    EXPECT_EQ(Names(document->GetExportFormats()), script);
    MQRTDocument text;
    const std::vector<std::string> textFormats{"Marrowquill Template (mqxt)", "Rich Text Format (rtf)",
                                               "Text Only (txt)",             "Text with Layout (txt)",
                                               "HTML (html)",                 "PDF (pdf)"};
    EXPECT_EQ(Names(text.GetExportFormats()), textFormats);
    // The casts give both pointers one type, which the braced list needs for the loop.
    for (MQDocument* kind : {static_cast<MQDocument*>(document.get()), static_cast<MQDocument*>(&text)})
        EXPECT_EQ(Names(kind->GetNativeFormats()), std::vector<std::string>{"Marrowquill Document (mqx)"});
    // The save panel's type lists are these lists.
    EXPECT_EQ(Types(document->GetExportFormats()), MQDocumentTypes::GetWritableTypes());
    // A format added to the document's list but not to the type list, or the other way round,
    // fails here.
    EXPECT_EQ(Types(text.GetExportFormats()), MQDocumentTypes::GetWritableTextTypes());
}

TEST_F(SaveAsFormatsTest, DisplayNamesAreLookedUpByteForByte)
{
    MQRTDocument text;
    struct Case {
        const char* name;
        const char* extension; // "" for the null format
    };
    // A different case or one trailing space is enough to miss. The native format is found by the
    // same call, although it is not among the export formats.
    const Case cases[] = {
        {"Text Only", "txt"},      {"Text with Layout", "txt"}, {"Marrowquill Document", "mqx"},
        {"Tab-Delimited Text", "txt"}, {"text only", ""},       {"Text Only ", ""},
        {"", ""},                  {"Nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(document->FindSaveAsFormat(c.name).GetExtension().str(), c.extension);
    }
    // The look-up is bound to the kind of document: the same name finds a format in the script
    // above.
    EXPECT_TRUE(text.FindSaveAsFormat("Tab-Delimited Text").IsNull());
    // Four of the script's formats share the txt extension, so the extension alone would not show
    // that the right one was found.
    EXPECT_EQ(document->FindSaveAsFormat("Text with Layout").GetDisplayName(), MQString("Text with Layout"));
}

TEST_F(SaveAsFormatsTest, ThePDFNameGivesTheWriterOfTheDocumentsKind)
{
    MQRTDocument text;
    const MQSaveAsFormat script = document->FindSaveAsFormat("PDF");
    EXPECT_NE(dynamic_cast<MQSPToPDFExportObject*>(script.GetImp()), nullptr);
    const MQSaveAsFormat plain = text.FindSaveAsFormat("PDF");
    // The name is the same for both kinds, so only the class of the object behind it tells the
    // writers apart.
    EXPECT_NE(dynamic_cast<MQTextToPDFExportObject*>(plain.GetImp()), nullptr);
    // The cast above would also succeed for a script writer derived from the text writer. This
    // line rules that out.
    EXPECT_EQ(dynamic_cast<MQSPToPDFExportObject*>(plain.GetImp()), nullptr);
}

TEST_F(SaveAsFormatsTest, TheNullFormatTouchesNothing)
{
    // Makes the folder and gives the listing one entry, so a file that is added or removed shows
    // up.
    home.Write("out/kept.txt", "kept");
    const std::vector<std::string> before = Listing(home.Path() / "out");
    for (const char* name : {"", "Nothing", "PDF "}) {
        const MQSaveAsFormat format = document->FindSaveAsFormat(name);
        EXPECT_TRUE(format.IsNull());
        // Saving through the null format returns quietly. An exception would fail the test, and a
        // new.txt would change the listing.
        format.SaveIfUsable(*document, MQFileSpec::FromNativePath((home.Path() / "out" / "new.txt").native()), false);
    }
    EXPECT_EQ(Listing(home.Path() / "out"), before);
}

TEST_F(SaveAsFormatsTest, APlainSaveMakesTheFileAndATemplateSaveKeepsTheFlag)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain."}});
    const std::filesystem::path plain = home.Path() / "Pilot.txt";
    document->FindSaveAsFormat("Text Only").SaveIfUsable(*document, MQFileSpec::FromNativePath(plain.native()), false);
    // Paragraphs are parted by CR LF, and none follows the last one.
    EXPECT_EQ(ReadFile(plain), "INT. HOUSE - DAY\r\nRain.");

    const std::filesystem::path copy = home.Path() / "Pilot.mqxt";
    document->FindSaveAsFormat("Marrowquill Template")
        .SaveIfUsable(*document, MQFileSpec::FromNativePath(copy.native()), true);
    // The flag is still set on the document after the save, and the file carries the matching
    // attribute.
    EXPECT_TRUE(document->GetTemplateOut());
    EXPECT_NE(ReadFile(copy).find("Template=\"Yes\""), std::string::npos);
}

// An exporter that writes half a file, then fails.
class HalfWayExportFactory : public MQCoreExportObjectFactory {
public:
    // Stands in for a real converter so that the failure comes at a known point, after some bytes
    // have been written.
    class Exporter : public MQCoreExportObject {
    public:
        // Only a reference is kept, so the stream must outlive the exporter.
        explicit Exporter(MQFileStream& file) : mFile(file) {}
        std::int32_t ExportToMemory(const char*& bytes) override
        {
            // Sets the caller's pointer as well as returning a length of 0, so that it is not left
            // undefined.
            bytes = nullptr;
            return 0;
        }
        int Export() override
        {
            // Nine bytes are the whole literal without its terminating NUL. They go out before the
            // throw, so a save that wrote straight into the target would already have damaged it.
            mFile.Write("MQF2 half", 9);
            throw MQException("The disk is full.");
        }

    private:
        MQFileStream& mFile;
    };
    // The factory ignores the type it is asked for, so every export to a file made while it is
    // installed fails half way.
    std::unique_ptr<MQCoreExportObject> CreateForFile(const MQString&, MQDocument&, const MQString&,
                                                      MQFileStream& file) override
    {
        return std::make_unique<Exporter>(file);
    }
    std::unique_ptr<MQCoreExportObject> CreateForMemory(const MQString&, MQDocument&, const MQString&,
                                                        MQMemObject&) override
    {
        return nullptr;
    }
};

// An export that fails leaves the old file byte for byte and names it.
TEST_F(SaveAsFormatsTest, AFailedExportKeepsTheOldFileAndSaysWhich)
{
    // Taking the instance hands its ownership to the test, which keeps the factory alive until it
    // is put back.
    std::unique_ptr<MQCoreExportObjectFactory> installed = MQCoreExportObjectFactory::TakeInstance();
    MQCoreExportObjectFactory::SetInstance(std::make_unique<HalfWayExportFactory>());
    // The length is given because the text has a NUL inside, and a string made without it would
    // stop at "old". The old content is as long as the half-written one, so a comparison of sizes
    // could not tell them apart.
    const std::filesystem::path target = home.Write("out/Pilot.mqf", std::string("old\0bytes", 9));
    const MQSaveAsFormat converter = document->FindSaveAsFormat("File Converter");
    // The error reaches the caller as well as the user: the exception comes through, and the alert
    // is checked below.
    EXPECT_THROW(converter.SaveIfUsable(*document, MQFileSpec::FromNativePath(target.native()), false), MQException);
    // Put back before the checks, because the ASSERT below can leave the test early and later
    // tests would then meet the failing factory.
    MQCoreExportObjectFactory::SetInstance(std::move(installed));
    EXPECT_EQ(ReadFile(target), std::string("old\0bytes", 9));
    // Whatever the save wrote on the way must be gone too, not only kept away from the target.
    EXPECT_EQ(Listing(home.Path() / "out"), std::vector<std::string>{"Pilot.mqf"});
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_NE(dialogs->alerts[0].message.find("Pilot.mqf"), std::string::npos);
    // The alert has two parts: the message names the file, and the informative text is that of the
    // exception.
    EXPECT_EQ(dialogs->alerts[0].informative, "The disk is full.");
}

// The secure form is the document's stream form, marked secure only while
// it is written, also when writing fails.
TEST_F(SaveAsFormatsTest, ASecureCopyLeavesTheDocumentUnmarked)
{
    Script({{"Action", "Rain."}});
    // Made directly, since neither the native nor the export lists above offer an mqs format to
    // look up.
    MQMarrowquillSecureDocumentFormat secure;
    EXPECT_EQ(secure.GetExtension(), MQString("mqs"));
    const std::filesystem::path target = home.Path() / "Pilot.mqs";
    secure.SaveIfUsable(*document, MQFileSpec::FromNativePath(target.native()), false);
    EXPECT_FALSE(ReadFile(target).empty());
    EXPECT_FALSE(document->IsSecure());
    // The folder does not exist, so the file cannot be made and the save throws. The check after
    // it shows that the mark is also taken off on this path.
    EXPECT_THROW(secure.SaveIfUsable(*document,
                                     MQFileSpec::FromNativePath((home.Path() / "missing" / "Pilot.mqs").native()),
                                     false),
                 MQException);
    EXPECT_FALSE(document->IsSecure());
}

// Without a PDF context nothing is written, and the user is told.
TEST_F(SaveAsFormatsTest, APDFThatCannotBeMadeIsTold)
{
    // An old file stands at the target, so that emptying it before the PDF is known to work would
    // be noticed.
    home.Write("out/Old.pdf", "old");
    // Unlike the failed converter export, this failure does not throw. The alert is the only sign
    // of it.
    document->FindSaveAsFormat("PDF").SaveIfUsable(
        *document, MQFileSpec::FromNativePath((home.Path() / "out" / "Old.pdf").native()), false);
    EXPECT_EQ(ReadFile(home.Path() / "out" / "Old.pdf"), "old");
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_NE(dialogs->alerts[0].message.find("Old.pdf"), std::string::npos);
    EXPECT_EQ(dialogs->alerts[0].informative, "The document cannot be written as PDF.");
}

} // namespace
} // namespace formatstest
