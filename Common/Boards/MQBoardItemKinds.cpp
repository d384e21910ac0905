/*
 * Gives the item registry one factory lambda for each kind of display item, and makes sure on
 * demand that the registry is filled. Names already in the registry end the second function early,
 * so neither step is repeated.
 */
#include "Common/Boards/MQBoardItemKinds.h"

#include "Common/Boards/MQItemRegistry.h"
#include "Common/Boards/MQ_BeatItem.h"
#include "Common/Boards/MQ_StoryMapMarkerItems.h"
#include "Common/Boards/MQ_StoryMapSceneItem.h"
#include "Common/Boards/MQ_StructurePointItem.h"

#include <memory>

void MQInstallBoardItemKinds()
{
    MQItemRegistry::GetInstance().InstallKinds({
        [] { return std::make_shared<MQ_BeatItem>(); },
        [] { return std::make_shared<MQ_SceneItem>(); },
        [] { return std::make_shared<MQ_StructurePointItem>(); },
        [] { return std::make_shared<MQ_StoryMapBeatItem>(); },
        [] { return std::make_shared<MQ_StoryMapSceneItem>(); },
        [] { return std::make_shared<MQ_StoryMapStructurePointItem>(); },
        [] { return std::make_shared<MQ_SceneOutlineItem>(); },
    });
}

void MQEnsureBoardItemKinds()
{
    MQItemRegistry& registry = MQItemRegistry::GetInstance();
    if (!registry.GetNames().empty())
        return;
    // Factories go in before Fill, which needs them; kinds that are already installed are kept.
    if (!registry.HasKinds())
        MQInstallBoardItemKinds();
    registry.Fill();
}
