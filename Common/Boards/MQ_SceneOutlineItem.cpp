#include "Common/Boards/MQ_SceneOutlineItem.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/Framework/MQNamedColor.h"
#include "Common/ScriptDocuments/MQSPParagraph.h"
#include "Common/ScriptDocuments/MQScript.h"

MQ_SceneOutlineItem::~MQ_SceneOutlineItem() = default;

std::int32_t MQ_SceneOutlineItem::GetSceneOffset() const
{
    const MQScript* script = GetBoardScript();
    const std::int32_t index = GetIndex();
    if (!script || index < 0 || index >= script->GetSceneCount())
        return -1;
    return script->GetSceneHeading(index).GetOffset();
}

MQColor MQ_SceneOutlineItem::GetSceneColor() const
{
    const std::int32_t offset = GetSceneOffset();
    if (offset < 0)
        return MQColor(65535, 65535, 65535);
    return GetBoardScript()->GetSceneHeading(GetIndex()).GetColor().GetColor();
}

std::string MQ_SceneOutlineItem::GetFirstActionText() const
{
    const std::int32_t offset = GetSceneOffset();
    if (offset < 0)
        return std::string();
    MQScript* script = GetBoardScript();
    std::unique_ptr<MQSPParagraph> paragraph = std::make_unique<MQSPParagraph>(offset, &script->GetText());
    while (paragraph && !paragraph->IsAtEnd()) {
        if (paragraph->GetElementType() == MQElement::kActionType)
            return paragraph->GetText();
        paragraph = paragraph->Next();
    }
    return std::string();
}
