// The ScriptNote type visitor.
#include "Common/ScriptModel/MQNoteMarkerVisitor.h"

#include "Common/ScriptModel/MQNoteMarker.h"

#include "Common/ScriptModel/MQConvertCodePage.h"

void MQNoteMarkerVisitor::Visit(MQStreamObject* object)
{
    auto* type = dynamic_cast<MQNoteMarker*>(object);
    if (!type)
        return;
    MQNameObjectVisitor::Visit(type);
    const std::int32_t marker = type->GetMarker();
    // A hostile file may hold any 32-bit value; cutting it to a byte would
    // invent a marker the file never had.
    if (marker <= 0 || marker > 0xFF)
        return;
    std::string text(1, static_cast<char>(marker));
    ConvertCodePage(text);
    type->SetMarker(static_cast<unsigned char>(text[0]));
}
