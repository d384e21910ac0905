// A long screenplay loaded into a script for the script documents'
// benchmarks: the engine started once, the generated text put in, each
// paragraph given its element.
#pragma once

#include "bench/engine/ScreenplayText.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/TeNullPlatform.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"

#include <memory>

inline const char* ScreenplayElementName(ScreenplayElement element)
{
    switch (element) {
    case ScreenplayElement::kSceneHeading: return "Scene Heading";
    case ScreenplayElement::kAction: return "Action";
    case ScreenplayElement::kCharacter: return "Character";
    case ScreenplayElement::kParenthetical: return "Parenthetical";
    case ScreenplayElement::kDialogue: return "Dialogue";
    case ScreenplayElement::kTransition: return "Transition";
    }
    return "General";
}

// The screenplay in a new script on 6 x 9 inch pages.
inline std::unique_ptr<MQScript> LoadScreenplay(const ScreenplayText& screenplay)
{
    struct Engine {
        Engine()
        {
            MQManualPeriodicActionFactory::Install();
            MQTextEngine::Start(&TeNullPlatform::Instance());
        }
        ~Engine() { MQTextEngine::Stop(); }
    };
    static Engine engine;
    auto script = std::make_unique<MQScript>();
    MQSPText& text = script->GetText();
    text.SetPageRect(MQRect(0, 0, 432, 648));
    text.InsertText(MQString(screenplay.bytes), MQRangeSpec(0));
    for (const ScreenplayParagraph& p : screenplay.paragraphs) {
        const MQElement* element =
            FindElementByName(script->GetElements().GetItems(), ScreenplayElementName(p.element));
        script->ApplyElement(*element, MQRangeSpec(p.start), true, false);
    }
    return script;
}
