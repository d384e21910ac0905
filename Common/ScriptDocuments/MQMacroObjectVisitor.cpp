// The macro visitor.
#include "Common/ScriptDocuments/MQMacroObjectVisitor.h"

#include "Common/ScriptDocuments/MQMacroObject.h"

#include "Common/ScriptModel/MQConvertCodePage.h"

// Runs a macro's name and text through ConvertCodePage as copies and sets them back; its element
// names, key code and alias keep their bytes.
void MQMacroObjectVisitor::Visit(MQStreamObject* object)
{
    auto* macro = dynamic_cast<MQMacroObject*>(object);
    if (!macro)
        return;
    std::string name = macro->GetName();
    ConvertCodePage(name);
    macro->SetName(name);
    std::string text = macro->GetText();
    ConvertCodePage(text);
    macro->SetText(text);
}
