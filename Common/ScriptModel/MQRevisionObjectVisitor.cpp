// The revision set visitor.
#include "Common/ScriptModel/MQRevisionObjectVisitor.h"

#include "Common/ScriptModel/MQRevisionObject.h"

#include "Common/ScriptModel/MQConvertCodePage.h"

void MQRevisionObjectVisitor::Visit(MQStreamObject* object)
{
    auto* revision = dynamic_cast<MQRevisionObject*>(object);
    if (!revision)
        return;
    MQNameObjectVisitor::Visit(revision);
    std::string mark = revision->GetMark();
    ConvertCodePage(mark);
    // Through the setter: the converted mark measures differently.
    revision->SetMark(mark);
}
