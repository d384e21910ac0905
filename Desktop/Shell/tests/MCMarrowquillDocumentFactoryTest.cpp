// The program's documents: which bytes make which document, what is told to
// the user when they make none, refreshing from new bytes and the types a
// save offers.
#include "Common/Formats/tests/LegacyItemWriter.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Desktop/Formats/MCLegacyFormatPrompts.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include "Common/Foundation/tests/MQScriptTextCases.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <fstream>
#include <new>
#include <sstream>

namespace {

// Reads the sample text document in binary mode, so line ends and non-ASCII bytes reach the
// factory exactly as they are on disk. A file that can't be opened gives an empty string rather
// than an error, so a test built on these bytes has to notice that itself.
std::string GoldenText()
{
    std::ifstream in(std::filesystem::path(MQ_SOURCE_DIR) / "Common/XMLFormat/tests/golden/text-document.mqx",
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Makes a variant of a sample by swapping the first occurrence of a phrase; later occurrences
// stay. When the phrase is absent the text comes back unchanged and nothing reports it, so the
// phrases used by the tests must keep matching the golden file word for word.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Gives each test a running engine, a dialog factory that records alerts instead of showing them,
// and the document factory under test. The two pointers are borrowed from installed singletons and
// are dead once TearDown has deleted those.
class DocumentFactoryTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        // The base comes first and the engine is started before the factories are installed.
        // TearDown undoes these steps in the reverse order, so a new step here needs its
        // counterpart at the mirrored place there.
        DesktopUser::SetUp();
        mEngine.Start();
        dialogs = &MQTestDialogFactory::Install();
        factory = &MCMarrowquillDocumentFactory::Install();
    }
    void TearDown() override
    {
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        mEngine.Stop();
        DesktopUser::TearDown();
    }
    // Flattens the recorded alerts, in the order they were raised, to one string apiece, so a case
    // can compare count, order and wording at once. A message "A." with the informative text "B."
    // becomes "A. B."; without informative text the message stands alone, with no trailing space.
    std::vector<std::string> AlertTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& alert : dialogs->alerts)
            texts.push_back(alert.informative.empty() ? alert.message : alert.message + " " + alert.informative);
        return texts;
    }
    // Gives -1 when the document holds no text document, including when it holds nothing at all,
    // because the cast of a null pointer is null too. That keeps a wrong kind of document apart
    // from an empty text, whose length would be 0.
    static std::int32_t TextLength(MCNSDocument& document)
    {
        auto* platform = dynamic_cast<MCRTDocument*>(document.mcDocument());
        return platform != nullptr ? platform->GetRTDocument()->GetText().GetTextLength() : -1;
    }

    MQTestDialogFactory* dialogs = nullptr;
    MCMarrowquillDocumentFactory* factory = nullptr;

private:
    MCTelaDependancyMgr mEngine;
};

constexpr const char* kCannotOpen = "The document could not be opened.";
// Mac Roman quotes around the name.
constexpr const char* kNotAScript = "The document \xD2Pilot\xD3 could not be opened. It is not a Marrowquill script.";
constexpr const char* kDamaged = "The document \xD2Pilot\xD3 could not be opened. It is damaged.";
// The two questions differ by file type, so a test that expects one of them also checks that the
// factory went by the right extension.
constexpr const char* kOpenRTFAs = "Open this RTF file as a script or as a text document?";
constexpr const char* kOpenTextAs = "Open this plain text file as a script or as a text document?";
constexpr const char* kDictionary = "Dictionary, phonetic and lexicon files cannot be opened as documents.";

// Runs one call of MakeDocument per row and checks three results together: whether a document came
// back, which alerts were raised, and whether the told flag agrees with them.
TEST_F(DocumentFactoryTest, BytesMakeADocumentOnlyOfATypeTheyAre)
{
    const std::string text = GoldenText();
    // Without this stop a missing golden file would turn the rows derived from it into empty input
    // and blame the factory for it.
    ASSERT_FALSE(text.empty());
    struct Case {
        const char* name;
        std::string bytes;
        const char* extension;
        bool made;
        std::vector<std::string> alerts;
    };
    // The rows separate damaged from foreign input: native XML cut off after 200 bytes is reported
    // as damaged, while "hello", no bytes at all and an unknown DocumentType are reported as not
    // being a script. The converter row passes the length 8 explicitly, because its literal
    // contains zero bytes and would otherwise end after "MQF2". The last row expects silence: no
    // document and no alert.
    const Case cases[] = {
        {"a native text", text, "mqx", true, {}},
        {"a text template", Replaced(text, "Template=\"No\"", "Template=\"Yes\""), "mqxt", true, {}},
        {"unreadable XML", text.substr(0, 200), "mqx", false, {kDamaged}},
        {"not a document at all", "hello", "mqx", false, {kNotAScript}},
        {"empty", "", "mqx", false, {kNotAScript}},
        {"another document type", Replaced(text, "DocumentType=\"Text\"", "DocumentType=\"Board\""), "mqx", false,
         {kNotAScript}},
        {"a dictionary", "words", "mqict", false, {kDictionary}},
        {"a phonetic list", "words", "phn", false, {kDictionary}},
        {"a lexicon", "words", "lex", false, {kDictionary}},
        {"a damaged file converter file", std::string("MQF2\0\0\0\1", 8), "mqf", false, {kDamaged}},
        {"RTF, the question cancelled", "{\\rtf1}", "rtf", false, {kOpenRTFAs}},
        {"plain text, the question cancelled", "INT. HOUSE", "txt", false, {kOpenTextAs}},
        {"a type nobody reads", "<html/>", "html", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the whole loop, so alerts left from the previous row would be
        // counted against this one.
        dialogs->alerts.clear();
        auto document = std::make_shared<MCMarrowquillDocument>();
        bool told = false;
        const std::shared_ptr<MCDocument> made =
            factory->MakeDocument(*document, c.bytes, c.extension, "Pilot", told);
        EXPECT_EQ(made != nullptr, c.made);
        EXPECT_EQ(AlertTexts(), c.alerts);
        // A cancelled question counts as telling the user: the RTF and plain text rows expect told
        // to be true although no document is made. For the HTML row it stays false, which leaves
        // it to the caller to say something.
        EXPECT_EQ(told, !c.alerts.empty()) << "the caller learns whether the user was told";
        if (made != nullptr) {
            auto* platform = dynamic_cast<MCRTDocument*>(made.get());
            ASSERT_NE(platform, nullptr);
            // The golden text is "INT. KITCHEN - NIGHT" (20 characters) and "She waits." (10),
            // each followed by a return: 21 + 11 = 32.
            EXPECT_EQ(platform->GetRTDocument()->GetText().GetTextLength(), 32);
            // The core must point back to the very platform document that was returned, not merely
            // to one of the same kind.
            EXPECT_EQ(platform->GetTelaDocument()->GetPlatformDocument(), made.get());
        }
    }
}

// Queues an answer to the script-or-text question and checks the content that results, including
// line ends and the conversion of characters to Mac Roman.
TEST_F(DocumentFactoryTest, OutsideTextOpensAsTheUserChooses)
{
    // These values are the answers handed to the dialog recorder, so they must match the button
    // numbers the question returns. The converter row uses 0 because it expects no question.
    constexpr int kScript = 1;
    constexpr int kText = 2;
    struct Case {
        const char* name;
        std::string bytes;
        const char* extension;
        int answer;
        // "" when nothing opens.
        std::string content;
        std::vector<std::string> alerts;
    };
    const std::string rtf = "{\\rtf1\\ansi INT. HOUSE - DAY\\par He waits.\\par caf\\'e9}";
    // Expected strings are Mac Roman with returns as line ends. The Windows-1252 byte C9 becomes
    // 83 and the curly apostrophe 92 becomes D5. A final line break is dropped when plain text
    // opens as a script but kept when it opens as a text, as "He says ?." followed by a return
    // shows; the converter row keeps its final return as well. A character with no Mac Roman form
    // turns into a question mark and brings a second alert.
    const Case cases[] = {
        {"text as a script", "INT. HOUSE - DAY\r\nHe waits.\r\n", "txt", kScript, "INT. HOUSE - DAY\rHe waits.",
         {kOpenTextAs}},
        {"text as a text", "one\r\ntwo", "txt", kText, "one\rtwo", {kOpenTextAs}},
        {"Windows-1252 text as a script", "INT. CAF\xC9 - DAY\ndon\x92t\n", "txt", kScript,
         "INT. CAF\x83 - DAY\rdon\xD5t", {kOpenTextAs}},
        {"UTF-8 beyond Mac Roman", "He says \xD0\x96.\n", "txt", kText, "He says ?.\r",
         {kOpenTextAs, "This file has 1 character Marrowquill can't show. It is shown as ?."}},
        {"RTF as a script", rtf, "rtf", kScript, "INT. HOUSE - DAY\rHe waits.\rcaf\x8E", {kOpenRTFAs}},
        {"RTF as a text", rtf, "rtf", kText, "INT. HOUSE - DAY\rHe waits.\rcaf\x8E", {kOpenRTFAs}},
        {"not RTF as a script", "INT. HOUSE", "rtf", kScript, "",
         {kOpenRTFAs, "The document \xD2Pilot\xD3 could not be opened. It is not an RTF file, or it is damaged."}},
        {"file converter lines", "INT. HOUSE\rHe waits.\r", "mqf", 0, "INT. HOUSE\rHe waits.\r", {}},
        {"not RTF as a text", "", "rtf", kText, "",
         {kOpenRTFAs, "The document \xD2Pilot\xD3 could not be opened. It is not an RTF file, or it is damaged."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->alerts.clear();
        // Replaces the queue instead of adding to it, so an answer that a row did not use can't
        // reach the next row's question.
        dialogs->answers = {c.answer};
        auto document = std::make_shared<MCMarrowquillDocument>();
        bool told = false;
        const std::shared_ptr<MCDocument> made =
            factory->MakeDocument(*document, c.bytes, c.extension, "Pilot", told);
        // Here told can be true for a document that did open, because asking the question already
        // counts. It therefore can't be read as a sign of failure.
        EXPECT_EQ(told, !c.alerts.empty());
        EXPECT_EQ(AlertTexts(), c.alerts);
        // Empty content stands for "nothing opens", so this table has no way to express a document
        // that opens empty.
        ASSERT_EQ(made != nullptr, !c.content.empty());
        if (made == nullptr)
            continue;
        // Compares with kText rather than kScript so that the converter row, whose answer is 0, is
        // checked as a script too.
        if (c.answer != kText) {
            auto* platform = dynamic_cast<MCSPDocument*>(made.get());
            ASSERT_NE(platform, nullptr);
            MQSPText& script = platform->GetSPDocument()->GetScript().GetText();
            EXPECT_EQ(script.GetText(MQDocumentRangeSpec(), false, false).str(), c.content);
            // The right characters alone would not prove a script was built. The first paragraph,
            // which starts with INT. in these rows, must also have become a Scene Heading element.
            const MQElement* first = script.FindElementAt(MQRangeSpec(0));
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetName(), "Scene Heading");
        } else {
            auto* platform = dynamic_cast<MCRTDocument*>(made.get());
            ASSERT_NE(platform, nullptr);
            EXPECT_EQ(platform->GetRTDocument()->GetText().GetText(MQDocumentRangeSpec(), false, false).str(),
                      c.content);
        }
    }
}

// The document's binary form, as the legacy types' exports write it.
template <typename Document>
std::string BinaryOf(Document& document)
{
    MQMemObject memory(0, 256);
    {
        // The inner block ends the stream's life before the memory is read, so nothing the stream
        // does on destruction can come after the copy.
        MQODataStream out(memory);
        document.Write(out);
    }
    // The length is passed along because the binary form may contain zero bytes, at which a plain
    // C string would stop.
    return std::string(memory.GetDataConst(), static_cast<std::size_t>(memory.GetLength()));
}

// Checks the binary types against both kinds of content. The type mqr opens as whatever its bytes
// hold, a script or a text, whereas mqs accepts a script and refuses a text.
TEST_F(DocumentFactoryTest, BinaryFormsOpenModifiedAndTheSecureTypeOnlyAsAScript)
{
    MQSPDocument script;
    script.GetScript().GetText().InsertText(MQString("INT. HOUSE - DAY\rJohn waits."), MQRangeSpec(0));
    MQRTDocument text;
    text.GetText().InsertText(MQString("Notes"), MQRangeSpec(0));
    const std::string scriptBytes = BinaryOf(script);
    const std::string textBytes = BinaryOf(text);
    // An older version's file: its header, then the engine's document.
    MQTelaText older(nullptr, nullptr);
    older.InsertTextAt(MQString("INT. HOUSE - DAY\rJohn waits."), MQRangeSpec(0), false, 0);
    // Builds a list that holds one name and then cuts off its last 3 bytes, so the item ends
    // before its content does. The file around it stays well formed, which tests that damage
    // inside a single item is enough to refuse the file.
    LegacyItemWriter name, names;
    name.Text("JOHN");
    LegacyItemWriter::Array(names, 1, {&name});
    std::string damagedNames = names.Bytes();
    damagedNames.resize(damagedNames.size() - 3);
    // States the expected kind of document, with kNone for a refusal; the checks below derive the
    // alerts and the told flag from it.
    enum Made { kNone, kScript, kText };
    struct Case {
        const char* name;
        std::string bytes;
        const char* extension;
        Made made;
    };
    const Case cases[] = {
        {"legacy script", scriptBytes, "mqr", kScript},
        {"legacy template", scriptBytes, "mqt", kScript},
        {"legacy type holding a text", textBytes, "mqr", kText},
        {"secure script", scriptBytes, "mqs", kScript},
        {"secure type holding a text", textBytes, "mqs", kNone},
        {"damaged", scriptBytes.substr(0, scriptBytes.size() / 2), "mqr", kNone},
        {"not binary", "INT. HOUSE", "mqr", kNone},
        {"an older version's script", LegacyFileBytes(20, &older), "mqr", kScript},
        {"an older version's template", LegacyFileBytes(20, &older), "mqt", kScript},
        {"an older version's damaged script", LegacyFileWithItems(older, {{1798, damagedNames}}), "mqr", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->alerts.clear();
        auto document = std::make_shared<MCMarrowquillDocument>();
        bool told = false;
        const std::shared_ptr<MCDocument> made =
            factory->MakeDocument(*document, c.bytes, c.extension, "Pilot", told);
        EXPECT_EQ(made != nullptr, c.made != kNone);
        // No question is asked for these types, so told is true exactly when the file is refused.
        // An opened file must raise no alert here.
        EXPECT_EQ(told, c.made == kNone);
        EXPECT_EQ(AlertTexts(), c.made == kNone ? std::vector<std::string>{kCannotOpen} : std::vector<std::string>{});
        if (made == nullptr)
            continue;
        // The document counts as modified straight after opening, before anyone has edited it;
        // this holds for scripts, templates and texts alike.
        EXPECT_TRUE(made->IsModified());
        if (c.made == kScript) {
            auto* platform = dynamic_cast<MCSPDocument*>(made.get());
            ASSERT_NE(platform, nullptr);
            EXPECT_EQ(platform->GetSPDocument()->GetScript().GetText().GetText(MQDocumentRangeSpec(), false, false).str(),
                      "INT. HOUSE - DAY\rJohn waits.");
        } else {
            auto* platform = dynamic_cast<MCRTDocument*>(made.get());
            ASSERT_NE(platform, nullptr);
            EXPECT_EQ(platform->GetRTDocument()->GetText().GetText(MQDocumentRangeSpec(), false, false).str(), "Notes");
        }
    }
}

// Uses the real prompt factory instead of the recorder, and answers its dialogs through a hook on
// the modal stack.
TEST_F(DocumentFactoryTest, ALegacyFileShowsTheOpenNoticeWithItsNameOnce)
{
    MQImportFormatPromptFactory::SetInstance(std::make_unique<MCImportFormatPromptFactory>());
    std::vector<std::string> shown;
    // The hook holds a reference to the local list, so it must be removed before this test
    // returns. It records legacy alerts but stops whatever dialog appears with 1, so an unexpected
    // dialog can't leave the test waiting.
    MCModalStack::SetAnswerHook([&shown](QDialog& dialog) {
        if (auto* alert = dynamic_cast<MCLegacyFormatAlert*>(&dialog)) {
            shown.push_back(alert->GetMessageText()->text().toStdString());
            // Ticks the box before the dialog is stopped, so the choice is in place when the
            // alert's caller goes on; the second file depends on it.
            alert->GetSuppressCheck()->setChecked(true);
        }
        MCModalStack::Stop(dialog, 1);
    });
    MQSPDocument script;
    script.GetScript().GetText().InsertText(MQString("INT. HOUSE - DAY"), MQRangeSpec(0));
    const std::string bytes = BinaryOf(script);
    // The first name has two dots, to show that only the last extension is removed:
    // "Pilot.final.mqr" is shown as "Pilot.final".
    for (const char* name : {"Pilot.final.mqr", "Second.mqr"}) {
        auto document = std::make_shared<MCMarrowquillDocument>();
        bool told = false;
        EXPECT_NE(factory->MakeDocument(*document, bytes, "mqr", name, told), nullptr);
    }
    // Cleanup comes before the ASSERT below, which would leave the test early on failure and keep
    // a hook that refers to a dead list. For the same reason the loop uses EXPECT.
    MCModalStack::SetAnswerHook({});
    MQImportFormatPromptFactory::DeleteInstance();
    // Suppressed the first time: the second file opens without it.
    ASSERT_EQ(shown.size(), 1U);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test and leaves the rest of the notice unchecked.
    EXPECT_EQ(shown[0].rfind("The document \"Pilot.final\" is in an older file format (.mqr).", 0), 0U) << shown[0];
}

// Starts from a loaded text, refreshes it once with success, then tries refusals against that
// changed content.
TEST_F(DocumentFactoryTest, RefreshingTakesOnlyNativeBytesOfTheDocumentsOwnType)
{
    const std::string text = GoldenText();
    auto document = std::make_shared<MCMarrowquillDocument>();
    QString error;
    ASSERT_TRUE(document->readFromData(QByteArray::fromStdString(text), MQDocumentTypes::kMQX, &error))
        << error.toStdString();
    ASSERT_EQ(TextLength(*document), 32);

    EXPECT_TRUE(document->replaceWithXmlString(QByteArray::fromStdString(Replaced(text, "She waits.", "He waits longer."))));
    // "He waits longer." has 16 characters where "She waits." had 10, so the length goes from 32
    // to 38. The new value also lets the checks below tell the refreshed content from the first
    // one.
    EXPECT_EQ(TextLength(*document), 38);
    EXPECT_TRUE(dialogs->alerts.empty());

    struct Case {
        const char* name;
        std::string bytes;
        const char* type;
        std::vector<std::string> alerts;
    };
    // Two kinds of refusal: native bytes that are unreadable or of another document type raise an
    // alert, while a type other than the native one is turned down silently, even though the bytes
    // themselves are good.
    const Case refused[] = {
        {"a script's bytes into a text", Replaced(text, "DocumentType=\"Text\"", "DocumentType=\"Script\""),
         MQDocumentTypes::kMQX, {kCannotOpen}},
        {"unreadable bytes", "<Marrowquill", MQDocumentTypes::kMQX, {kCannotOpen}},
        {"another type", text, MQDocumentTypes::kRTF, {}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        dialogs->alerts.clear();
        EXPECT_FALSE(document->refreshWithData(QByteArray::fromStdString(c.bytes), c.type));
        // A refusal must happen before the content is touched. A length of 0 or 32 would mean the
        // old content was cleared or replaced on the way.
        EXPECT_EQ(TextLength(*document), 38) << "the content stays";
        EXPECT_EQ(AlertTexts(), c.alerts);
        EXPECT_NE(document->undoManager(), nullptr);
    }
    EXPECT_TRUE(document->fileURL().isEmpty()) << "a type that is not native leaves the document untitled";

    // This document has never read anything, so there is no content for the good bytes to replace.
    // The call must return false, since an exception would end the test.
    MCMarrowquillDocument empty;
    EXPECT_FALSE(empty.refreshWithData(QByteArray::fromStdString(text), MQDocumentTypes::kMQX))
        << "nothing to refresh is reported, not thrown";
}

// Save and Save As offer the native type alone; the wider list, whose order is checked too,
// belongs to Save To.
TEST_F(DocumentFactoryTest, ASaveOffersTheNativeTypeAndSaveToOfATextEveryType)
{
    auto document = MCMarrowquillDocument::documentWithBlankTextDoc(false);
    ASSERT_NE(document, nullptr);
    EXPECT_NE(dynamic_cast<MCRTDocument*>(document->mcDocument()), nullptr);
    EXPECT_EQ(document->writableTypesForSaveOperation(MCNSDocument::kSaveOperation),
              QStringList{MQDocumentTypes::kMQX});
    EXPECT_EQ(document->writableTypesForSaveOperation(MCNSDocument::kSaveAsOperation),
              QStringList{MQDocumentTypes::kMQX});
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would otherwise split it into further macro arguments.
    EXPECT_EQ(document->writableTypesForSaveOperation(MCNSDocument::kSaveToOperation),
              (QStringList{MQDocumentTypes::kMQX, MQDocumentTypes::kMQXT, MQDocumentTypes::kRTF,
                           MQDocumentTypes::kPlainText, MQDocumentTypes::kLayoutText, MQDocumentTypes::kHTML}));
    // The blank document comes with a window controller, which is why it is closed here, before
    // the fixture takes down the factories and the engine.
    ASSERT_FALSE(document->windowControllers().empty());
    document->close();
}

// Reads the golden text, writes it in the native form and reads that into a second document, so
// the length checked at the end comes from the written bytes and not from the first document's
// memory.
TEST_F(DocumentFactoryTest, ANativeSaveReadsBack)
{
    auto document = std::make_shared<MCMarrowquillDocument>();
    QString error;
    ASSERT_TRUE(document->readFromData(QByteArray::fromStdString(GoldenText()), MQDocumentTypes::kMQX, &error));
    const std::optional<QByteArray> bytes = document->writeNativeType();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->startsWith("<?xml"));
    auto back = std::make_shared<MCMarrowquillDocument>();
    ASSERT_TRUE(back->readFromData(*bytes, MQDocumentTypes::kMQX, &error));
    EXPECT_EQ(TextLength(*back), 32);
}

// A document whose text holds characters a script cannot opens with an
// alert that names them, as an untitled copy; one without opens as itself.
TEST_F(DocumentFactoryTest, CharactersAScriptCannotHoldOpenAsAConvertedCopyAfterAnAlert)
{
    // A Cyrillic file name, written as UTF-8 bytes, which shows that the limits on a script's
    // characters do not apply to the name on display.
    const QString ivanScript = QString::fromUtf8("\xD0\x98\xD0\x92\xD0\x90\xD0\x9D script");
    for (const mqtest::ScriptTextCase& c : mqtest::ScriptTextCases()) {
        SCOPED_TRACE(c.name);
        dialogs->alerts.clear();
        // A fresh folder per case lets them share one file name without finding a file left by the
        // case before.
        QTemporaryDir folder;
        const QString path = folder.filePath(ivanScript + ".mqx");
        {
            // The block closes the file before it is opened by path; until then written bytes may
            // still sit in the QFile buffer.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(Replaced(GoldenText(), "She waits.", c.utf8)));
        }
        auto document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        ASSERT_TRUE(document->initWithContentsOfURL(QUrl::fromLocalFile(path), MQDocumentTypes::kMQX, &error))
            << error.toStdString();
        auto* platform = dynamic_cast<MCRTDocument*>(document->mcDocument());
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(platform->GetRTDocument()->GetText().GetText(MQDocumentRangeSpec(), false, false).str(),
                  "INT. KITCHEN - NIGHT\r" + c.shown + "\r");
        // With nothing lost the document stays tied to its file and shows the full name, extension
        // included. The converted copy below loses the extension and gains " (converted)".
        if (c.unheld == 0) {
            EXPECT_TRUE(dialogs->alerts.empty());
            EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(path));
            EXPECT_EQ(document->displayName(), ivanScript + ".mqx");
            continue;
        }
        ASSERT_EQ(dialogs->alerts.size(), 1U);
        // Builds the expected sentence by number. One character gives "This script has 1 character
        // Marrowquill can't show, " then the character and "It is shown as ?."; several give
        // "characters", "such as" before the examples, and "They are shown as ?.".
        std::string message = "This script has " + std::to_string(c.unheld) + " character"
                              + (c.unheld == 1 ? "" : "s") + " Marrowquill can't show, ";
        if (c.unheld > 1)
            message += "such as ";
        for (std::size_t i = 0; i < c.examples.size(); ++i)
            message += (i > 0 ? ", " : "") + c.examples[i];
        message += c.unheld == 1 ? ". It is shown as ?." : ". They are shown as ?.";
        EXPECT_EQ(dialogs->alerts[0].message, message);
        // Untitled: Save asks for a name and never writes over the file.
        EXPECT_TRUE(document->fileURL().isEmpty());
        EXPECT_EQ(document->displayName(), ivanScript + " (converted)");
    }
}

// The file a lossy open read keeps its bytes through a save of the copy.
TEST_F(DocumentFactoryTest, SavingAConvertedCopyLeavesTheOriginalFileAsItWas)
{
    QTemporaryDir folder;
    const QString original = folder.filePath("Pilot.mqx");
    // Four Cyrillic letters and one Chinese character make the 5 in the alert below. It names just
    // the first three, so the count and the examples are independent of each other.
    const QByteArray bytes = QByteArray::fromStdString(
        Replaced(GoldenText(), "She waits.", "\xD0\x98\xD0\x92\xD0\x90\xD0\x9D waits. \xE4\xBD\xA0"));
    {
        QFile file(original);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    auto document = std::make_shared<MCMarrowquillDocument>();
    QString error;
    ASSERT_TRUE(document->initWithContentsOfURL(QUrl::fromLocalFile(original), MQDocumentTypes::kMQX, &error));
    ASSERT_EQ(dialogs->alerts.size(), 1U);
    EXPECT_EQ(dialogs->alerts[0].message,
              "This script has 5 characters Marrowquill can't show, such as \xD0\x98, \xD0\x92, \xD0\x90. They "
              "are shown as ?.");
    EXPECT_EQ(document->displayName(), "Pilot (converted)");
    // The save below must get its destination from the path passed in, so the test stops here if
    // the document still points at the file it was read from.
    ASSERT_TRUE(document->fileURL().isEmpty());

    const QString copy = folder.filePath("Pilot converted.mqx");
    ASSERT_TRUE(document->saveToURL(QUrl::fromLocalFile(copy), MQDocumentTypes::kMQX, MCNSDocument::kSaveAsOperation,
                                    &error))
        << error.toStdString();
    QFile file(original);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the whole file byte for byte, because a lossy rewrite could still look like a valid
    // document with question marks in it.
    EXPECT_EQ(file.readAll(), bytes);
    // After Save As the document belongs to the new file, so it is no longer untitled.
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(copy));
    EXPECT_TRUE(QFileInfo::exists(copy));
}

// The platform document's casts of its core follow the core it holds: one
// held anew, or made where a freed one was, is cast anew.
TEST_F(DocumentFactoryTest, CastsOfTheCoreFollowTheCoreHeld)
{
    // Lets the test change the core of a living platform document, by calling SetDocument from
    // inside a subclass.
    struct Reheld : MCSPDocument {
        Reheld() : MCSPDocument(nullptr) {}
        void Hold(std::shared_ptr<MQDocument> core) { SetDocument(std::move(core)); }
    };
    // Where a core is made in place below; it outlives the document.
    const std::unique_ptr<std::byte[]> place(new std::byte[std::max(sizeof(MQSPDocument), sizeof(MQRTDocument))]);
    Reheld document;
    // Asking for the cast before the core is changed matters: a result remembered from this look
    // is what the later checks would catch.
    MQSPDocument* const first = document.GetSPDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(document.GetTelaDocument(), static_cast<MQTelaDocument*>(first));
    EXPECT_EQ(document.GetSPDocument(), first);
    auto text = std::make_shared<MQRTDocument>();
    document.Hold(text);
    // A text core is no script, so this cast must turn null, while the cast to the common
    // MQTelaDocument base must follow to the new object.
    EXPECT_EQ(document.GetSPDocument(), nullptr);
    EXPECT_EQ(document.GetTelaDocument(), static_cast<MQTelaDocument*>(text.get()));
    text.reset();
    document.Hold(nullptr);
    EXPECT_EQ(document.GetSPDocument(), nullptr);
    EXPECT_EQ(document.GetTelaDocument(), nullptr);
    // A plain text made where a script was freed, with no look between.
    const auto madeThere = [](auto* made) {
        using Made = std::remove_pointer_t<decltype(made)>;
        return std::shared_ptr<Made>(made, [](Made* core) { core->~Made(); });
    };
    auto script = madeThere(new (place.get()) MQSPDocument);
    document.Hold(script);
    EXPECT_EQ(document.GetSPDocument(), script.get());
    // Kept for its address only; the object is destroyed two lines further on and the pointer must
    // not be followed after that.
    MQDocument* const scriptCore = script.get();
    // Both owners, this pointer and the document, have to let go before the text is built, or the
    // new object would be constructed over a living one.
    script.reset();
    document.Hold(nullptr);
    document.Hold(madeThere(new (place.get()) MQRTDocument));
    // Confirms the premise of the last check: the address is the same although the object is
    // another. A cast remembered by address alone would now return the dead script instead of
    // null.
    ASSERT_EQ(document.GetDocument(), scriptCore) << "the text was not made in the script's place";
    EXPECT_EQ(document.GetSPDocument(), nullptr);
}

} // namespace
