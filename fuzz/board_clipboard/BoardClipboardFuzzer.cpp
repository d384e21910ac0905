// Feeds arbitrary bytes as another program's list items ('ListItems') to a
// beat board's paste. A refused paste raises MQException before anything
// changes: the board, the script's items and the undo history must be as
// they were. A paste taken is one undo step that makes one new selected
// item for each beat or structure point row; undoing it leaves the board
// as it was, and the items read write bytes that read back the same.
#include "fuzz/FuzzTextEngine.h"

#include "Common/Boards/MQBoardItemKinds.h"
#include "Common/Boards/MQItem.h"
#include "Common/Boards/tests/BoardPasteSupport.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQListItems.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/tests/MQMemoryClipboard.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void Start()
{
    static const bool started = [] {
        StartFuzzTextEngine();
        MQInstallBoardItemKinds();
        MQClipboardImp::SetInstance(std::make_unique<MQMemoryClipboard>());
        static PastingBoardFactory factory;
        MQDisplayBoardFactory::SetInstance(&factory);
        return true;
    }();
    (void)started;
}

std::string Written(const MQListItems& items)
{
    MQMemObject block(0, 256);
    {
        MQOStream out(block);
        items.Write(out);
    }
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Start();
    MQUndoMgr undo;
    MQScript script(&undo);
    const std::shared_ptr<MQDisplayBoard> board = script.GetBoard(MQDisplayBoard::kBeatBoard, 0);
    std::int32_t status = 0;
    const auto beat = script.CreateListItem(MQListItem::kBeat, status);
    script.AddListItem(board->GetSubscriberId(), beat);
    board->GetDisplayItem(*beat);
    board->SelectItem(beat);

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    MQClipboard::Clear(0);
    MQClipboard::PutObject(MQClipboard::ListItemsDataType(), RawBytes(bytes), 0);
    MQListItems items;
    try {
        if (!MQClipboard::GetObject(MQClipboard::ListItemsDataType(), items, 0))
            return 0;
    } catch (const MQException&) {
    }
    try {
        board->Paste();
    } catch (const MQException&) {
        if (board->GetItemCount() != 1 || board->GetSelectedCount() != 1 || undo.GetUndoCount() != 0 ||
            script.GetListMgr().GetItemList(MQListItem::kBeat)->size() != 1)
            std::abort();
        return 0;
    }
    std::size_t placed = 0;
    for (const MQListItems::Item& item : items.GetItems())
        if ((item.type == MQListItem::kBeat || item.type == MQListItem::kStructurePoint) &&
            !item.placements.empty()) {
            for (const MQListItems::Placement& placement : item.placements)
                if (placement.boardKind == 0) {
                    ++placed;
                    break;
                }
        }
    if (board->GetSelectedCount() != placed || board->GetItemCount() != static_cast<int>(1 + placed))
        std::abort();
    if (placed > 0) {
        if (undo.GetUndoCount() != 1)
            std::abort();
        undo.Undo();
        if (board->GetItemCount() != 1 || !board->HasItem(beat->GetUUID()))
            std::abort();
    }
    // What was read writes bytes that read the same again.
    MQMemObject block(0, 256);
    {
        MQOStream out(block);
        items.Write(out);
    }
    block.SetPosition(0);
    MQListItems again;
    MQIStream in(block);
    again.Read(in);
    if (Written(again) != Written(items) || again.GetPlainText() != items.GetPlainText())
        std::abort();
    return 0;
}
