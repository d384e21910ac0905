// The name visitor.
#include "Common/ScriptDocuments/MQNameObjectVisitor.h"

#include "Common/ScriptDocuments/MQConvertCodePage.h"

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
