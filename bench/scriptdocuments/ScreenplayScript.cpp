/*
 * Builds a script from generated screenplay text by inserting all of it at once and then applying
 * an element at each paragraph's recorded start. MakeScreenplayScript readies the engine and the
 * page size before handing its new script to FillScreenplayScript.
 */
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include "Common/Foundation/MQString.h"

std::unique_ptr<MQScript> MakeScreenplayScript(const ScreenplayText& screenplay, MQUndoMgr* undo)
{
    struct Engine {
        Engine()
        {
            MQManualPeriodicActionFactory::Install();
            MQTextEngine::Start(&TeNullPlatform::Instance());
        }
        ~Engine() { MQTextEngine::Stop(); }
    };
    // Constructed on the first call only, and ahead of the script below, so the engine is started
    // before any script is made here.
    static Engine engine;
    auto script = std::make_unique<MQScript>(undo);
    script->GetText().SetPageRect(MQRect(0, 0, 432, 648));
    FillScreenplayScript(*script, screenplay);
    return script;
}

void FillScreenplayScript(MQScript& script, const ScreenplayText& screenplay)
{
    MQSPText& text = script.GetText();
    text.InsertText(MQString(screenplay.bytes), MQRangeSpec(0));
    for (const ScreenplayParagraph& p : screenplay.paragraphs) {
        const MQElement* element = FindElementByName(script.GetElements().GetItems(), ScreenplayElementName(p.element));
        // The recorded starts are offsets into the inserted bytes, so they fit only a script that
        // was empty before.
        script.ApplyElement(*element, MQRangeSpec(p.start), true, false);
    }
}
