// The held documents: several preventers may hold one document, which can
// close only after the last of them has gone.
#include "Common/Framework/MQDocClosePreventer.h"

#include <set>

namespace {

// Main thread only.
std::multiset<const MQDocument*>& HeldDocuments()
{
    static std::multiset<const MQDocument*> held;
    return held;
}

} // namespace

MQDocClosePreventer::MQDocClosePreventer(MQDocument* document) : mDocument(document)
{
    HeldDocuments().insert(document);
}

MQDocClosePreventer::~MQDocClosePreventer()
{
    auto& held = HeldDocuments();
    if (auto it = held.find(mDocument); it != held.end())
        held.erase(it);
}

bool MQDocClosePreventer::IsCloseAllowed(const MQDocument* document)
{
    return HeldDocuments().count(document) == 0;
}
