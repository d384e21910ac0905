// The name visitor.
#include "Common/ScriptModel/MQNameObjectVisitor.h"

#include "Common/ScriptModel/MQConvertCodePage.h"

#include "Common/Foundation/MQNameObject.h"

void MQNameObjectVisitor::Visit(MQStreamObject* object)
{
    auto* named = dynamic_cast<MQNameObject*>(object);
    if (!named)
        return;
    std::string name = named->GetName();
    ConvertCodePage(name);
    named->SetName(name);
}
