// The screenplay document: a new script's settings and title page, the
// stored form written, read and written again, what it accepts and
// refuses, secure documents, and bytes from a peer that must change
// nothing when they are damaged.
#include "Common/ScriptDocuments/MQSPDocument.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQNewScriptActors.h"
#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPScrapText.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/tests/DocumentTestSupport.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQPageRun.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Framework/tests/MQTestDialogFactory.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheckDocData.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Framework/MQDocumentHeader.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQNotAMarrowquillFileException.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQUndoGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using ScriptHeader = MQChosenHeader<MQSPDocumentHeader>;

// Keeps the names of the notifications it hears in order of arrival, so a test can compare a whole
// sequence at once. It registers by name without giving a sender, so create it after any setup
// whose notifications must stay out of the log.
class NameLog : public MQObserver {
public:
    explicit NameLog(const std::vector<const char*>& names)
    {
        // The loop runs over the constructor's parameter, which hides the member of the same name.
        // The member starts empty and is filled by Notify.
        for (const char* name : names)
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(name));
    }
    void Notify(const MQNotification& notification) override { names.push_back(notification.GetName().str()); }
    std::vector<std::string> names;
};

// Copies the text one character at a time and narrows each to char, which suits the plain ASCII
// used in these tests. Paragraph ends come out as '\r', so expected strings spell them that way.
std::string ContentOf(const MQTelaText& text)
{
    std::string out;
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        out.push_back(static_cast<char>(text.CharAt(i)));
    return out;
}

// Shares one text engine across the whole suite, while the dialog factory is installed again
// before each test. The static helpers turn documents into byte strings and back, so a test can
// cut, alter or compare a stored form as an ordinary std::string.
class MQSPDocumentTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. TearDownTestSuite stops the engine again, so
    // documents must not outlive the tests that made them.
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }
    void SetUp() override { dialogs = &MQTestDialogFactory::Install(); }

    static std::string Saved(MQSPDocument& document) { return MQSavedForm(document); }
    // The stream is built over the memory object and does not own it, so the memory goes back to
    // the caller through the second parameter and has to stay alive for as long as the stream is
    // read. Passing a pointer that already holds memory frees the earlier buffer, so no stream
    // over that one may still be in use.
    static std::shared_ptr<MQIDataStream> StreamOf(const std::string& bytes, std::unique_ptr<MQMemObject>& memory)
    {
        memory = std::make_unique<MQMemObject>(0, 256);
        if (!bytes.empty())
            memory->Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        // Writing leaves the position behind the last byte. Without the rewind the stream would
        // start at the end and find nothing to read.
        memory->SetPosition(0);
        return std::make_shared<MQIDataStream>(*memory);
    }
    // An exception from Read passes through to the caller, which is what the EXPECT_THROW checks
    // on damaged bytes rely on. The memory is declared before the stream and is therefore
    // destroyed after it.
    static void Open(MQSPDocument& document, const std::string& bytes)
    {
        std::unique_ptr<MQMemObject> memory;
        const std::shared_ptr<MQIDataStream> in = StreamOf(bytes, memory);
        document.Read(*in);
    }
    static bool Probe(const std::string& bytes)
    {
        std::unique_ptr<MQMemObject> memory;
        const std::shared_ptr<MQIDataStream> in = StreamOf(bytes, memory);
        return MQSPDocument::ProbeFile(*in);
    }
    // Gives the bytes of a header with no document behind it. That is enough for the probe, but
    // Read is expected to throw on it.
    static std::string WithHeader(const MQDocumentHeader& header) { return MQStoredForm(header); }
    static std::string Written(const MQStreamObject& object) { return MQStoredForm(object); }
    // Lets the script's own data, apart from its text, be stored by itself: it forwards Read and
    // Write to ReadOwnData and WriteOwnData, so Written can take it like any other stream object.
    // It holds just a reference, so the script has to outlive it.
    class ScriptData : public MQStreamObject {
    public:
        explicit ScriptData(MQScript& script) : mScript(script) {}
        void Read(MQIStream& stream) override { mScript.ReadOwnData(stream); }
        void Write(MQOStream& stream) const override { mScript.WriteOwnData(stream); }

    private:
        MQScript& mScript;
    };
    // A script with state of every kind the document stores itself.
    static void Fill(MQSPDocument& document)
    {
        // Each value set below differs from what a reader could rebuild from the text alone, MARY
        // in the cast order for one, who appears nowhere in it. A part lost in storing therefore
        // shows up in the comparison.
        MQScript& script = document.GetScript();
        MQSPText& text = script.GetText();
        // The four paragraphs start at offsets 0, 17, 29 and 34: the heading has 16 characters
        // plus its return, the action 11 plus one, the name 4 plus one. The element calls below
        // use 17, 30 and 35, so two of them point one character into their paragraph and still set
        // the whole of it. Changing this string means working out those offsets again.
        text.InsertText(MQString("INT. HOUSE - DAY\rJohn waits.\rJOHN\rWell?"), MQRangeSpec(0));
        script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), "Action"), MQRangeSpec(17), true,
                            false);
        script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), "Character"), MQRangeSpec(30),
                            true, false);
        script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), "Dialogue"), MQRangeSpec(35),
                            true, false);
        script.SetCastListSortOrder(MQScript::kCustomCastOrder);
        script.SetCastListOrder({"MARY", "JOHN"});
        script.SetTargetScriptLength(97);
        script.SetCharacterSortColumn("Scene #");
        script.SetCharacterSortAscending(false);
        script.SetCharacterColumns({{"JOHN", 80, "CharacterColumnType"}, {"JOHN'S ARC", 120, "CharacterArcColumnType"}});
        // Inserted in front of the default title page, not in place of it, so the page's content
        // then begins with these seven characters. The round-trip test compares exactly that many.
        document.GetTitlePage().InsertText(MQString("A PILOT"), MQRangeSpec(0));
        document.SetSplitViewState(MQSplitViewState(300, 1, 1, 3, 2, 0, 3));
    }
    // The stored form of a filled script.
    static std::string FilledScript()
    {
        MQSPDocument source;
        Fill(source);
        return Saved(source);
    }
    // Lists the element names of the paragraphs in order, joined by slashes, with "-" for a
    // paragraph that has no element. The walk ends when NextParagraphStart returns a negative
    // offset. An empty last paragraph counts too, so a text that ends in a return gives one name
    // more than it has written lines.
    static std::string Elements(MQSPDocument& document)
    {
        MQSPText& text = document.GetScript().GetText();
        std::string out;
        for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
            const MQElement* e = text.FindElementAt(MQRangeSpec(s));
            out += (out.empty() ? "" : "/") + (e ? e->GetName() : std::string("-"));
        }
        return out;
    }

    // Set in SetUp from the reference that Install returns, and never deleted here. Tests read its
    // list of alerts to see whether the user was told something.
    MQTestDialogFactory* dialogs = nullptr;
};

TEST_F(MQSPDocumentTest, ANewScriptTakesItsActorsFromTheInstalledMaker)
{
    // The maker is shared by the whole process, not held by one document. It fills the vector it
    // is handed, and clears it first so that the result is exactly one actor.
    SetNewScriptActorsMaker([](std::vector<MQActor>& actors) {
        actors.clear();
        actors.emplace_back("Frank", MQVoiceSpec());
    });
    MQSPDocument spoken;
    // Taken out straight after the document is built, before the actors are looked at. Finding
    // Frank afterwards proves that the maker ran during construction, and the second document then
    // shows the case with no maker.
    SetNewScriptActorsMaker(nullptr);
    const std::vector<MQActor>& actors = spoken.GetScript().GetText().GetTextData().GetActors();
    ASSERT_EQ(actors.size(), 1U);
    EXPECT_EQ(actors[0].GetName(), "Frank");
    MQSPDocument silent;
    EXPECT_TRUE(silent.GetScript().GetText().GetTextData().GetActors().empty()) << "nobody installed";
}

TEST_F(MQSPDocumentTest, ANewScriptHasTheDefaultsOfANewScript)
{
    MQSPDocument document;
    MQScript& script = document.GetScript();
    MQSPText& text = script.GetText();
    EXPECT_EQ(text.GetTextLength(), 0);
    // Even an empty text has one paragraph, so an element can be asked for at offset 0.
    EXPECT_EQ(script.GetElementTypeAt(MQRangeSpec(0)), MQElement::kSceneHeadingType);
    // The cast matters: if MQSPText has several bases, the address of its MQTextInterface part can
    // differ from that of the whole object, and the comparison needs the same pointer type on both
    // sides.
    EXPECT_EQ(document.GetTextInterface(), static_cast<MQTextInterface*>(&text));
    EXPECT_EQ(document.GetSPText().get(), &text);

    const MQMacroList& macros = text.GetMacroList();
    ASSERT_EQ(macros.size(), 20u);
    EXPECT_EQ(macros[0].GetName(), "INT");
    EXPECT_EQ(macros[0].GetText(), "INT. ");
    EXPECT_EQ(macros[0].GetShortcut(), "0111");
    EXPECT_EQ(macros[3].GetTransition(), "Action");
    // The count of 20 includes entries without a name, such as this one. Code that walks the list
    // has to expect blank macros.
    EXPECT_EQ(macros[9].GetName(), "");
    EXPECT_EQ(macros[18].GetText(), "FADE TO BLACK.");
    EXPECT_EQ(macros[19].GetShortcut(), "1110");

    const std::vector<MQNoteMarker>& types = text.GetScriptNoteMgr().GetNoteMarkers();
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].GetMarker(), '!');
    EXPECT_EQ(types[1].GetMarker(), '?');
    EXPECT_EQ(types[2].GetMarker(), '*');
    // IDs and indexes are not the same thing. The marker at index 2 has ID 3 and the revision at
    // index 1 has ID 2, while the active marker and the active revision are both checked against
    // 0.
    EXPECT_EQ(types[2].GetID(), 3);
    EXPECT_FALSE(types[0].GetName().empty());
    EXPECT_EQ(text.GetScriptNoteMgr().GetActiveNoteMarker(), 0);

    MQRevisionMgr& revisions = text.GetRevisionMgr();
    ASSERT_EQ(revisions.GetRevisions().size(), 4u);
    EXPECT_EQ(revisions.GetRevisions()[1].GetID(), 2);
    EXPECT_EQ(revisions.GetRevisions()[1].GetColor(), MQColor::kBlue);
    EXPECT_EQ(revisions.GetRevisions()[3].GetColor(), MQColor::kYellow);
    EXPECT_EQ(revisions.GetActiveIndex(), 0);

    const MQMoreContinued& more = script.GetMoreContinued();
    EXPECT_EQ(more.GetText(0), "(MORE)");
    EXPECT_EQ(more.GetText(1), "(CONT'D)");
    EXPECT_EQ(more.GetText(2), "(CONTINUED)");
    EXPECT_EQ(more.GetText(3), "CONTINUED:");
    EXPECT_TRUE(more.GetBreakFlag(0));
    EXPECT_TRUE(more.GetBreakFlag(1));
    EXPECT_FALSE(more.GetBreakFlag(2));
    EXPECT_FALSE(more.GetBreakFlag(3));

    const MQSPTextData& data = text.GetTextData();
    EXPECT_EQ(data.GetSmartTypeTransitions().size(), 9u);
    EXPECT_EQ(data.GetSmartTypeSceneIntros().size(), 3u);
    EXPECT_EQ(data.GetSmartTypeTimesOfDay().size(), 9u);
    ASSERT_EQ(data.GetSmartTypeExtensions().size(), 5u);
    EXPECT_EQ(data.GetSmartTypeExtensions()[3].GetName(), "(CONT'D)");

    // Making the defaults is no step of the user's.
    EXPECT_FALSE(document.CanUndo());
}

// The script's pages are laid out as a new document's, as the title page's
// are: a gap between the sheets, the first sheet below it and centred in a
// view, for a new script, one read from its stored form (whatever it
// stored) and one made anew in place.
TEST_F(MQSPDocumentTest, TheScriptsPagesAreANewDocumentsPages)
{
    // The expected page is US Letter at 72 units to the inch: 8.5 times 72 is 612 and 11 times 72
    // is 792. Its top of 7 is half the gap of 14.
    const auto expectNewPages = [](const MQSPText& text) {
        EXPECT_EQ(text.GetPageGap(), 14);
        EXPECT_EQ(text.GetPageRect(), (MQRect{0, 7, 612, 792}));
        EXPECT_EQ(text.GetPageRectForPaper(), (MQRect{0, 7, 612, 792})) << "the origin is remembered";
        EXPECT_TRUE(text.GetData().IsCenterPage());
    };
    MQSPDocument document;
    {
        SCOPED_TRACE("new");
        expectNewPages(document.GetScript().GetText());
    }
    // Centring is switched off before saving. With the default left on, a reader that simply took
    // over the stored state would pass the second check as well.
    document.GetScript().GetText().GetData().SetCenterPage(false);
    MQSPDocument read;
    Open(read, Saved(document));
    {
        SCOPED_TRACE("read");
        expectNewPages(read.GetScript().GetText());
    }
    read.ResetToNewScript();
    {
        SCOPED_TRACE("made anew");
        expectNewPages(read.GetScript().GetText());
    }
}

TEST_F(MQSPDocumentTest, TheTitlePageStartsWithItsPlaceholderSelected)
{
    MQSPDocument document;
    MQRTText& page = document.GetTitlePage();
    const std::string content = ContentOf(page);
    // The selection's end lies one past its last character, so end minus start is the length. The
    // 17 characters of the placeholder starting at 4 give the range 4 to 21, which a reset script
    // is expected to show again in a later test.
    const MQRange selection = page.SelectionRange();
    EXPECT_EQ(content.substr(static_cast<std::size_t>(selection.start),
                             static_cast<std::size_t>(selection.end - selection.start)),
              "(Name of Project)");
    // The fifth paragraph: four returns before it.
    EXPECT_EQ(selection.start, 4);
    EXPECT_EQ(page.GetFontDesc(MQRangeSpec(selection)).GetSize(), 24);
    EXPECT_EQ(page.GetParagraphDesc(MQRangeSpec(selection)).GetAlignment(), 1);
    EXPECT_NE(content.find("Revisions by\r(Names of Subsequent Writers,\rin Order of Work Performed)"),
              std::string::npos);
    EXPECT_EQ(page.GetParagraphDesc(MQRangeSpec(selection)).GetLeftIndent(), 72);

    // Building again replaces the page instead of adding to it, so the title lands at offset 4
    // once more. The given title and author text take the place of their placeholders, and the
    // selection becomes 4 to 18, the 14 characters of the new title.
    BuildDefaultTitlePage(page, "THE LONG NIGHT", "by\rAnn Lee", "");
    const std::string filled = ContentOf(page);
    EXPECT_EQ(filled.substr(4, 14), "THE LONG NIGHT");
    EXPECT_NE(filled.find("by\rAnn Lee"), std::string::npos);
    EXPECT_EQ(filled.find("(Name of First Writer)"), std::string::npos);
    EXPECT_NE(filled.find("Name\rAddress\rPhone"), std::string::npos);
    EXPECT_EQ(page.SelectionRange(), (MQRange{4, 18}));
}

// Written, read into a new document and written again: the same bytes, and
// every part of the script where it was.
TEST_F(MQSPDocumentTest, AScriptComesBackFromItsStoredForm)
{
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "header flag set" : "header flag clear");
        // Two platforms are used: the first supplies the window state that gets stored, the second
        // counts how often a state is applied when the document is opened.
        MQWindowStatePlatform from;
        from.state = MQWindowState(MQRect{10, 20, 900, 700}, MQWindowState::kNormal, true);
        MQSPDocument written(&from);
        Fill(written);
        written.SetHeaderFlag(flag);
        const std::string bytes = Saved(written);

        MQWindowStatePlatform to;
        MQSPDocument read(&to);
        // Created after both documents exist and after the first one is saved, so what it records
        // comes from the opening alone.
        NameLog log({MQNotificationNames::kDocumentIsBeingOpened, MQNotificationNames::kDocumentHasFinishedOpening,
                     kMQElementsChangedNotification});
        Open(read, bytes);
        // Fetched after Open, since a successful read can put another script in place and leave an
        // earlier reference behind.
        MQScript& script = read.GetScript();
        EXPECT_EQ(ContentOf(script.GetText()), "INT. HOUSE - DAY\rJohn waits.\rJOHN\rWell?");
        EXPECT_EQ(Elements(read), "Scene Heading/Action/Character/Dialogue");
        EXPECT_EQ(script.GetCastListSortOrder(), MQScript::kCustomCastOrder);
        EXPECT_EQ(script.GetCastListOrder(), (std::vector<std::string>{"MARY", "JOHN"}));
        EXPECT_EQ(script.GetTargetScriptLength(), 97);
        EXPECT_EQ(script.GetCharacterSortColumn(), "Scene #");
        EXPECT_FALSE(script.IsCharacterSortAscending());
        EXPECT_EQ(script.GetCharacterColumns(), written.GetScript().GetCharacterColumns());
        EXPECT_EQ(script.GetText().GetMacroList().size(), 20u);
        EXPECT_EQ(script.GetSceneCount(), 1);
        EXPECT_EQ(ContentOf(read.GetTitlePage()).substr(0, 7), "A PILOT");
        EXPECT_EQ(read.GetSplitViewState(), written.GetSplitViewState());
        EXPECT_EQ(read.GetWindowStateFlag(), flag);
        // The header flag decides this: when it is clear the stored window state is applied once,
        // and when it is set the state is not applied at all. The flag itself survives the round
        // trip in both cases.
        EXPECT_EQ(to.applied, flag ? 0 : 1);
        EXPECT_EQ(read.GetStoredSize(), static_cast<std::int32_t>(bytes.size()));
        // Comparing the whole list fixes order and number together: the elements change exactly
        // once, after the opening is announced and before it is reported as finished. An extra or
        // late notice would fail here.
        EXPECT_EQ(log.names, (std::vector<std::string>{MQNotificationNames::kDocumentIsBeingOpened,
                                                       kMQElementsChangedNotification,
                                                       MQNotificationNames::kDocumentHasFinishedOpening}));
        // The script's own data comes back byte for byte; the text's data
        // settles after one read (an empty index-card font reads as the
        // default one), then comes back too.
        MQSPDocument third;
        Open(third, Saved(read));
        EXPECT_EQ(Written(third.GetScript().GetText().GetTextData()), Written(read.GetScript().GetText().GetTextData()));
        EXPECT_EQ(Written(ScriptData(read.GetScript())), Written(ScriptData(written.GetScript())));
    }
}

TEST_F(MQSPDocumentTest, TheProbeAcceptsScriptsOfReadableVersionsOnly)
{
    // The script header's kind is 1, and 2 stands for a file of another kind. Each case brings its
    // own version and oldest readable version along with the expected answer.
    for (const MQHeaderCase& c : MQHeaderCases(1, 2, "a text document")) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Probe(WithHeader(ScriptHeader(c.kind, c.version, c.oldest))), c.readable);
    }
    MQSPDocument document;
    EXPECT_TRUE(Probe(Saved(document)));
    EXPECT_FALSE(Probe(std::string(16, 'x')));
    // No bytes at all must give a plain false; an exception would fail the test.
    EXPECT_FALSE(Probe(std::string()));
    MQMemObject memory(0, 16);
    MQIStream plain(memory);
    // A stream that is not an MQIDataStream is turned down with false here, whereas Read throws
    // std::bad_cast for the same thing.
    EXPECT_FALSE(MQSPDocument::ProbeFile(plain));
}

TEST_F(MQSPDocumentTest, ASecureDocumentAlertsOnceAndStaysSecure)
{
    MQSPDocument written;
    Fill(written);
    // Securing the document locks the script's text and the title page together, so it has to come
    // after Fill has put its content in.
    written.SetSecure(true);
    EXPECT_TRUE(written.GetScript().GetText().IsReadOnly());
    EXPECT_TRUE(written.GetTitlePage().IsReadOnly());
    const std::string bytes = Saved(written);
    {
        std::unique_ptr<MQMemObject> memory;
        // The question is put to a fresh stream at its first byte, with no document read, so the
        // secure state must be recognisable from the stored bytes themselves.
        EXPECT_TRUE(StreamOf(bytes, memory)->IsSecureNativeFile());
    }

    MQSPDocument read;
    Open(read, bytes);
    EXPECT_TRUE(read.IsSecure());
    EXPECT_TRUE(read.GetScript().GetText().IsReadOnly());
    // The list covers the test from its start, so one entry means that SetSecure on the first
    // document raised no alert and that the opening raised a single one.
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    const std::string again = Saved(read);
    std::unique_ptr<MQMemObject> memory;
    EXPECT_TRUE(StreamOf(again, memory)->IsSecureNativeFile());

    // Saved takes a non-const reference, which cannot bind to a temporary document. Dereferencing
    // the temporary unique_ptr gives an object it accepts, and that object lives until the end of
    // the statement.
    EXPECT_FALSE(StreamOf(Saved(*std::make_unique<MQSPDocument>()), memory)->IsSecureNativeFile());
}

// A refused stream, a damaged one cut anywhere or one with an impossible
// length leaves the open document exactly as it was.
TEST_F(MQSPDocumentTest, RefusedAndDamagedStreamsChangeNothing)
{
    const std::string good = FilledScript();
    MQSPDocument document;
    document.GetScript().GetText().InsertText(MQString("EXT. FIELD - NIGHT"), MQRangeSpec(0));
    document.GetScript().SetTargetScriptLength(44);
    // Kept to tell the same script from an equal one: if a failed read swapped in a rebuilt copy,
    // the content checks could still pass, but the address would differ.
    MQScript* const script = &document.GetScript();
    const std::string before = Saved(document);

    // The first three checks say plainly what went wrong, and the byte comparison at the end
    // catches changes in the rest of the stored state.
    const auto unchanged = [&] {
        EXPECT_EQ(&document.GetScript(), script);
        EXPECT_EQ(ContentOf(document.GetScript().GetText()), "EXT. FIELD - NIGHT");
        EXPECT_EQ(document.GetScript().GetTargetScriptLength(), 44);
        EXPECT_EQ(Saved(document), before);
    };

    // The exception type tells the failures apart. Foreign bytes and a header of kind 2 are not
    // script files, while an oldest readable version of 501 against a version of 500 is a version
    // problem. The last case is a header with nothing after it. EXPECT_THROW also accepts derived
    // classes, so that check fixes no more than the MQException family.
    EXPECT_THROW(Open(document, std::string(40, 'x')), MQNotAMarrowquillFileException);
    EXPECT_THROW(Open(document, WithHeader(ScriptHeader(2, 500, 500))), MQNotAMarrowquillFileException);
    EXPECT_THROW(Open(document, WithHeader(ScriptHeader(1, 500, 501))), MQFileVersionException);
    EXPECT_THROW(Open(document, WithHeader(ScriptHeader(1, 500, 500))), MQException);
    {
        MQMemObject memory(0, 16);
        MQIStream plain(memory);
        // The wrong kind of stream is the one refusal that arrives as a standard exception, as
        // from a failed dynamic_cast to a reference. A caller that catches only MQException will
        // not catch it.
        EXPECT_THROW(document.Read(plain), std::bad_cast);
    }
    unchanged();

    // Cut at every few bytes of the whole stream.
    for (std::size_t cut = 8; cut < good.size(); cut += 1 + good.size() / 97) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        EXPECT_THROW(Open(document, good.substr(0, cut)), MQException);
    }
    // Checked once for all the cuts, since the same document takes every attempt. A failure here
    // says that some cut did harm, but not which one.
    unchanged();

    // A record length far beyond the bytes behind it: the script text's.
    std::string huge = good;
    // The file header and the header record, then the text's link and id.
    const std::size_t textLength = WithHeader(MQSPDocumentHeader()).size() + 8;
    // As the leading byte of the length, 0x7F makes it enormous but leaves the sign bit clear, so
    // a check for negative lengths alone would not stop it.
    huge[textLength] = '\x7F';
    EXPECT_THROW(Open(document, huge), MQException);
    unchanged();
    // These failures reach the caller as exceptions, with no dialog shown along the way.
    EXPECT_TRUE(dialogs->alerts.empty());
}

// Bytes from a peer arrive as "Read in Stream": good ones replace the
// script, damaged ones are reported and change nothing.
TEST_F(MQSPDocumentTest, APeersBytesAreReadAllOrNothing)
{
    const std::string good = FilledScript();
    MQSPDocument document;
    document.GetScript().GetText().InsertText(MQString("EXT. FIELD - NIGHT"), MQRangeSpec(0));
    std::vector<std::string> failures;
    // The reporter is static and captures a local vector by reference, so it has to be taken out
    // again before the test ends. That happens right after the last post.
    MQTelaText::SetFailureReporter([&](const std::string& what) { failures.push_back(what); });
    // Looks up the script's text anew on each call, because a good stream may have replaced the
    // script since the last one. The memory is gone when the lambda returns, so the stream has to
    // be read to its end before Dispatch does.
    const auto post = [&](const std::string& bytes) {
        std::unique_ptr<MQMemObject> memory;
        MQGenericMessage message{MQString(kMQReadInStreamNotification)};
        MQNotificationCenter::GetInstance().Dispatch(
            MQNotification(&message, &document.GetScript().GetText(), StreamOf(bytes, memory)));
    };
    // Half a stream: the failure goes to the reporter and must not escape from Dispatch as an
    // exception, which would end the test at this line.
    post(good.substr(0, good.size() / 2));
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(ContentOf(document.GetScript().GetText()), "EXT. FIELD - NIGHT");

    post(good);
    MQTelaText::SetFailureReporter({});
    // Still the one failure from the damaged bytes, so the good stream was read without a report.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(ContentOf(document.GetScript().GetText()), "INT. HOUSE - DAY\rJohn waits.\rJOHN\rWell?");

    // A new script in place, for the next peer's content.
    document.ResetToNewScript();
    EXPECT_EQ(document.GetScript().GetText().GetTextLength(), 0);
    EXPECT_EQ(document.GetScript().GetElementTypeAt(MQRangeSpec(0)), MQElement::kSceneHeadingType);
    EXPECT_EQ(document.GetScript().GetText().GetMacroList().size(), 20u);
    // The reset covers the title page too, with its 17-character placeholder selected from offset
    // 4.
    EXPECT_EQ(document.GetTitlePage().SelectionRange(), (MQRange{4, 21}));
}

// A locked script opens its script panes in page view (mode 2) where they
// were saved in speed view (mode 1); without locked pages they stay.
TEST_F(MQSPDocumentTest, ALockedScriptOpensItsScriptPanesInPageView)
{
    // A default split view state counts as not valid, so a real one has to be set below for the
    // pane modes to mean anything.
    EXPECT_FALSE(MQSplitViewState().IsValid());
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "not locked");
        MQSPDocument written;
        Fill(written);
        written.SetSplitViewState(MQSplitViewState(200, 1, 1, 1, 1, 1, 1));
        // One page run is enough to make the script count as locked. The runs are stored with the
        // script, so the opened document can tell from them which mode its panes need.
        if (locked)
            written.GetScript().GetText().GetLockedPageMgr().SetPageRuns({MQPageRun(0, 0, 1, "1")});
        MQSPDocument read;
        Open(read, Saved(written));
        EXPECT_EQ(read.GetSplitViewState().GetFirstPaneMode(), locked ? 2 : 1);
        EXPECT_EQ(read.GetSplitViewState().GetSecondPaneMode(), locked ? 2 : 1);
        // Locking changes the modes of the panes and nothing about where the divider stands.
        EXPECT_EQ(read.GetSplitViewState().GetDividerPosition(), 200);
    }
}

// Counts just the calls that mark the document modified. A call that clears the mark adds nothing,
// so the figure says how often a change was reported.
class ModifiedPlatform : public MQNullPlatformDocument {
public:
    void SetModified(bool modified) override { changes += modified ? 1 : 0; }
    int changes = 0;
};

// What the document hears from its script text: changes mark it modified,
// the watermark goes to the title page, the script text's own paper
// change does not count as a change.
TEST_F(MQSPDocumentTest, TheScriptTextsNoticesReachTheDocument)
{
    ModifiedPlatform platform;
    MQSPDocument document(&platform);
    // This reference belongs to the present script. It must not be used after ResetToNewScript
    // below, which is why the last check asks the document for its text again.
    MQSPText& text = document.GetScript().GetText();
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();

    center.PostNotification(MQString(kMQDocModifiedNotification), &text);
    EXPECT_EQ(platform.changes, 1);
    center.PostNotification(MQString(kMQPageSizeChangedNotification), &text);
    EXPECT_EQ(platform.changes, 1);
    // The title page follows the script's paper, named or custom.
    const struct {
        const char* name;
        std::function<void()> set;
        std::string paper;
        double width, height;
    } papers[] = {
        {"A4 by name", [&] { text.SetPageSizeByName("A4"); }, "A4", 8.26, 11.69},
        {"a custom size", [&] { text.SetPageSize(8.0, 10.0); }, kMQCustomPaperName, 8.0, 10.0},
        {"back to US Letter", [&] { text.SetPageSizeByName("US Letter"); }, "US Letter", 8.5, 11.0},
    };
    for (const auto& c : papers) {
        SCOPED_TRACE(c.name);
        c.set();
        // Posted by hand after each change, so the title page has to be up to date by now whether
        // or not the setter sent a notice of its own.
        center.PostNotification(MQString(kMQPageSizeChangedNotification), &text);
        EXPECT_EQ(document.GetTitlePage().GetPageSizeName(), c.paper);
        EXPECT_DOUBLE_EQ(document.GetTitlePage().GetPageWidth(), c.width);
        EXPECT_DOUBLE_EQ(document.GetTitlePage().GetPageHeight(), c.height);
    }
    // Still the one mark from the first notice: three paper changes, and the title page's own
    // change of size with each, have added none.
    EXPECT_EQ(platform.changes, 1);
    center.PostNotificationWithParameter(MQString(kMQWatermarkChanged), MQString("DRAFT"), &text);
    EXPECT_EQ(platform.changes, 1);
    EXPECT_EQ(document.GetTitlePage().GetWatermarkText(), "DRAFT");
    text.TypeText(MQString("INT. BARN"));
    // Only a lower limit, because typing may send more than one notice and the exact number is no
    // part of this test.
    EXPECT_GE(platform.changes, 2);

    // A replaced script is heard, the old one no longer.
    document.ResetToNewScript();
    // Read after the reset, so any marks made by the reset itself do not count towards the single
    // one expected next.
    const int before = platform.changes;
    center.PostNotification(MQString(kMQDocModifiedNotification), &document.GetScript().GetText());
    EXPECT_EQ(platform.changes, before + 1);
}

// A platform that keeps the state it was given.
class DirtyPlatform : public MQNullPlatformDocument {
public:
    void SetModified(bool modified) override
    {
        ++calls;
        // The parameter hides the member of the same name, so without this-> the line would assign
        // the parameter to itself and IsModified would go on answering false.
        this->modified = modified;
    }
    bool IsModified() override { return modified; }
    // Counts each call, whether it sets or clears the mark, unlike ModifiedPlatform. The expected
    // figures for the save case depend on that.
    int calls = 0;
    bool modified = false;
};

class DirtyNotices : public MQObserver {
public:
    DirtyNotices()
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kActiveDocumentWasMarkedDirty);
    }
    void Notify(const MQNotification&) override { ++count; }
    int count = 0;
};

// The undo step filed after the script text's notice marked the document
// marks it again only when that could tell something: outside a recording
// (the saved step is forgotten), after the text or the state changed, or
// after another notice.
TEST_F(MQSPDocumentTest, AStepFiledForTheTextNoticesChangesMarksTheDocumentOnce)
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    // The marks column is the number expected from both the platform's calls and the dirty
    // notices. With a recording open and nothing in between, the text notice gives 1 and the step
    // adds none. Outside a recording, or after a silent change, the step adds its own, giving 2.
    // With a save the count runs text notice 1, clearing 2, step 3; with another notice it runs
    // text notice 1, that notice 2, step 3.
    const struct {
        const char* name;
        bool recording;
        std::function<void(MQSPDocument&, MQSPText&)> between;
        int marks;
    } cases[] = {
        {"right after, recording", true, nullptr, 1},
        {"right after, not recording", false, nullptr, 2},
        {"after a change no notice told", true,
         [&](MQSPDocument&, MQSPText& text) {
             // Muting the notification centre lets the text change without anyone hearing of it,
             // so the document has to notice by looking at the text itself. It must be switched on
             // again before the step's notice is posted, or that would be lost too.
             center.SetDisabled(true);
             text.TypeText(MQString("x"));
             center.SetDisabled(false);
         },
         2},
        {"after a save", true, [](MQSPDocument& document, MQSPText&) { document.SetModified(false); }, 3},
        {"after another notice", true,
         [&](MQSPDocument&, MQSPText& text) { center.PostNotification(MQString("scene properties changed"), &text); },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DirtyPlatform platform;
        MQSPDocument document(&platform);
        MQSPText& text = document.GetScript().GetText();
        DirtyNotices notices;
        {
            // Holds an undo group only in the recording cases. The inner block closes the group
            // before the counts are checked, so marks made by closing it would be counted as well.
            std::optional<MQUndoGroup> group;
            if (c.recording)
                group.emplace(&text, 1, false);
            // The sender is given as its MQTextInterface base, not as the MQSPText pointer used
            // for the step's notice below. The two addresses can differ, so a listener that
            // compares senders has to know both.
            center.PostNotification(MQNotificationNames::kTextChanged, static_cast<MQTextInterface*>(&text));
            if (c.between)
                c.between(document, text);
            center.PostNotification(MQString(kMQDocModifiedNotification), &text);
        }
        EXPECT_EQ(platform.calls, c.marks);
        EXPECT_EQ(notices.count, c.marks);
        EXPECT_TRUE(platform.modified);
    }
    // Typed: the text notice marks it, the step filed for it adds nothing.
    DirtyPlatform platform;
    // The platforms and listeners of the loop are gone by now, so these counters start at zero and
    // hear this document alone.
    MQSPDocument document(&platform);
    DirtyNotices notices;
    document.GetScript().GetText().TypeText(MQString("ab"));
    EXPECT_EQ(platform.calls, 1);
    EXPECT_EQ(notices.count, 1);
    EXPECT_TRUE(platform.modified);
}

// Replacing the element table: paragraphs of kept elements keep them, the
// others become Action.
TEST_F(MQSPDocumentTest, ReplacingTheElementsKeepsTheParagraphsOfKeptOnes)
{
    MQSPDocument document;
    Fill(document);
    // A copy, so removing an element here leaves the document's own table whole until
    // ReplaceElements is called.
    std::vector<MQElement> items = document.GetScript().GetElements().GetItems();
    std::erase_if(items, [](const MQElement& e) { return e.GetName() == "Character"; });
    MQElementList table;
    table.SetItems(std::move(items));
    document.ReplaceElements(table);
    // The third paragraph, JOHN, was the one with the removed element. Dialogue keeps its own
    // although the paragraph before it changed.
    EXPECT_EQ(Elements(document), "Scene Heading/Action/Action/Dialogue");
    // Drawing must be on again once the table has been replaced; a suppression left behind would
    // keep the text from being redrawn.
    EXPECT_FALSE(document.GetScript().GetText().IsDrawingSuppressed());
}

// The whole round: a new script typed with the screenplay rules, saved,
// opened again, pasted into and undone.
TEST_F(MQSPDocumentTest, AScriptIsTypedSavedReopenedPastedIntoAndUndone)
{
    MQSPDocument written;
    MQSPText& text = written.GetScript().GetText();
    text.SetPageRect(MQRect(0, 0, 1000, 3000));
    // Sends each character as a key event, so the typing rules that choose and change elements
    // come into play. A '\r' goes in as the Enter key. The cast to unsigned char keeps characters
    // above 127 from turning negative.
    const auto type = [](MQSPText& into, const std::string& keys) {
        for (const char c : keys) {
            MQKeyEvent event(false, false, false, 0, c == '\r' ? MQKey(MQKey::kEnter) : MQKey(static_cast<unsigned char>(c), 0));
            into.KeyDown(event);
        }
    };
    // A heading's Return opens an Action paragraph; "CUT TO" and ":" make a
    // Transition and a new paragraph after it.
    type(text, "INT. HOUSE - DAY\rRain beats down.\rCUT TO:");
    // Two returns were typed, yet there are four paragraphs: the colon that completes the
    // transition also opens the empty Scene Heading after it.
    EXPECT_EQ(Elements(written), "Scene Heading/Action/Transition/Scene Heading");
    const std::string bytes = Saved(written);

    MQSPDocument read;
    Open(read, bytes);
    MQSPText& again = read.GetScript().GetText();
    EXPECT_EQ(ContentOf(again), ContentOf(text));
    EXPECT_EQ(Elements(read), Elements(written));

    const std::int32_t end = again.GetTextLength();
    // The second paragraph with its return: it starts at 17, its 16 characters end at 33, and 34
    // takes in the return. Because the return is copied along, the paste makes a whole Action
    // paragraph and pushes the empty Scene Heading behind it.
    const auto scrap = again.CopyToScrap(MQRangeSpec(17, 34));
    {
        // The block closes the group before Undo is called, so the paste is filed as one finished
        // step.
        MQUndoGroup group(&again, kMQUndoPaste, false);
        again.ScrapPaste(*scrap, MQRangeSpec(end));
    }
    EXPECT_EQ(Elements(read), "Scene Heading/Action/Transition/Action/Scene Heading");
    EXPECT_EQ(ContentOf(again).substr(static_cast<std::size_t>(end)), "Rain beats down.\r");
    ASSERT_TRUE(read.CanUndo());
    // The qualified name calls MQUndoMgr's own Undo directly, past any override in the document's
    // class. One call has to bring back both the text and the elements.
    read.MQUndoMgr::Undo();
    EXPECT_EQ(ContentOf(again), ContentOf(text));
    EXPECT_EQ(Elements(read), Elements(written));
}

// The spelling checker passes over the text's ignored words, the SmartType
// names in their usual cases and the built-in list of profanities.
TEST_F(MQSPDocumentTest, TheIgnoredWordsTakeInTheNamesAndTheBuiltInList)
{
    MQSPDocument document;
    MQSPText& text = document.GetScript().GetText();
    text.GetSpellCheckDocData().AddIgnoredWord("Quillish");
    MQSPTextData& data = text.GetTextData();
    // The names go straight into the lists, without a line of script that uses them, so the words
    // can only come from the SmartType data.
    data.GetSmartTypeCharacters().push_back(MQCharacter("MCALLISTER"));
    data.GetSmartTypeLocations().push_back(MQNameObject("Tarrow Bay"));
    const std::set<std::string> words = document.GetIgnoredWords();
    // The set compares case exactly, so each spelling has to be in it separately. The character is
    // found as stored and as "Mcallister", the location as stored, all in capitals and all in
    // small letters.
    for (const char* word : {"Quillish", "MCALLISTER", "Mcallister", "Tarrow Bay", "TARROW BAY", "tarrow bay",
                             "BULLSHIT", "Bullshit", "bullshit"})
        EXPECT_EQ(words.count(word), 1u) << word;
    // The limits of those cases: a location gets no form with just its first letter in capitals,
    // and a character's name gets none all in small letters, so such spellings are still reported
    // as mistakes.
    EXPECT_EQ(words.count("Tarrow bay"), 0u);
    EXPECT_EQ(words.count("mcallister"), 0u);
}

} // namespace
