// Procedure ids start above the two universal ones.
#include "TelaText/Engine/Base/TeProcTable.h"

#include <map>
#include <utility>
#include <vector>

namespace {

struct Entry {
    TeProcTable::Erased function;
    const void* signature;
};

constexpr TeProcId kFirstId = 16;

struct Table {
    std::vector<Entry> entries;
    std::map<std::pair<TeProcTable::Erased, const void*>, TeProcId> ids;
};

Table& TheTable()
{
    // Built on first use, so a registration that runs during static initialisation already finds a
    // constructed table.
    static Table table;
    return table;
}

} // namespace

TeProcId TeProcTable::RegisterErased(Erased function, const void* signature)
{
    TE_ASSERT(function != nullptr);
    Table& t = TheTable();
    auto found = t.ids.find({function, signature});
    if (found != t.ids.end())
        return found->second;
    t.entries.push_back({function, signature});
    // Entries are only appended, so an id stays tied to its index: the first function gets 16, the
    // second 17. Removing or reordering entries would break ids that records already hold.
    const TeProcId id = kFirstId + static_cast<TeProcId>(t.entries.size() - 1);
    t.ids.emplace(std::make_pair(function, signature), id);
    return id;
}

TeProcTable::Erased TeProcTable::LookupErased(TeProcId id, const void* signature)
{
    // These ids have no entry. The null answer makes TeCallProc return a zero value instead of
    // calling.
    if (id == 0 || id == kTeNoOp || id == kTeZeroProc)
        return nullptr;
    Table& t = TheTable();
    TE_ASSERT(id >= kFirstId && id - kFirstId < t.entries.size());
    const Entry& e = t.entries[id - kFirstId];
    TE_ASSERT(e.signature == signature);
    return e.function;
}
