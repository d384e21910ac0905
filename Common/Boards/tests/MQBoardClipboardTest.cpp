// The board clipboard over a real script: copy writes the selected items
// with every tag, paste makes new items centred in the beat board's view
// and cascading, cut is one undo step, and data from elsewhere that is
// cut short, oversized or of another type changes nothing or is passed
// over. The board commands of the edit menu.
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Boards/tests/BoardUndoTestSupport.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/tests/MQTestUIObject.h"
#include "Common/ScriptDocuments/MQListItems.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>

namespace {

// The helpers build clipboard bytes by hand: big-endian 32-bit numbers, records of tag, length and
// payload, and whole rows closed by an end record. The fixture puts such bytes, or a board's own
// copy, on the in-memory clipboard and has the board paste them. Results are read from the board,
// the script's lists and the undo history, so a paste that fails must leave all three as they
// were. Rectangles are expected in exact numbers, which rest on the fixture's visible area of
// (1000, 2000, 800, 600).
std::string Big32(std::int64_t value)
{
    // Only the low 32 bits are kept, so 2^31 becomes the bytes 80 00 00 00, which a reader of
    // signed numbers takes for a negative count.
    const auto v = static_cast<std::uint32_t>(value);
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Record(std::int32_t tag, const std::string& payload)
{
    // The length covers the payload without the 8 bytes of header: Record(9, "xyz") says 3 and
    // takes up 11 bytes.
    return Big32(tag) + Big32(static_cast<std::int32_t>(payload.size())) + payload;
}

// The text brings its own length inside the record's. For "Beat" the inner length is 4 and the
// record's is 8.
std::string Counted(const std::string& text) { return Big32(static_cast<std::int32_t>(text.size())) + text; }

// One placement record of so many places, each at the edges.
std::string Places(std::int32_t kind, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // The payload is 24 bytes: the number of places, the kind of board, and four edges rather than
    // an origin and a size.
    return Record(MQListItems::kPlacementsTag, Big32(1) + Big32(kind) + Big32(left) + Big32(top) + Big32(right) +
                                                   Big32(bottom));
}

std::string BeatRow(const std::string& title, std::int32_t type = MQListItem::kBeat)
{
    // With the title "Beat" a row is 12 bytes of type, 16 of title, 32 of places and 8 of end, 68
    // in all. The damaged cases below cut it at offsets that depend on this layout.
    return Record(MQListItems::kTypeTag, Big32(type)) + Record(MQListItems::kStringAttribute, Counted(title)) +
           Places(0, 0, 0, 240, 100) + Record(MQListItems::kEndOfItem, "");
}

} // namespace

class BoardClipboardTest : public BoardUndoTest {
protected:
    void PutRaw(const std::string& body)
    {
        // The bytes go in under the list item type, so the board reads them just like a copy of
        // its own.
        MQClipboard::Clear(0);
        MQClipboard::PutObject(MQClipboard::ListItemsDataType(), RawBytes(body), 0);
    }
    // What the clipboard holds, read back.
    MQListItems Held()
    {
        MQListItems items;
        EXPECT_TRUE(MQClipboard::GetObject(MQClipboard::ListItemsDataType(), items, 0));
        return items;
    }
    std::shared_ptr<MQListItem> Beat(const MQRect& rect, const std::string& title, double goal,
                                     const MQColor& color, const std::string& content)
    {
        const auto beat = Place(rect, title);
        beat->SetPageGoal(goal);
        beat->GetAttribute(ColorKey())->SetColor(color);
        // The content is edited in place in the text that the new beat already owns.
        beat->GetAttribute(ContentKey())->GetValue()->InsertTextAt(MQString(content), MQRangeSpec(0), false, 0);
        return beat;
    }
    static std::string ContentOf(const std::shared_ptr<MQListItem>& item)
    {
        return item->GetAttribute(ContentKey())->GetValue()->GetText(MQDocumentRangeSpec(), false, false).str();
    }
};

TEST_F(BoardClipboardTest, AnEmptyCopyPastesNothingAndDeselects)
{
    const auto beat = Place(MQRect(10, 10, 240, 100));
    // Nothing is selected, yet the copy still puts a list on the clipboard, one with no items.
    board->Copy();
    EXPECT_EQ(Held().GetItemCount(), 0);
    board->SelectItem(beat);
    board->Paste();
    // Pasting the empty list clears the selection all the same, but adds no undo step.
    EXPECT_EQ(board->GetSelectedCount(), 0U);
    EXPECT_EQ(board->GetItemCount(), 1);
    EXPECT_EQ(undo.GetUndoCount(), 0U);
}

TEST_F(BoardClipboardTest, CopyThenPasteMakesNewSelectedItemsCentredAndCascading)
{
    const auto a = Beat(MQRect(10, 10, 240, 100), "Alpha", 3.25, MQColor(65535, 0, 0), "The first body.");
    const auto b = Beat(MQRect(300, 10, 300, 120), "Beta", 7.5, MQColor(0, 0, 65535), "Second.");
    board->SelectItem(a);
    board->SelectItem(b);
    // The copy remembers the items, not the board's places: the paste below lands in the view, far
    // from the originals at the top left.
    board->Copy();
    board->Paste();

    ASSERT_EQ(undo.GetUndoCount(), 1U);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "New Beat");
    EXPECT_EQ(board->GetItemCount(), 4);
    const auto selected = Selected();
    ASSERT_EQ(selected.size(), 2U);
    // Copied front first: b, then a; the selection puts the last first.
    const auto pastedB = selected[1];
    const auto pastedA = selected[0];
    EXPECT_NE(pastedB->GetUUID(), b->GetUUID());
    EXPECT_NE(pastedA->GetUUID(), a->GetUUID());
    EXPECT_FALSE(Item(a)->IsSelected());
    struct Expect {
        std::shared_ptr<MQListItem> pasted, original;
        const char* rect;
    };
    // The visible area is (1000, 2000, 800, 600): its middle less half the
    // first item, then 32 further per placement.
    for (const Expect& e : {Expect{pastedB, b, "(1250,2240,300,120)"}, Expect{pastedA, a, "(1282,2272,240,100)"}}) {
        // The middle of the view is (1400, 2300). Less half of 300 by 120 that gives (1250, 2240)
        // for the first item; the second is 32 further each way and is not centred by its own
        // size.
        SCOPED_TRACE(Title(e.original));
        EXPECT_EQ(Title(e.pasted), Title(e.original));
        EXPECT_DOUBLE_EQ(e.pasted->GetSubordinatePosition(), e.original->GetSubordinatePosition());
        EXPECT_EQ(ColorText(e.pasted->GetAttribute(ColorKey())->GetValue()),
                  ColorText(e.original->GetAttribute(ColorKey())->GetValue()));
        EXPECT_EQ(ContentOf(e.pasted), ContentOf(e.original));
        EXPECT_EQ(RectText(RectOf(e.pasted)), e.rect);
        // Control -1 means that nothing is being edited: unlike a beat made by a double click, a
        // pasted one does not open its title.
        EXPECT_EQ(Item(e.pasted)->GetEditControlId(), -1);
    }
    // Pasting twice makes two sets; one undo takes the second away.
    board->Paste();
    EXPECT_EQ(board->GetItemCount(), 6);
    undo.Undo();
    EXPECT_EQ(board->GetItemCount(), 4);
    undo.Undo();
    EXPECT_EQ(board->GetItemCount(), 2);
    // The undone beats are gone from the script's list as well, not just from the board.
    EXPECT_EQ(script->GetListMgr().GetItemList(MQListItem::kBeat)->size(), 2U);
}

TEST_F(BoardClipboardTest, AnItemOnTwoBoardsIsPlacedOnBoth)
{
    const auto beat = Place(MQRect(10, 10, 240, 100), "Both");
    script->GetListMgr().AddListItem(map->GetSubscriberId(), beat);
    map->GetDisplayItem(*beat)->AssignRect(MQRect(500, 40, 12, 12));
    board->SelectItem(beat);
    board->Copy();
    board->Paste();

    const auto selected = Selected();
    ASSERT_EQ(selected.size(), 1U);
    const auto pasted = selected.front();
    EXPECT_TRUE(map->HasItem(pasted->GetUUID()));
    // Places follow the boards' uuid order; the first beat-board place sets
    // the centre, and every place before or after it moves on by 32.
    const bool beatBoardFirst = MQUUIDLess()(board->GetSubscriberId(), map->GetSubscriberId());
    // Which board comes first depends on ids not fixed here, so both outcomes are spelled out. The
    // beat board's place is centred at (1400 - 120, 2300 - 50) = (1280, 2250) when it comes first.
    // After the map's place it is one step on, at (1312, 2282), and the map's own place stays at
    // (0, 0) because no centre was set yet.
    if (beatBoardFirst) {
        EXPECT_EQ(RectText(RectOf(pasted)), "(1280,2250,240,100)");
        EXPECT_EQ(RectOf(pasted, *map).origin, MQPoint(1312, 2282));
    } else {
        EXPECT_EQ(RectOf(pasted, *map).origin, MQPoint(0, 0));
        EXPECT_EQ(RectText(RectOf(pasted)), "(1312,2282,240,100)");
    }
}

TEST_F(BoardClipboardTest, CopyWritesEveryTagOnceInOrderAndTagFourEmpty)
{
    board->SelectItem(Beat(MQRect(10, 10, 240, 100), "Alpha", 1, MQColor(1, 2, 3), "Body"));
    board->Copy();
    const MQListItems held = Held();
    ASSERT_EQ(held.GetItems().size(), 1U);
    MQListItems items;
    items.AddItem(held.GetItems().front());
    // The item read back is written once more into a plain block, so that its records can be
    // walked one at a time.
    MQMemObject block(0, 256);
    {
        MQOStream out(block);
        items.Write(out);
    }
    block.SetPosition(0);
    MQIStream in(block);
    std::int32_t count = 0;
    in >> count;
    EXPECT_EQ(count, 1);
    std::vector<std::int32_t> tags;
    // A record needs 8 bytes of header, so the loop also ends on data that lacks its end record.
    for (std::int32_t tag = -1; tag != MQListItems::kEndOfItem && in.GetRecordRemaining() >= 8;) {
        std::int32_t length = -1;
        in >> tag >> length;
        tags.push_back(tag);
        if (tag == MQListItems::kEmptyTag) {
            EXPECT_EQ(length, 0);
        }
        if (tag == MQListItems::kUUIDTag) {
            std::string uuid;
            in.ReadString(uuid);
            EXPECT_TRUE(std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
                << uuid;
            // ReadString has already moved past this payload; seeking on by the length as well
            // would skip into the next record.
            continue;
        }
        in.Seek(in.GetPosition() + length);
    }
    EXPECT_EQ(tags, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(BoardClipboardTest, AnOtherProgramsTagBeforeTheEndPastesTheSame)
{
    // Tag 9 is none of the known ones and comes before the end record. The reader has to step over
    // its 3 bytes by the length to find the end.
    PutRaw(Big32(1) + Record(MQListItems::kTypeTag, Big32(0)) + Record(MQListItems::kStringAttribute, Counted("Gamma")) +
           Places(0, 0, 0, 240, 100) + Record(9, "xyz") + Record(MQListItems::kEndOfItem, ""));
    board->Paste();
    const auto selected = Selected();
    ASSERT_EQ(selected.size(), 1U);
    EXPECT_EQ(Title(selected.front()), "Gamma");
    EXPECT_EQ(RectText(RectOf(selected.front())), "(1280,2250,240,100)");
}

TEST_F(BoardClipboardTest, OnlyBeatsAndStructurePointsArePasted)
{
    // A scene's row is passed over, but its place still moves the cascade.
    PutRaw(Big32(3) + BeatRow("A scene", MQListItem::kScene) + BeatRow("Beat") +
           BeatRow("Point", MQListItem::kStructurePoint));
    board->Paste();
    const auto selected = Selected();
    ASSERT_EQ(selected.size(), 2U);
    EXPECT_EQ(Title(selected[1]), "Beat");
    EXPECT_EQ(selected[0]->GetItemType(), MQListItem::kStructurePoint);
    // The scene uses up the centred place (1280, 2250), so the beat starts one step on and the
    // structure point two.
    EXPECT_EQ(RectText(RectOf(selected[1])), "(1312,2282,240,100)");
    EXPECT_EQ(RectText(RectOf(selected[0])), "(1344,2314,240,100)");
    EXPECT_EQ(script->GetListMgr().GetItemList(MQListItem::kScene)->size(), 0U);
}

TEST_F(BoardClipboardTest, DamagedDataChangesNothing)
{
    const auto beat = Place(MQRect(10, 10, 240, 100));
    board->SelectItem(beat);
    // One sound row of 68 bytes is the material for the cut ones.
    const std::string row = BeatRow("Beat");
    struct Case {
        const char* name;
        std::string body;
    };
    // The cuts follow the row's layout: 12 bytes end right after the type record, 20 right after
    // the header of the title, and 30 lie two bytes into the header of the places. Other cases
    // keep whole records but announce more than follows, as 5000 bytes where 2 are left, or a
    // title of 90 in a record of 6.
    const std::vector<Case> cases{
        {"no count", ""},
        {"a count and nothing", Big32(1)},
        {"a row cut inside a record header", Big32(1) + row.substr(0, 12) + std::string(2, '\0')},
        {"a row without its end", Big32(1) + row.substr(0, row.size() - 8)},
        {"a second row cut short", Big32(2) + row + row.substr(0, 20)},
        {"a record longer than the data", Big32(1) + Big32(2) + Big32(5000) + "ab"},
        {"a count of 2^31 - 1", Big32(INT32_MAX) + row},
        {"a count of 2^31", Big32(std::int64_t{1} << 31) + row},
        {"places beyond the record", Big32(1) + Record(MQListItems::kTypeTag, Big32(0)) +
                                         Record(MQListItems::kPlacementsTag, Big32(INT32_MAX) + Big32(0)) +
                                         Record(MQListItems::kEndOfItem, "")},
        {"a type record too short", Big32(1) + Record(MQListItems::kTypeTag, std::string(2, '\0')) + Record(8, "")},
        {"a title longer than its record", Big32(1) + Record(MQListItems::kTypeTag, Big32(0)) +
                                               Record(MQListItems::kStringAttribute, Big32(90) + "ab") +
                                               Record(8, "")},
        // Good rows first: nothing of them is pasted either.
        {"damage after good rows", Big32(3) + row + row + row.substr(0, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutRaw(c.body);
        try {
            // Every case has to throw; coming back from the paste counts as a failure.
            board->Paste();
            ADD_FAILURE() << "pasted";
        } catch (const MQException& e) {
            EXPECT_EQ(e.GetMessage(), "Corrupted file");
        }
        EXPECT_EQ(board->GetItemCount(), 1);
        // The selection survives, so the data must be read to its end before the board deselects
        // or adds anything.
        EXPECT_EQ(board->GetSelection(), (std::deque<MQUUID>{beat->GetUUID()}));
        EXPECT_EQ(undo.GetUndoCount(), 0U);
        EXPECT_EQ(script->GetListMgr().GetItemList(MQListItem::kBeat)->size(), 1U);
    }
}

TEST_F(BoardClipboardTest, StoredRectanglesAreClamped)
{
    struct Case {
        std::int32_t left, top, right, bottom;
        int width, height;
    };
    // The first width, INT32_MAX less INT32_MIN, does not fit 32 bits and has to be worked out
    // wider before it is held to the largest side. Edges in the wrong order, 500 down to -500,
    // give a height of 0. The last case is within range and stays 240 by 100.
    for (const Case& c : {Case{INT32_MIN, 0, INT32_MAX, 100, MQListItems::kMaxItemSide, 100},
                          Case{0, 500, 240, -500, 240, 0}, Case{10, 10, 250, 110, 240, 100}}) {
        PutRaw(Big32(1) + Record(MQListItems::kTypeTag, Big32(0)) + Places(0, c.left, c.top, c.right, c.bottom) +
               Record(8, ""));
        const MQListItems items = Held();
        ASSERT_EQ(items.GetItems().size(), 1U);
        ASSERT_EQ(items.GetItems()[0].placements.size(), 1U);
        const MQRect r = items.GetItems()[0].placements[0].rect;
        EXPECT_EQ(r.size.width, c.width);
        EXPECT_EQ(r.size.height, c.height);
        // Placed anew in the middle of the view, whatever the edges said.
        board->Paste();
        const auto selected = Selected();
        ASSERT_EQ(selected.size(), 1U);
        const MQRect placed = RectOf(selected.front());
        EXPECT_GE(placed.origin.x, 0);
        EXPECT_LE(placed.size.width, 1000);
    }
}

TEST_F(BoardClipboardTest, AttributesAnItemLacksAreSkipped)
{
    // A scene's list item has a colour and nothing else: copied, it writes
    // neither title nor content.
    std::int32_t status = 0;
    const auto scene = script->CreateListItem(MQListItem::kScene, status);
    script->GetListMgr().AddListItem(board->GetSubscriberId(), scene);
    board->GetDisplayItem(*scene);
    scene->GetAttribute(ColorKey())->SetColor(MQColor(9, 8, 7));
    board->SelectItem(scene);
    board->Copy();
    const MQListItems held = Held();
    ASSERT_EQ(held.GetItems().size(), 1U);
    const MQListItems::Item& item = held.GetItems()[0];
    EXPECT_EQ(item.type, MQListItem::kScene);
    // What the scene lacks stays unset in the copy, rather than becoming an empty title or an
    // empty text.
    EXPECT_FALSE(item.title);
    EXPECT_EQ(item.content, nullptr);
    ASSERT_TRUE(item.color);
    EXPECT_EQ(ColorText(*item.color), "9/8/7");
    EXPECT_EQ(held.GetPlainText(), "");
}

TEST_F(BoardClipboardTest, CutIsOneUndoStep)
{
    const auto a = Place(MQRect(10, 10, 240, 100), "A");
    const auto b = Place(MQRect(300, 10, 240, 100), "B");
    const auto kept = Place(MQRect(600, 10, 240, 100), "Kept");
    board->SelectItem(a);
    board->SelectItem(b);
    board->Cut();
    ASSERT_EQ(undo.GetUndoCount(), 1U);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Cut Beat");
    EXPECT_EQ(board->GetItemCount(), 1);
    EXPECT_EQ(board->GetSelectedCount(), 0U);
    // The clipboard holds both items although the board has lost them, so the cut must copy before
    // it deletes.
    EXPECT_EQ(Held().GetItemCount(), 2);

    undo.Undo();
    EXPECT_EQ(board->GetItemCount(), 3);
    EXPECT_EQ(RectText(RectOf(a)), "(10,10,240,100)");
    EXPECT_EQ(Title(b), "B");
    // Undo brings back the selection along with the items.
    EXPECT_EQ(board->GetSelectedCount(), 2U);
    EXPECT_TRUE(board->HasItem(kept->GetUUID()));
    // The cut items can be pasted back as new ones.
    board->Paste();
    // Undoing the cut leaves the clipboard alone: three items are back on the board, and the paste
    // adds the two still held.
    EXPECT_EQ(board->GetItemCount(), 5);
}

TEST_F(BoardClipboardTest, TheEditCommands)
{
    const auto beat = Place(MQRect(10, 10, 240, 100));
    const auto update = [&](int number) {
        auto ui = std::make_shared<MQTestUIObject>(number);
        // A known number is answered with true even while its command is disabled; whether it can
        // run is read from the UI object.
        EXPECT_TRUE(board->UpdateCommand(MQCommandUIObject(ui))) << number;
        return ui->enabled;
    };
    // Cut, Copy and Clear want a selection; Paste wants list items held.
    for (const int number : {12, 13, 14, 15})
        EXPECT_FALSE(update(number)) << number;
    board->SelectItem(beat);
    for (const int number : {12, 13, 15})
        EXPECT_TRUE(update(number)) << number;
    EXPECT_TRUE(board->DoCommand(13));
    // Paste becomes available through the copy just made, which filled the clipboard.
    EXPECT_TRUE(update(14));
    EXPECT_TRUE(board->DoCommand(14));
    EXPECT_EQ(board->GetItemCount(), 2);
    // Clear is the delete key's, which the kinds handle.
    EXPECT_TRUE(board->DoCommand(15));
    // This board only notes the key it is sent, so Clear passes on a delete key and removes
    // nothing here.
    EXPECT_EQ(board->keys, (std::vector<std::uint32_t>{MQKey::kDelete}));
    EXPECT_TRUE(board->DoCommand(12));
    // The paste left only the new item selected, so the cut takes that one and the original stays.
    EXPECT_EQ(board->GetItemCount(), 1);
    // An unknown number is left to the caller, the UI object untouched.
    auto unknown = std::make_shared<MQTestUIObject>(4711);
    EXPECT_FALSE(board->UpdateCommand(MQCommandUIObject(unknown)));
    EXPECT_EQ(unknown->changes, 0);
    EXPECT_FALSE(board->DoCommand(4711));
}
