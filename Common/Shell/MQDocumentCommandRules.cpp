// The document commands' rules.
#include "Common/Shell/MQDocumentCommandRules.h"

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"

namespace MQDocumentCommandRules {

namespace {

Answer EnabledWhen(bool condition)
{
    return condition ? Answer::kEnable : Answer::kDisable;
}

// What a plain text has no use for.
bool IsScriptOnly(MQCommandID tag)
{
    switch (tag) {
    case 1103: case 1201: case 1203: case 1204: case 1302: case 1304: case 1306: case 1308:
    case 1412: case 1414: case 1415: case 1421: case 1423: case 1501: case 2400: case 2402:
    case 2405: case 2450: case 2451:
    case 1452: // Compare Scripts
        return true;
    default:
        return IsReport(tag) || (tag >= 2200 && tag <= 2204) || (tag >= 2500 && tag <= 2507) ||
               (tag >= 2700 && tag <= 2702) || (tag >= 7500 && tag <= 7502);
    }
}

} // namespace

bool IsReport(MQCommandID tag)
{
    return (tag >= 2600 && tag <= 2605) || tag == 2607;
}

Answer ForScript(MQCommandID tag, const ScriptFacts& facts)
{
    switch (tag) {
    case 18: case 1005: case MQCommandIDs::kPrint: case 1655: case 1103: case 1306: case 1501: case 2702:
        return Answer::kEnable;
    case MQCommandIDs::kRevert:
    case 1205:
    case MQCommandIDs::kWatermark:
        return Answer::kByCommand;
    case 1304:
    case 1313:
        return EnabledWhen(!facts.secure);
    case 1415:
        return EnabledWhen(facts.textLength > 0);
    case 2505:
    case 2506:
        return EnabledWhen(facts.hasLockedPages);
    case 7501:
        return EnabledWhen(!facts.windowSplit);
    default:
        if (IsReport(tag))
            return EnabledWhen(facts.textLength > 0);
        return Answer::kNotHandled;
    }
}

Answer ForText(MQCommandID tag, bool secure)
{
    switch (tag) {
    case 1005: case MQCommandIDs::kPrint: case 1006:
        return Answer::kEnable;
    case MQCommandIDs::kRevert: case MQCommandIDs::kUndo: case MQCommandIDs::kRedo: case 1205:
    case MQCommandIDs::kWatermark:
        return Answer::kByCommand;
    case 1301:
    case 1313:
        return EnabledWhen(!secure);
    default:
        return IsScriptOnly(tag) ? Answer::kDisable : Answer::kNotHandled;
    }
}

bool SetEnabledByAnswer(Answer answer, const MQCommandUIObject& item)
{
    if (answer != Answer::kEnable && answer != Answer::kDisable)
        return false;
    item.SetEnabled(answer == Answer::kEnable);
    return true;
}

Answer ForScriptTextView(MQCommandID tag, bool secure, std::int32_t textLength)
{
    switch (tag) {
    case 1101:
        return EnabledWhen(!secure && textLength > 0);
    case 1206:
        return EnabledWhen(!secure);
    case 1450: case 2300: case 2301: case 2302: case 2303:
        return Answer::kEnable;
    default:
        return Answer::kNotHandled;
    }
}

} // namespace MQDocumentCommandRules
