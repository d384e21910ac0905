// The process-wide table of the seven kinds of display item a list item
// shows itself with on a board, by name and by index. The list manager
// fills it once; the kinds themselves are the boards' and are installed
// with MQInstallBoardItemKinds before the first script is made.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class MQItem;

class MQItemRegistry {
public:
    using Creator = std::function<std::shared_ptr<MQItem>()>;
    static constexpr std::size_t kKindCount = 7;
    static constexpr std::array<const char*, kKindCount> kNames{
        "MQ_BeatItem",          "MQ_SceneItem",         "MQ_StructurePointItem",         "MQ_StoryMapBeatItem",
        "MQ_StoryMapSceneItem", "MQ_StoryMapStructurePointItem", "MQ_SceneOutlineItem"};

    static MQItemRegistry& GetInstance()
    {
        static MQItemRegistry registry;
        return registry;
    }

    void DefineItem(const std::string& name, Creator creator)
    {
        if (mCreators.contains(name))
            throw std::logic_error("DefineItem: name already registered");
        mCreators.emplace(name, std::move(creator));
    }
    std::shared_ptr<MQItem> create(const std::string& name) const
    {
        const auto found = mCreators.find(name);
        if (found == mCreators.end() || !found->second)
            throw std::invalid_argument("create: key not registered");
        return found->second();
    }
    // Empty until filled.
    const std::vector<std::string>& GetNames() const { return mNames; }
    // The name at an index, empty outside the table.
    std::string GetName(int index) const
    {
        return index >= 0 && std::size_t(index) < mNames.size() ? mNames[std::size_t(index)] : std::string();
    }

    // The creators of the seven kinds in index order, kept for the first fill.
    void InstallKinds(std::array<Creator, kKindCount> kinds)
    {
        mKinds = std::move(kinds);
        mInstalled = true;
    }
    bool HasKinds() const { return mInstalled; }
    // Once: the names, then every kind through DefineItem in index order.
    // Left empty while no kinds are installed, so that a later manager fills it.
    void Fill()
    {
        if (!mNames.empty() || !mInstalled)
            return;
        mNames.assign(kNames.begin(), kNames.end());
        for (std::size_t i = 0; i < kKindCount; ++i)
            DefineItem(mNames[i], mKinds[i]);
    }

private:
    MQItemRegistry() = default;

    std::vector<std::string> mNames;
    std::map<std::string, Creator> mCreators;
    std::array<Creator, kKindCount> mKinds;
    bool mInstalled = false;
};
