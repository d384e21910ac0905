// Editing a script in its window as a writer does, with the Edit menu's
// Undo and Redo after each change: a script just opened has nothing to
// undo, a dual dialogue made and taken apart is one step in the chain, and
// the pages after every edit are those of a script laid out afresh.
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQTimeHandler.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeTextBlock.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ScriptEditingTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        mEngine.Start();
        MCClipboard::Install();
        MQTestDialogFactory::Install();
        MCMarrowquillDocumentFactory::Install();
        MQSPDocument blank;
        blank.SetTemplateOut(true);
        templateBytes = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
    }
    void TearDown() override
    {
        for (const auto& document : mDocuments)
            document->close();
        mDocuments.clear();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        MQClipboardImp::DeleteInstance();
        mEngine.Stop();
        DesktopUser::TearDown();
    }

    // The document read from the bytes, its window shown and active, the
    // script view focused.
    struct Window {
        std::shared_ptr<MCMarrowquillDocument> document;
        MCScriptTelaTextView* view = nullptr;
        MQSPText* text = nullptr;
    };
    Window Open(const std::string& bytes, const char* type)
    {
        auto document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        EXPECT_TRUE(document->readFromData(QByteArray::fromStdString(bytes), type, &error)) << error.toStdString();
        document->makeWindowControllers();
        mDocuments.push_back(document);
        auto& controller = *dynamic_cast<MCScriptWindowController*>(document->windowControllers().front());
        MCScriptWindow* window = controller.GetScriptWindow();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        MCScriptTelaTextView* view =
            dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0))->GetScriptTextView();
        view->setFocus();
        MQSPText& text = dynamic_cast<MCSPDocument*>(document->mcDocument())->GetSPDocument()->GetScript().GetText();
        return {document, view, &text};
    }
    static bool Enabled(MQCommandID id)
    {
        shelltest::Drain();
        MCCommandValidator::Instance().ValidateNow();
        return MCMainMenu::Instance().Action(id)->isEnabled();
    }
    static void Choose(MQCommandID id)
    {
        ASSERT_TRUE(Enabled(id));
        MCMainMenu::Instance().Action(id)->trigger();
        shelltest::Drain();
    }
    static std::string Content(const MQSPText& text) { return text.GetText(MQDocumentRangeSpec(), false, false).str(); }
    static std::vector<std::int32_t> Blocks(const MQSPText& text)
    {
        std::vector<std::int32_t> at;
        for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
            if (text.GetEmbeddedRefAt(i).GetKind() == kMQEmbedDualDialogue)
                at.push_back(i++);
        return at;
    }
    // A heading, an action and two speeches, typed.
    static void TypeTwoSpeeches(QWidget& view)
    {
        QTest::keyClicks(&view, "INT. HOUSE - DAY");
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClicks(&view, "They talk.");
        for (const char* speech : {"JOHN|Now!", "MARY|Later."}) {
            const std::string s(speech);
            QTest::keyClick(&view, Qt::Key_Return);
            QTest::keyClick(&view, Qt::Key_Tab);
            QTest::keyClicks(&view, QString::fromStdString(s.substr(0, s.find('|'))));
            QTest::keyClick(&view, Qt::Key_Return);
            QTest::keyClicks(&view, QString::fromStdString(s.substr(s.find('|') + 1)));
        }
    }

    std::string templateBytes;

private:
    MCTelaDependancyMgr mEngine;
    std::vector<std::shared_ptr<MCMarrowquillDocument>> mDocuments;
};

// Reading a file built the document through edits that stayed on the undo
// stack: Undo was on in a script just opened, and chosen it changed the
// title page's alignments and marked the script edited.
TEST_F(ScriptEditingTest, AScriptJustOpenedHasNothingToUndo)
{
    Window typed = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*typed.view);
    const std::optional<QByteArray> saved = typed.document->writeNativeType();
    ASSERT_TRUE(saved.has_value());
    struct Case {
        const char* name;
        std::string bytes;
        const char* type;
    };
    const Case cases[] = {
        {"a new script from the template", templateBytes, MQDocumentTypes::kMQXT},
        {"a saved script", saved->toStdString(), MQDocumentTypes::kMQX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window opened = Open(c.bytes, c.type);
        EXPECT_FALSE(opened.document->isDocumentEdited());
        EXPECT_FALSE(opened.text->GetUndoMgr()->CanUndo());
        EXPECT_FALSE(Enabled(MQCommandIDs::kUndo));
    }
}

// Making a dual dialogue set the block's space before in an undo step of
// its own, filed before the toggle's (and again in the middle of each undo
// that made the block anew). Undoing past the toggle undid that step with
// formats naming a block that was gone: the engine failed on its stale
// record, the failure left the Edit menu and ended the program.
TEST_F(ScriptEditingTest, UndoAndRedoWalkTheChainThroughADualDialogue)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*w.view);
    const std::string speeches = Content(*w.text);
    const std::int32_t cue = static_cast<std::int32_t>(speeches.find("JOHN")) + 1;
    // A letter at the action's start: a step of its own before the block's.
    w.text->SetSelection(MQRangeSpec(static_cast<std::int32_t>(speeches.find("They"))), 0);
    QTest::keyClick(w.view, Qt::Key_X);
    std::string typed = speeches;
    typed.insert(speeches.find("They"), "x");
    ASSERT_EQ(Content(*w.text), typed);
    const auto toggle = [&](std::int32_t at) {
        w.text->SetSelection(MQRangeSpec(at), 0);
        // As a double-click on a block runs it.
        EXPECT_TRUE(MQToggleDualDialogueCommand(w.text).Execute());
        shelltest::Drain();
    };
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<std::int32_t> blocks;
        const std::string* content; // null where a block stands
    };
    const Step steps[] = {
        {"make the dual dialogue", [&] { toggle(cue); }, {cue}, nullptr},
        {"undo it", [&] { Choose(MQCommandIDs::kUndo); }, {}, &typed},
        {"redo it", [&] { Choose(MQCommandIDs::kRedo); }, {cue}, nullptr},
        {"take it apart", [&] { toggle(cue); }, {}, &typed},
        {"undo taking it apart", [&] { Choose(MQCommandIDs::kUndo); }, {cue}, nullptr},
        {"undo making it", [&] { Choose(MQCommandIDs::kUndo); }, {}, &typed},
        {"undo the letter", [&] { Choose(MQCommandIDs::kUndo); }, {}, &speeches},
        {"redo the letter", [&] { Choose(MQCommandIDs::kRedo); }, {}, &typed},
        {"redo making it", [&] { Choose(MQCommandIDs::kRedo); }, {cue}, nullptr},
        {"redo taking it apart", [&] { Choose(MQCommandIDs::kRedo); }, {}, &typed},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        EXPECT_EQ(Blocks(*w.text), s.blocks);
        if (s.content) {
            EXPECT_EQ(Content(*w.text), *s.content);
        }
    }
    EXPECT_FALSE(Enabled(MQCommandIDs::kRedo));
}

// ---- Pagination after edits, against a fresh script's

// A small generator of its own: the same seed gives the same numbers
// everywhere.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : mState(seed) {}
    int Below(int n)
    {
        mState = mState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((mState >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t mState;
};

using Paragraphs = std::vector<std::pair<std::string, std::string>>;

// Scenes of a heading, one to three actions and one to four speeches of
// varied lengths, a parenthetical now and then, a transition after some.
Paragraphs GeneratedScript(Dice& dice, int scenes)
{
    const char* const words[] = {"the", "rain", "runs", "down", "window", "Mara", "counts", "doors", "while",
                                 "corridor", "light", "waits.", "Nobody", "answers.", "cold", "house"};
    const auto sentence = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += (i ? " " : "") + std::string(words[dice.Below(16)]);
        return s + ".";
    };
    Paragraphs paragraphs;
    for (int scene = 0; scene < scenes; ++scene) {
        paragraphs.push_back({"Scene Heading", "INT. HOUSE " + std::to_string(scene) + " - DAY"});
        for (int k = dice.Below(3); k >= 0; --k)
            paragraphs.push_back({"Action", sentence(4 + dice.Below(40))});
        for (int k = dice.Below(4); k >= 0; --k) {
            paragraphs.push_back({"Character", k % 2 ? "MARA" : "JOHN"});
            if (dice.Below(4) == 0)
                paragraphs.push_back({"Parenthetical", "(quietly)"});
            paragraphs.push_back({"Dialogue", sentence(3 + dice.Below(70))});
        }
        if (dice.Below(3) == 0)
            paragraphs.push_back({"Transition", "CUT TO:"});
    }
    return paragraphs;
}

Paragraphs ParagraphsOf(MQSPText& text)
{
    Paragraphs out;
    for (std::int32_t p = 0; p >= 0; p = text.NextParagraphStart(p)) {
        const MQRange range = text.ParagraphRangeAt(p);
        std::string content;
        for (std::int32_t k = range.start; k < range.end; ++k) {
            if (text.CharAt(k) != '\r')
                content.push_back(static_cast<char>(text.CharAt(k)));
        }
        const MQElement* element = text.FindElementAt(MQRangeSpec(p));
        out.emplace_back(element != nullptr ? element->GetName() : "Action", content);
    }
    return out;
}

// The text's pagination as laid out now (nothing is laid out for it).
struct Pagination {
    // A page a line: its first and last line's offsets, and "MORE" when a
    // speech goes on over its foot (the next page opens with "(CONT'D)").
    std::string pages;
    // A line a line: "offset p<page> top-bottom".
    std::string lines;
    // The lines that start above the bottom of the line before them on
    // their page, drawn over it.
    std::string overlaps;
};

Pagination PaginationOf(MQSPText& text)
{
    struct Line {
        std::int32_t start;
        std::uint32_t page;
        TeRect bounds;
    };
    std::vector<Line> lines;
    const TeDocRecord& r = TeRecordOf(text.GetEngineRef());
    for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
        const auto* records = TeBlockPtr<TeLineRecord>(block.lines);
        for (std::int32_t i = 0; i < TeBlockCount(block.lines) && records[i].flags != kTeLineTerminator; ++i) {
            if ((records[i].flags & kTeLineFirst) != 0)
                lines.push_back({block.start + records[i].offset, records[i].area_index, records[i].bounds});
        }
    }
    const auto speech = [&](std::int32_t offset) {
        const std::int32_t type = text.GetElementTypeAt(MQRangeSpec(offset));
        return type == MQElement::kDialogueType || type == MQElement::kParentheticalType;
    };
    Pagination out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        out.lines += std::to_string(line.start) + " p" + std::to_string(line.page) + " "
                     + std::to_string(line.bounds.top) + "-" + std::to_string(line.bounds.bottom) + "\n";
        if (i > 0 && lines[i - 1].page == line.page && line.bounds.top < lines[i - 1].bounds.bottom)
            out.overlaps += std::to_string(line.start) + " ";
        if (i == 0 || lines[i - 1].page != line.page)
            out.pages += "page " + std::to_string(line.page) + ": " + std::to_string(line.start);
        if (i + 1 == lines.size() || lines[i + 1].page != line.page) {
            out.pages += " to " + std::to_string(line.start);
            if (i + 1 < lines.size() && speech(lines[i + 1].start) && speech(lines[i + 1].start - 1))
                out.pages += " MORE";
            out.pages += "\n";
        }
    }
    return out;
}

// The text's pagination and that of the same paragraphs laid out whole in
// a new script.
void ExpectPaginatedAsAFreshScript(MQSPText& text)
{
    const Pagination edited = PaginationOf(text);
    MQSPDocument document;
    document.SetTemplateOut(true);
    FillScript(document.GetScript(), ParagraphsOf(text));
    MQSPText& fresh = document.GetScript().GetText();
    EXPECT_EQ(text.CountPages(false), fresh.CountPages(true));
    const Pagination expected = PaginationOf(fresh);
    EXPECT_EQ(edited.pages, expected.pages);
    // The first line that differs: the lines after it follow.
    std::size_t at = 0;
    while (at < edited.lines.size() && at < expected.lines.size() && edited.lines[at] == expected.lines[at])
        ++at;
    const auto lineAt = [at](const std::string& lines) {
        const std::size_t start = lines.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
        return lines.substr(from, lines.find('\n', from) - from);
    };
    EXPECT_EQ(lineAt(edited.lines), lineAt(expected.lines));
    EXPECT_EQ(edited.overlaps, "");
    EXPECT_EQ(expected.overlaps, "");
}

class ScriptPaginationTest : public ScriptEditingTest {
protected:
    // An edit as the writer makes it in the window: the caret put at "at"
    // (or the range from "at" to "to" selected) and the keys pressed.
    struct Edit {
        enum Kind { kType, kReturns, kReturnTab, kDelete, kBackspace, kUndo, kRedo };
        Kind kind;
        std::int32_t at = 0;
        std::int32_t to = 0; // the range's end; the Returns' count
    };
    void Apply(Window& w, const Edit& e)
    {
        MQSPText& text = *w.text;
        const std::int32_t at = std::min(e.at, text.GetTextLength());
        if (e.kind == Edit::kDelete)
            text.SetSelection(MQRangeSpec(at, std::min(e.to, text.GetTextLength())), 0);
        else if (e.kind != Edit::kUndo && e.kind != Edit::kRedo)
            text.SetSelection(MQRangeSpec(at), 0);
        switch (e.kind) {
        case Edit::kType: QTest::keyClicks(w.view, "abc de"); break;
        case Edit::kReturns:
            for (int i = 0; i < e.to; ++i)
                QTest::keyClick(w.view, Qt::Key_Return);
            break;
        case Edit::kReturnTab:
            QTest::keyClick(w.view, Qt::Key_Return);
            QTest::keyClick(w.view, Qt::Key_Tab);
            break;
        case Edit::kDelete: QTest::keyClick(w.view, Qt::Key_Delete); break;
        case Edit::kBackspace: QTest::keyClick(w.view, Qt::Key_Backspace); break;
        case Edit::kUndo:
            if (Enabled(MQCommandIDs::kUndo))
                Choose(MQCommandIDs::kUndo);
            break;
        case Edit::kRedo:
            if (Enabled(MQCommandIDs::kRedo))
                Choose(MQCommandIDs::kRedo);
            break;
        }
        // The pause after the keys: the timed passes and the pagination
        // of the rest of the script on idle.
        shelltest::Drain();
        MQTimeHandler::ProcessTimeHandlers();
        MQIdleHandler::ProcessIdleHandlers();
        shelltest::Drain();
    }
    // The generated script of thirty scenes, about twenty pages, in its
    // window in page view.
    Window OpenGeneratedScript(Dice& dice)
    {
        MQSPDocument made;
        made.SetTemplateOut(true);
        FillScript(made.GetScript(), GeneratedScript(dice, 30));
        Window w = Open(MQXMLDocumentFactory::Get().CreateForDocument(made)->WriteToMemory(), MQDocumentTypes::kMQX);
        EXPECT_TRUE(w.text->IsPageView());
        return w;
    }

    static constexpr int kSteps = 40;
};

// A page-break rule deciding on the last page of a block of the engine's
// text looks at the first lines of the next block, which it lays out
// first; then it moves the break back, and the last page's lines go down.
// The next block's lines stayed where they had followed the old ones: the
// first of them was drawn over the last line of the block before, and the
// pages below were not a fresh layout's. The whole layout of a script made
// that way (the Returns), the layout after keys that moved the break of a
// block's last page, and after a selection from the middle of a page to
// the middle of the next deleted.
TEST_F(ScriptPaginationTest, ABlockLaidOutBeforeTheBreakAboveItMovedFollowsTheMovedLines)
{
    using E = Edit;
    struct Case {
        const char* name;
        std::uint64_t seed;
        std::vector<Edit> edits;
        std::int32_t deletedFromPage = -1; // from its middle to the next page's
    };
    const Case cases[] = {
        {"Returns typed before a heading the rules move to the next page", 0x5eed, {{E::kReturns, 6826, 38}}},
        {"a selection deleted after edits that moved a block's last break", 0x5eed,
         {{E::kBackspace, 11641}, {E::kUndo}, {E::kReturnTab, 1766}, {E::kReturns, 2541, 3}, {E::kDelete, 1969, 2269}}},
        {"the middle of page 2 to the middle of page 3 deleted", 0x5eed, {}, 1},
        {"the middle of page 4 to the middle of page 5 deleted", 0x1234, {}, 3},
        {"the middle of page 15 to the middle of page 16 deleted", 0x1234, {}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dice dice(c.seed);
        Window w = OpenGeneratedScript(dice);
        std::vector<Edit> edits = c.edits;
        if (c.deletedFromPage >= 0) {
            w.text->CountPages(true);
            const MQRange page = w.text->ResolveRange(MQPageRangeSpec(c.deletedFromPage));
            const MQRange next = w.text->ResolveRange(MQPageRangeSpec(c.deletedFromPage + 1));
            edits.push_back({E::kDelete, (page.start + page.end) / 2, (next.start + next.end) / 2});
        }
        for (const Edit& e : edits)
            Apply(w, e);
        ExpectPaginatedAsAFreshScript(*w.text);
    }
}

// Random edits in the middle pages of a long script, each made as the
// writer makes it in the window and followed by the pause that paginates
// the rest: after each, the pages and lines are those of the same
// paragraphs laid out whole in a new script.
TEST_F(ScriptPaginationTest, RandomEditsPaginateAsAFreshScript)
{
    Dice dice(0x5eed);
    Window w = OpenGeneratedScript(dice);
    MQSPText& text = *w.text;
    for (int step = 0; step < kSteps; ++step) {
        const std::int32_t pages = text.CountPages(true);
        const std::int32_t page = 1 + dice.Below(std::max(pages - 2, 1));
        const MQRange range = text.ResolveRange(MQPageRangeSpec(page));
        const MQRange next = text.ResolveRange(MQPageRangeSpec(page + 1));
        const auto within = [&](const MQRange& r) { return r.start + dice.Below(std::max(r.end - r.start, 1)); };
        Edit e{Edit::kType, within(range)};
        // A deletion from within the page to within the next, or from a few
        // lines above the break to a few below.
        const Edit::Kind kinds[] = {Edit::kType,   Edit::kReturns,   Edit::kReturnTab, Edit::kDelete,
                                    Edit::kDelete, Edit::kBackspace, Edit::kUndo,      Edit::kRedo};
        const int pick = dice.Below(8);
        e.kind = kinds[pick];
        if (e.kind == Edit::kReturns)
            e.to = 1 + dice.Below(dice.Below(4) == 0 ? 70 : 4);
        if (pick == 3) {
            e.to = within(next);
        } else if (pick == 4) {
            e.at = std::max(range.start - 1 - dice.Below(300), 0);
            e.to = std::min(range.start + dice.Below(300), text.GetTextLength());
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": edit " + std::to_string(e.kind) + " at "
                     + std::to_string(e.at) + " to " + std::to_string(e.to));
        Apply(w, e);
        ASSERT_EQ(text.GetFirstDirtyBlockEnd(), -1) << "the pause paginated the whole script";
        ExpectPaginatedAsAFreshScript(text);
        if (HasFailure())
            break;
    }
}


} // namespace
