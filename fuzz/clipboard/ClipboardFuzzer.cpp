// Feeds arbitrary bytes as another program's clipboard data to the pane
// paste's readers: the first byte picks list items ('List') or the engine
// scrap ('PAG1'), the rest is the data. A reader may raise MQException
// ("Corrupted file"), and then the text pasted into must be unchanged; list
// items that were read write bytes that read back to the same text.
#include "fuzz/FuzzTextEngine.h"

#include "Common/ScriptDocuments/MQListItems.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMemObject.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

MQMemoryClipboard& Board()
{
    static MQMemoryClipboard* board = [] {
        auto owned = std::make_unique<MQMemoryClipboard>();
        MQMemoryClipboard* raw = owned.get();
        MQClipboardImp::SetInstance(std::move(owned));
        return raw;
    }();
    return *board;
}

std::string TextOf(const MQTelaText& text)
{
    return text.GetText(MQDocumentRangeSpec(), false, false).str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    StartFuzzTextEngine();
    MQMemoryClipboard& board = Board();
    board.Clear(0);
    const bool scrap = (data[0] & 1) != 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    board.mBoards[0][scrap ? "PAG1" : "List"] = bytes;

    MQTelaText text(nullptr, nullptr);
    text.InsertTextAt(MQString("Before and after."), MQRangeSpec(0), false, 0);
    text.SetSelection(MQRangeSpec(7, 10), 0);
    const std::string before = TextOf(text);
    try {
        if (scrap) {
            const std::unique_ptr<MQMemObject> block = MQClipboard::GetData(MQClipboard::EngineScrapDataType(), 0);
            text.ScrapMemoryPaste(*block, MQSelectionRangeSpec());
            return 0;
        }
        MQListItems items;
        if (!MQClipboard::GetObject(MQClipboard::ListItemsDataType(), items, 0))
            return 0;
        MQClipboard::PutObject(MQClipboard::ListItemsDataType(), items, 0);
        MQListItems again;
        if (!MQClipboard::GetObject(MQClipboard::ListItemsDataType(), again, 0)
            || again.GetPlainText() != items.GetPlainText())
            std::abort();
        text.ReplaceText(MQString(items.GetPlainText()), MQSelectionRangeSpec());
    } catch (const MQException&) {
        if (TextOf(text) != before)
            std::abort();
    }
    return 0;
}
