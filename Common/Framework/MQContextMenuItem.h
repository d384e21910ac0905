// One item of a context menu built in the core: a title, the command id
// carried as its tag, its enabled and checked states and a kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQContextMenuItem {
public:
    // Kind names; the menu builder ignores them, the caller reads them after
    // the choice. "seperator" is spelt as stored.
    static constexpr const char* kSeparatorKind = "seperator";
    static constexpr const char* kColorKind = "color";
    static constexpr const char* kSpellingKind = "spelling";
    static constexpr const char* kPlainKind = "";
    static constexpr const char* kThesaurusKind = "thesaurus";
    static constexpr const char* kCommandKind = "command";

    MQContextMenuItem(std::string title, int32_t commandID, bool enabled, bool checked, std::string kind);
    MQContextMenuItem(const MQContextMenuItem&) = default;
    MQContextMenuItem& operator=(const MQContextMenuItem&) = default;
    virtual ~MQContextMenuItem();

    // "-", an empty title and command id 0 all show as a separator.
    const std::string& GetTitle() const { return mTitle; }
    int32_t GetCommandID() const { return mCommandID; }
    bool IsEnabled() const { return mEnabled; }
    bool IsChecked() const { return mChecked; }
    const std::string& GetKind() const { return mKind; }

private:
    std::string mTitle;
    int32_t mCommandID = 0;
    bool mEnabled = true;
    bool mChecked = false;
    std::string mKind;
};

using MQContextMenuItemList = std::vector<std::shared_ptr<MQContextMenuItem>>;
