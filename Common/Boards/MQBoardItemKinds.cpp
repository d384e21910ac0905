#include "Common/Boards/MQBoardItemKinds.h"

#include "Common/Boards/MQItemRegistry.h"
#include "Common/Boards/MQ_BeatItem.h"
#include "Common/Boards/MQ_StoryMapSceneItem.h"

#include <memory>

namespace {

// Until their own kinds come, the other kinds are plain items of their index.
MQItemRegistry::Creator Plain(std::int32_t index)
{
    return [index] { return std::make_shared<MQItem>(index); };
}

} // namespace

void MQInstallBoardItemKinds()
{
    MQItemRegistry::GetInstance().InstallKinds({
        [] { return std::make_shared<MQ_BeatItem>(); },
        Plain(1),
        Plain(2),
        Plain(3),
        [] { return std::make_shared<MQ_StoryMapSceneItem>(); },
        Plain(5),
        [] { return std::make_shared<MQ_SceneOutlineItem>(); },
    });
}

void MQEnsureBoardItemKinds()
{
    MQItemRegistry& registry = MQItemRegistry::GetInstance();
    if (!registry.GetNames().empty())
        return;
    if (!registry.HasKinds())
        MQInstallBoardItemKinds();
    registry.Fill();
}
