// The string lists of the resources folder, loaded once, looked up by
// {list name, entry number}.
#pragma once

#include <memory>
#include <string>
#include <vector>

class MQDirectory;
class MQFile;
class MQNamedId;
class MQStringResList;

class MQStringResourceMgr {
public:
    MQStringResourceMgr();
    MQStringResourceMgr(const MQStringResourceMgr&) = delete;
    MQStringResourceMgr& operator=(const MQStringResourceMgr&) = delete;
    ~MQStringResourceMgr();

    // Made and loaded from the "Resources" folder of "Data" on first use.
    static MQStringResourceMgr& GetInstance();
    static std::string LookUp(const MQNamedId& id);

    // The first list of that name that has the entry; "" when none has.
    std::string GetString(const MQNamedId& id) const;

    // Every plain-text (type 21) entry of the folder is one list; a missing
    // folder loads nothing.
    void LoadFolder(const MQDirectory& folder);
    void LoadFile(const MQFile& file);

    std::size_t GetListCount() const { return mLists.size(); }

private:
    std::vector<std::unique_ptr<MQStringResList>> mLists;
};
