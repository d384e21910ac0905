// The native document as a whole: its root, the sections a text document
// writes, which files open, saving that never leaves a half-written file
// marked saved, the newer-version warning and the dated copy.
#include "Common/XMLFormat/tests/XMLDocumentTestSupport.h"

#include "TelaText/Common/MQWatermarkInfo.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQManualClock.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQSaveAsDialog.h"
#include "Common/XMLFormat/MQSPXMLDocument.h"
#include "Common/XMLFormat/MQTelaDocumentXML.h"
#include "Common/XMLFormat/MQXMLFormat.h"
#include "Common/XMLFormat/MQXercesXML.h"
#include "Common/XMLFormat/MQXercesXMLFactory.h"
#include "tests/support/MQTempFolder.h"

#include <cerrno>
#include <string>
#include <vector>

namespace {

using xmltest::RecordingPlatform;
using xmltest::XMLDocumentTest;

// Puts the attributes into the root tag as they are, around one empty TextState, so a case can
// leave out or misspell the version or the type and still be well formed. Callers quote the values
// themselves.
std::string Root(const std::string& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Marrowquill " + attributes + "><TextState/></Marrowquill>";
}

// Records the names of the notifications it is registered for.
class NameRecorder : public MQObserver {
public:
    // Registers for each name separately, so the recorded list mixes the names in the order they
    // were posted. A recorder hears nothing posted before it is made; the tests build it after
    // their setup for that reason.
    explicit NameRecorder(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            MQNotificationCenter::GetInstance().AddObserver(this, name, nullptr);
    }
    // Recorders are locals in a test while the centre is shared, so leaving one registered would
    // leave the centre a pointer to a dead object.
    ~NameRecorder() override { MQNotificationCenter::GetInstance().RemoveObserver(this, "", nullptr); }
    void Notify(const MQNotification& notification) override { names.push_back(notification.GetName().str()); }
    std::vector<std::string> names;
};

// Checks the written bytes first and then the same bytes through a reader, so the template flag is
// proved in both directions.
TEST_F(XMLDocumentTest, TheRootNamesVersionTypeAndTemplate)
{
    auto platform = NewDocument("Fade in.");
    std::string text = Written(platform->Core());
    // rfind with position 0 can match only at the start, so this is a starts-with test; a
    // declaration further in would not pass.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << text;
    // The match is for the whole tag, so it also pins the attribute order: DocumentType, Template,
    // Version.
    EXPECT_NE(text.find("<Marrowquill DocumentType=\"Text\" Template=\"No\" Version=\"3\">"), std::string::npos)
        << text;

    platform->Core().SetTemplateOut(true);
    text = Written(platform->Core());
    EXPECT_NE(text.find("Template=\"Yes\""), std::string::npos) << text;
    const std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(text);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->IsTemplate());
    EXPECT_EQ(reader->GetVersion(), 3);
}

// Compares the whole list of section names, so an extra, missing or moved section fails as well as
// a wrong one.
TEST_F(XMLDocumentTest, ATextDocumentWritesItsSectionsInOrder)
{
    auto platform = NewDocument("Fade in.");
    const std::vector<std::string> plain{"Content",   "Watermarking", "HeaderAndFooter", "SpellCheckIgnoreLists",
                                         "PageLayout", "WindowState", "TextState"};
    EXPECT_EQ(Sections(Written(platform->Core())), plain);

    // Kept user data follows the text state, in the order it was read.
    const std::string file = "<Marrowquill Version='3' DocumentType='Text'><UserDocumentData N='1'/>"
                             "<Other/><UserDocumentData N='2'><Deep/></UserDocumentData></Marrowquill>";
    // The file holds none of the seven usual sections, yet the save must write them all. "Other"
    // has no place in the expected list, so an unknown section is dropped while both
    // UserDocumentData sections are kept.
    auto read = ReadBack(file);
    std::vector<std::string> withData = plain;
    withData.insert(withData.end(), {"UserDocumentData", "UserDocumentData"});
    const std::string again = Written(read->Core());
    EXPECT_EQ(Sections(again), withData);
    // The section names are the same for both, so only the N values can show that their order was
    // kept.
    EXPECT_LT(again.find("N=\"1\""), again.find("N=\"2\"")) << again;
    // The child element shows that user data is carried with its contents and not just as an empty
    // tag.
    EXPECT_NE(again.find("<Deep/>"), std::string::npos) << again;
}

// Writing is compared with a stored file, and reading starts from that stored file instead of the
// fresh output. A mistake made alike by reader and writer would survive a plain round trip but not
// this. A deliberate change to the format needs the golden file changed too.
TEST_F(XMLDocumentTest, ASmallTextDocumentIsItsGoldenFileAndComesBackFromIt)
{
    auto platform = NewDocument("INT. KITCHEN - NIGHT\rShe waits.\r");
    MQMultiPageText& text = *platform->Core().GetMultiPageText();
    text.GetWatermarkInfo().GetText().InsertText("DRAFT", MQRangeSpec(0));
    // A selection that is neither empty nor at the start, so that reading has to restore it; 4 to
    // 11 is checked again below.
    text.SetSelection(MQRangeSpec(4, 11), 0);
    platform->state = MQWindowState(MQRect(20, 30, 800, 600), 0, true);
    const std::string written = Written(platform->Core());
    ExpectGolden(written, "text-document.mqx");

    auto back = ReadBack(Golden("text-document.mqx"));
    MQMultiPageText& read = *back->Core().GetMultiPageText();
    EXPECT_EQ(Bytes(read), "INT. KITCHEN - NIGHT\rShe waits.\r");
    EXPECT_EQ(Bytes(read.GetWatermarkInfo().GetText()), "DRAFT");
    EXPECT_EQ(read.SelectionRange(), MQRange(4, 11));
    // Compares everything the writer puts out, which also covers what has no check of its own
    // here, such as the window state set above.
    EXPECT_EQ(Written(back->Core()), written);
}

// With no text there is still a full document to write; the second save must equal the first, so
// reading adds no paragraph or default of its own.
TEST_F(XMLDocumentTest, AnEmptyTextDocumentRoundTrips)
{
    auto platform = NewDocument();
    const std::string written = Written(platform->Core());
    auto back = ReadBack(written);
    EXPECT_EQ(Bytes(*back->Core().GetMultiPageText()), "");
    EXPECT_EQ(Written(back->Core()), written);
}

TEST_F(XMLDocumentTest, OnlyMarrowquillRootsOfAKnownTypeAndAPositiveVersionOpen)
{
    struct Case {
        const char* name;
        std::string text;
        const char* type; // null: refused
        bool isTemplate;
    };
    // Matching is by exact case: type "script" is refused, and Template='YES' opens but does not
    // count as a template. A version above 3 opens, while 0, negative, non-numeric and absent
    // versions do not.
    const Case cases[] = {
        {"version 3", Root("Version='3' DocumentType='Text'"), "Text", false},
        {"version 1 script", Root("Version='1' DocumentType='Script'"), "Script", false},
        {"a newer version", Root("Version='7' DocumentType='Script' Template='Yes'"), "Script", true},
        {"version 0", Root("Version='0' DocumentType='Text'"), nullptr, false},
        {"a negative version", Root("Version='-2' DocumentType='Text'"), nullptr, false},
        {"a version that is no number", Root("Version='x' DocumentType='Text'"), nullptr, false},
        {"no version", Root("DocumentType='Text'"), nullptr, false},
        {"a lower-case type", Root("Version='3' DocumentType='script'"), nullptr, false},
        {"another type", Root("Version='3' DocumentType='Board'"), nullptr, false},
        {"no type", Root("Version='3'"), nullptr, false},
        {"a template in capitals", Root("Version='3' DocumentType='Text' Template='YES'"), "Text", false},
        {"another root", "<marrowquill Version='3' DocumentType='Text'/>", nullptr, false},
        {"not well formed", "<Marrowquill Version='3' DocumentType='Text'>", nullptr, false},
        {"a document type declaration", "<!DOCTYPE Marrowquill><Marrowquill Version='3' DocumentType='Text'/>",
         nullptr, false},
        {"empty", "", nullptr, false},
    };
    MQXMLDocumentFactory& factory = MQXMLDocumentFactory::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<MQXMLDocument> reader = factory.OpenString(c.text);
        // A refused text must also be denied by both probes, so they cannot promise a file that
        // then fails to open. The continue keeps the null reader and the null type away from the
        // checks below.
        if (!c.type) {
            EXPECT_EQ(reader, nullptr);
            EXPECT_FALSE(factory.IsScriptData(c.text));
            EXPECT_FALSE(factory.IsTextData(c.text));
            continue;
        }
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->GetDocumentType(), c.type);
        EXPECT_EQ(reader->IsTemplate(), c.isTemplate);
        // The two probes are compared with the type separately, so for an accepted text exactly
        // one of them is true.
        EXPECT_EQ(factory.IsScriptData(c.text), std::string(c.type) == "Script");
        EXPECT_EQ(factory.IsTextData(c.text), std::string(c.type) == "Text");
    }
}

// A refusal says why, as the writer is told it: bytes that never were a
// script, a script cut short or changed, a file past what is read.
TEST_F(XMLDocumentTest, ARefusalSaysWhy)
{
    using Refusal = MQXMLDocumentFactory::Refusal;
    // The cut-short case drops the last 20 characters of this. The tail
    // "<TextState/></Marrowquill>" has 26, so the text ends in "<TextS": the root tag is whole and
    // names a script, but the document is not.
    const std::string script = Root("Version='3' DocumentType='Script'");
    struct Case {
        const char* name;
        std::string text;
        Refusal why;
    };
    // A native root naming a known type makes a bad file kDamaged; an unknown type such as Board
    // makes it kNotNative. The random bytes are given with a length of 7 because they contain a
    // NUL, at which a plain literal would end. The last case is one byte past the limit and all
    // spaces, so size is judged ahead of content.
    const Case cases[] = {
        {"a script", script, Refusal::kNone},
        {"plain text", "INT. HOUSE - DAY\nJohn enters.\n", Refusal::kNotNative},
        {"random bytes", std::string("\x8F\x01\xFE\x7Fz\x00q", 7), Refusal::kNotNative},
        {"empty", "", Refusal::kNotNative},
        {"other XML", "<?xml version=\"1.0\"?><html><body/></html>", Refusal::kNotNative},
        {"another document type", Root("Version='3' DocumentType='Board'"), Refusal::kNotNative},
        {"a script cut short", script.substr(0, script.size() - 20), Refusal::kDamaged},
        {"a script with no version", Root("DocumentType='Script'"), Refusal::kDamaged},
        {"past the largest file read", std::string(MQXercesXML::kMaxInputBytes + 1, ' '), Refusal::kTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQXMLDocumentFactory::WhyRefused(c.text), c.why);
    }
}

// Uses real files, since the probes take a file specification here and not a string.
TEST_F(XMLDocumentTest, TheProbesReadFilesWithoutChangingThem)
{
    MQTempFolder folder;
    const std::string templateText = Root("Version='3' DocumentType='Script' Template='Yes'");
    const MQFileSpec script = MQFileSpec::FromNativePath(folder.Write("Pilot.mqxt", templateText).native());
    const MQFileSpec other = MQFileSpec::FromNativePath(folder.Write("notes.txt", "INT. HOUSE").native());
    // Only the path is made; nothing is written there, so the probes must answer false for a file
    // that does not exist.
    const MQFileSpec missing = MQFileSpec::FromNativePath((folder.Path() / "gone.mqx").native());
    MQXMLDocumentFactory& factory = MQXMLDocumentFactory::Get();

    EXPECT_TRUE(factory.CanOpen(script));
    EXPECT_TRUE(factory.IsTemplateFile(script));
    EXPECT_TRUE(factory.IsScriptFile(script));
    EXPECT_FALSE(factory.IsTextFile(script));
    for (const MQFileSpec& file : {other, missing}) {
        EXPECT_FALSE(factory.CanOpen(file));
        EXPECT_FALSE(factory.IsTemplateFile(file));
        EXPECT_FALSE(factory.IsScriptFile(file));
    }
    // Probing is done before the user has chosen to open anything, so the bytes must be the same
    // afterwards and the absent file must not have been created.
    EXPECT_EQ(MQTempFolder::Read(folder.Path() / "Pilot.mqxt"), templateText);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gone.mqx"));
}

// The two failing saves come before the good one because success clears the modified flag, and
// their checks need it still set.
TEST_F(XMLDocumentTest, SavingReplacesTheFileWholeAndOnlyThenClearsModified)
{
    MQTempFolder folder;
    // The old content is not XML, so a partial or complete replacement cannot be mistaken for it.
    const std::filesystem::path path = folder.Write("Pilot.mqx", "the old script");
    const MQFileSpec file = MQFileSpec::FromNativePath(path.native());
    auto platform = NewDocument("INT. KITCHEN - NIGHT");

    // A full disk half-way: the old file stays and the document stays modified.
    MQAtomicFileWriter::SetWriteFunction([](int, const void*, std::size_t) -> ssize_t {
        // Fails as POSIX write does, with errno set and -1 returned. It does so from the first
        // call, so no byte of the new document reaches the disk.
        errno = ENOSPC;
        return -1;
    });
    EXPECT_THROW(MQXMLDocumentFactory::Get().CreateForDocument(platform->Core())->WriteFile(file), MQException);
    // The replacement is held statically by the writer, so it would go on failing the later saves
    // in this test and in others. EXPECT_THROW does not leave the test when it fails, so this line
    // is still reached.
    MQAtomicFileWriter::SetWriteFunction(nullptr);
    EXPECT_EQ(MQTempFolder::Read(path), "the old script");
    EXPECT_TRUE(platform->modified);

    // A missing folder: nothing made, still modified.
    const MQFileSpec nowhere = MQFileSpec::FromNativePath((folder.Path() / "none" / "Pilot.mqx").native());
    EXPECT_THROW(WriteXML(platform->Core(), nowhere), MQException);
    EXPECT_TRUE(platform->modified);

    WriteXML(platform->Core(), file);
    EXPECT_FALSE(platform->modified);
    const std::string saved = MQTempFolder::Read(path);
    EXPECT_TRUE(MQXMLDocumentFactory::Get().IsTextData(saved)) << saved;
    // The empty braces make the end iterator, so the distance is the number of entries in the
    // folder. One means that neither the failed saves nor the good one left a temporary file, and
    // that the folder "none" was not created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no file left beside it";
}

// Every cursor it makes fails to serialise, as a serialiser that ran out of
// memory does.
class FailingSerialiserFactory : public MQXercesXMLFactory {
    // Only the final serialising step fails; building the tree works as usual, so the error comes
    // as late as it can.
    class FailingXML : public MQXercesXML {
    public:
        void SaveToStream(MQOStream&) override { throw MQException("The XML document could not be written."); }
    };

public:
    std::unique_ptr<MQXML> NewXML() override { return std::make_unique<FailingXML>(); }
};

// The save is tried to memory and to a file, as either could otherwise pass off an empty result as
// a document.
TEST_F(XMLDocumentTest, ASerialiserFailureIsAnErrorNotAnEmptyDocument)
{
    MQTempFolder folder;
    const std::filesystem::path path = folder.Write("Pilot.mqx", "the old script");
    auto platform = NewDocument("Fade in.");
    // Called for its effect alone: there must be a factory in place before the next line takes it
    // out and keeps it.
    MQXMLFactory::Get();
    std::unique_ptr<MQXMLFactory> real = MQXMLFactory::TakeInstance();
    // From here to the restore below, new XML objects come from the failing factory. The platform
    // was made beforehand, with the real one.
    MQXMLFactory::SetInstance(std::make_unique<FailingSerialiserFactory>());
    EXPECT_THROW(Written(platform->Core()), MQException);
    EXPECT_THROW(WriteXML(platform->Core(), MQFileSpec::FromNativePath(path.native())), MQException);
    // The factory is shared by the whole program, so the real one must go back before the test
    // ends or later tests would fail to save.
    MQXMLFactory::SetInstance(std::move(real));
    EXPECT_EQ(MQTempFolder::Read(path), "the old script");
    EXPECT_TRUE(platform->modified);
}

// The boundary lies between 3, the version the writer puts out, and 4.
TEST_F(XMLDocumentTest, ANewerVersionWarnsOnceAndIsReadAllTheSame)
{
    struct Case {
        const char* version;
        std::size_t alerts;
    };
    for (const Case& c : {Case{"7", 1}, Case{"4", 1}, Case{"3", 0}, Case{"1", 0}}) {
        SCOPED_TRACE(c.version);
        // The dialogs belong to the fixture and outlive one round of the loop, so alerts from the
        // case before would be counted again.
        dialogs->alerts.clear();
        const std::string text = "<Marrowquill Version='" + std::string(c.version) +
                                 "' DocumentType='Text'><TextState ShowInvisibles='Yes'/></Marrowquill>";
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(text);
        ASSERT_NE(reader, nullptr);
        auto platform = NewDocument();
        // Made after the text is opened and the platform built, so only what ReadXML posts is
        // recorded.
        NameRecorder recorder{MQNotificationNames::kDocumentIsBeingOpened,
                              MQNotificationNames::kDocumentHasFinishedOpening};
        ReadXML(platform->Core(), *reader);
        // An ASSERT, since the next check indexes the first alert and must not run on an empty
        // list.
        ASSERT_EQ(dialogs->alerts.size(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(dialogs->alerts[0].message, kMQNewerVersionWarning);
        }
        // The setting comes from the file, which shows that a warned-about document is really read
        // and not just opened.
        EXPECT_TRUE(platform->Core().GetMultiPageText()->IsShowInvisibles());
        // Equality of the lists demands each notification once, with the opening posted ahead of
        // the finish, whether or not there was a warning.
        EXPECT_EQ(recorder.names, (std::vector<std::string>{MQNotificationNames::kDocumentIsBeingOpened,
                                                            MQNotificationNames::kDocumentHasFinishedOpening}));
    }
}

TEST_F(XMLDocumentTest, AReadDocumentIsUnmodifiedUntilItIsEdited)
{
    // The temporary document lives to the end of this statement, long enough for Written to finish
    // with its Core.
    const std::string saved = Written(NewDocument("Fade in.\rA long corridor.")->Core());
    MQTempFolder folder;
    const std::filesystem::path path = folder.Write("Pilot.mqx", saved);
    struct Case {
        const char* name;
        bool fromFile;
    };
    for (const Case& c : {Case{"from memory", false}, Case{"from a file", true}}) {
        SCOPED_TRACE(c.name);
        auto platform = NewDocument();
        // Set beforehand so that false after reading has to come from the reading itself, not from
        // a fresh platform.
        platform->modified = true;
        if (c.fromFile) {
            // More than a check: the text length below is the saved one, so this call also reads
            // the file into the document.
            ASSERT_TRUE(CheckFileVersion(platform->Core(), MQFileSpec::FromNativePath(path.native())));
        } else {
            std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenString(saved);
            ASSERT_NE(reader, nullptr);
            ReadXML(platform->Core(), *reader);
        }
        // 8 characters of "Fade in.", 1 paragraph mark and 16 of "A long corridor." make 25.
        EXPECT_EQ(platform->Core().GetMultiPageText()->GetTextLength(), 25);
        EXPECT_FALSE(platform->modified);
        // An edit after reading must set the flag again; a reader that left change tracking
        // switched off would fail here.
        platform->Core().GetMultiPageText()->TypeText(MQString("INT. "));
        EXPECT_TRUE(platform->modified);
    }
}

TEST_F(XMLDocumentTest, ReadingTakesTheTemplateFlagFromTheRoot)
{
    for (const char* flag : {"Yes", "No", "yes"}) {
        SCOPED_TRACE(flag);
        auto platform = NewDocument();
        // Starts as true, so "No" and "yes" have to clear the flag; a reader that only ever set it
        // would pass "Yes" alone.
        platform->Core().SetTemplateIn(true);
        auto reader =
            MQXMLDocumentFactory::Get().OpenString(Root("Version='3' DocumentType='Text' Template='" +
                                                        std::string(flag) + "'"));
        ASSERT_NE(reader, nullptr);
        reader->ReadInto(platform->Core());
        EXPECT_EQ(platform->Core().GetTemplateIn(), std::string(flag) == "Yes");
    }
}

TEST(DatedCopyName, CutsTheLastExtensionAndAddsTheLocalDate)
{
    // Noon UTC on 5 March 2024 is that day in every time zone but the
    // farthest ones.
    setenv("TZ", "UTC", 1);
    // The C library reads TZ again only when told to, so changing the variable needs this call to
    // take effect reliably.
    tzset();
    const std::int64_t noon = 1709640000;
    // The date is month, day, year: 5 March gives 03-05. The name carries no extension.
    EXPECT_EQ(DatedCopyName("Pilot.mqx", noon).str(), "Pilot 03-05-2024");
    EXPECT_EQ(DatedCopyName("Pilot", noon).str(), "Pilot 03-05-2024");
    // Only ".mqx" goes; an earlier dot is part of the name, so ".final" stays.
    EXPECT_EQ(DatedCopyName("Pilot.final.mqx", noon).str(), "Pilot.final 03-05-2024");
}

// Records what the save dialog is asked; saves nothing.
class RecordingSaveDialogs : public MQCommonDialogFactory {
public:
    class Dialog : public MQSaveAsDialog {
    public:
        using MQSaveAsDialog::MQSaveAsDialog;
        // Answers false as a cancelled dialog would, so nothing is written.
        bool Run(bool) override { return false; }
    };
    // Extensions are appended and never cleared, so a recorder serves one dialog; a second would
    // add to the first one's list.
    std::unique_ptr<MQSaveAsDialog> MakeSaveAsDialog(MQDocument& document, const std::vector<MQString>& names,
                                                     const std::vector<MQString>& extensions, const MQString&,
                                                     const MQString& proposed) override
    {
        proposedName = proposed.str();
        for (const MQString& extension : extensions)
            offered.push_back(extension.str());
        return std::make_unique<Dialog>(document, names, extensions);
    }
    std::string proposedName;
    std::vector<std::string> offered;
};

TEST_F(XMLDocumentTest, ADatedCopyOffersOnlyTheNativeFormat)
{
    setenv("TZ", "UTC", 1);
    tzset();
    MQManualClock& clock = MQManualClock::Install();
    clock.SetSeconds(1709640000);
    // The raw pointer is kept because ownership goes to the factory on the next line. It is valid
    // only until DeleteInstance below, so the checks on it must come first.
    auto* saveDialogs = new RecordingSaveDialogs;
    MQCommonDialogFactory::SetInstance(std::unique_ptr<MQCommonDialogFactory>(saveDialogs));
    auto platform = NewDocument();
    // The title has its extension, which must be gone from the proposed name or the file would
    // carry the date after ".mqx".
    platform->title = "Pilot.mqx";

    EXPECT_FALSE(SaveDatedCopy(platform->Core()));
    EXPECT_EQ(saveDialogs->proposedName, "Pilot 03-05-2024");
    EXPECT_EQ(saveDialogs->offered, std::vector<std::string>{"mqx"});
    // The dialog factory and the clock are both shared by the program; left in place, they would
    // hand later tests a silent dialog and a fixed time.
    MQCommonDialogFactory::DeleteInstance();
    MQClock::DeleteInstance();
}

TEST_F(XMLDocumentTest, TheNativeFormatBindsTheDocumentUnlessItSavesACopy)
{
    MQTempFolder folder;
    MQXMLFormat format;
    EXPECT_EQ(format.GetExtension().str(), "mqx");
    auto platform = NewDocument("Fade in.");

    const MQFileSpec copy = MQFileSpec::FromNativePath((folder.Path() / "Pilot 03-05-2024.mqx").native());
    // The copy is saved first, while the document is still modified and has no file, so the checks
    // can show that neither changed.
    format.Save(platform->Core(), copy, true);
    EXPECT_TRUE(MQXMLDocumentFactory::Get().CanOpen(copy));
    EXPECT_TRUE(platform->modified) << "the document's own file does not hold the changes";
    EXPECT_TRUE(platform->file.IsEmpty());

    const MQFileSpec file = MQFileSpec::FromNativePath((folder.Path() / "Pilot.mqx").native());
    // The last argument is what differs: with false the save clears the modified flag and gives
    // the document its file and title.
    format.Save(platform->Core(), file, false);
    EXPECT_FALSE(platform->modified);
    EXPECT_EQ(platform->file.GetName(), "Pilot.mqx");
    EXPECT_EQ(platform->title, "Pilot.mqx");
}

TEST_F(XMLDocumentTest, WritingPostsThatTheDocumentIsBeingSaved)
{
    auto platform = NewDocument();
    // Made after the document, so anything posted while building it is left out; the written text
    // itself is not needed.
    NameRecorder recorder{MQNotificationNames::kDocumentIsBeingSaved};
    Written(platform->Core());
    EXPECT_EQ(recorder.names, std::vector<std::string>{MQNotificationNames::kDocumentIsBeingSaved});
}

TEST_F(XMLDocumentTest, OnlyTextDocumentsHaveAWriter)
{
    // The smallest concrete document, with just enough overridden to be created. The factory
    // answers null for it instead of throwing, so a caller with an arbitrary document has to
    // check.
    class Bare : public MQDocument {
    public:
        void Read(MQIStream&) override {}
        void Write(MQOStream&) override {}
        std::int32_t CountPages() override { return 0; }
    } bare;
    EXPECT_EQ(MQXMLDocumentFactory::Get().CreateForDocument(bare), nullptr);
    auto platform = NewDocument();
    EXPECT_EQ(MQXMLDocumentFactory::Get().CreateForDocument(platform->Core())->GetDocumentType(), "Text");
}

} // namespace

namespace {

// Low digits such as 0004 and 0001 would be the first to go if colours were rounded to fewer
// digits on the way in or out.
TEST_F(XMLDocumentTest, RunColoursSurviveEverySaveAndOpenExactly)
{
    const std::string file = "<Marrowquill Version='3' DocumentType='Text'><Content><Paragraph>"
                             "<Text Color='#000000040000'>one</Text><Text Color='#0001FFFE7FFF'>two</Text>"
                             "</Paragraph></Content></Marrowquill>";
    const std::string once = Written(ReadBack(file)->Core());
    EXPECT_NE(once.find("Color=\"#000000040000\""), std::string::npos) << once;
    EXPECT_NE(once.find("Color=\"#0001FFFE7FFF\""), std::string::npos) << once;
    // A second open and save must change nothing, so there is no drift that builds up over
    // repeated saves.
    EXPECT_EQ(Written(ReadBack(once)->Core()), once);
}

} // namespace
