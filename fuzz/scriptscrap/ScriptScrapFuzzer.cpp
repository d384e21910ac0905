// Feeds arbitrary bytes as another program's script scrap to a script's
// paste: the first byte picks where in a short scene the paste goes (a
// caret or a selection in each kind of paragraph), the rest is the
// clipboard data. A refused scrap raises MQException before anything
// changes, so the text and its selection must be as they were; anything
// else escaping is a fault. What a paste leaves must copy, write and read
// back as a script scrap.
#include "fuzz/FuzzTextEngine.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPScrapText.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Framework/tests/MQTestDialogFactory.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/tests/MQTelaTestText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<std::pair<const char*, const char*>> kScene = {
    {"Scene Heading", "INT. KITCHEN - NIGHT"}, // 0
    {"Action", "Rain hits the glass."},       // 21
    {"Character", "MAE"},                     // 42
    {"Dialogue", "Not tonight."},             // 46
    {"Parenthetical", "(quietly)"},           // 59
    {"Dialogue", "Go home."},                 // 69
    {"Action", ""},                           // 78
};

// Carets and selections in every kind of paragraph, at their edges too.
const MQRange kTargets[] = {
    {0, 0},   {25, 25}, {41, 41}, {42, 42}, {44, 44}, {46, 46}, {50, 50}, {58, 58},
    {59, 59}, {62, 62}, {69, 69}, {78, 78}, {26, 34}, {44, 52}, {60, 67}, {21, 59},
};

void Fill(MQScript& script)
{
    std::string all;
    for (std::size_t i = 0; i < kScene.size(); ++i)
        all += std::string(kScene[i].second) + (i + 1 < kScene.size() ? "\r" : "");
    script.GetText().InsertText(MQString(all), MQRangeSpec(0));
    std::int32_t start = 0;
    for (const auto& [element, content] : kScene) {
        script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), element), MQRangeSpec(start), true,
                            false);
        start += static_cast<std::int32_t>(std::string(content).size()) + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    StartFuzzTextEngine();
    static const bool dialogs = (MQTestDialogFactory::Install(), true);
    (void)dialogs;

    MQScript script;
    MQSPText& text = script.GetText();
    text.SetPageRect(MQRect(0, 0, 1000, 3000));
    Fill(script);
    const MQRange target = kTargets[data[0] % std::size(kTargets)];
    text.SetSelection(MQRangeSpec(target.start, target.end), 0);
    const std::string before = TextOf(text);

    MQMemObject clipboard(0, 256);
    clipboard.Write(reinterpret_cast<const char*>(data + 1), static_cast<std::int32_t>(size - 1));
    try {
        text.ScrapMemoryPaste(clipboard, MQSelectionRangeSpec());
    } catch (const MQException&) {
        const MQRange selection = text.SelectionRange();
        if (TextOf(text) != before || selection.start != target.start || selection.end != target.end)
            std::abort();
        return 0;
    }

    const std::unique_ptr<MQTelaScrapText> copy = text.CopyToScrap(MQRangeSpec(0, text.GetTextLength()));
    MQMemObject written(0, 256);
    {
        MQODataStream out(written);
        out.WriteObject(*copy);
    }
    written.SetPosition(0);
    MQSPScrapText again;
    MQIDataStream in(written);
    in.ReadObject(again);
    if (!again.GetContent() || again.GetContent()->GetTextLength() != text.GetTextLength())
        std::abort();
    return 0;
}
