// The alternates store.
#include "Common/ScriptModel/MQAltManager.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "TelaText/Common/MQTelaText.h"

// Names the alternate commands for undo and keeps the alternates' texts in a map ordered by id.
// New texts get their id from a counter that moves on from the last one given, while document
// reading stores texts under the ids it finds and leaves that counter alone. RaiseLastId is the
// separate step that moves it forward.
const char* AltUndoTitle(std::int32_t kind)
{
    switch (kind) {
    case kMQUndoAddAlt:
        return "Add Alt";
    case kMQUndoRemoveAlt:
        return "Remove Alt";
    case kMQUndoNextAlt:
        return "Next Alt";
    case kMQUndoPreviousAlt:
        return "Previous Alt";
    case kMQUndoJumpToAlt:
        return "Jump To Alt";
    default:
        return nullptr;
    }
}

MQAltManager::MQAltManager() = default;

MQAltManager::~MQAltManager() = default;

void MQAltManager::Read(MQIStream& stream)
{
    if (stream.AtEnd() || !stream.CanRead())
        return;
    std::int32_t count = 0;
    stream >> count;
    if (count <= 0)
        return;
    // Each pair takes at least its id and a text's length.
    stream.CheckCount(count, 8);
    for (std::int32_t i = 0; i < count && stream.CanRead(); ++i) {
        std::int32_t id = -1;
        stream >> id;
        if (id == -1)
            break;
        auto text = std::make_unique<MQTelaText>(nullptr, nullptr);
        stream.ReadObject(*text);
        // An id outside the store's range is damage; its text is read past.
        if (id >= 0 && id <= kMaxId)
            SetAlt(id, std::move(text));
    }
}

void MQAltManager::Write(MQOStream& stream) const
{
    stream << static_cast<std::int32_t>(mAlternates.size());
    for (const auto& [id, text] : mAlternates) {
        stream << id;
        stream.WriteObject(*text);
    }
}

std::int32_t MQAltManager::AddAlt(std::unique_ptr<MQTelaText> text)
{
    const std::int32_t id = NextFreeId();
    if (id < 0 || !text)
        return -1;
    mAlternates[id] = std::move(text);
    return id;
}

void MQAltManager::SetAlt(std::int32_t id, std::unique_ptr<MQTelaText> text)
{
    if (!text)
        return;
    mAlternates[id] = std::move(text);
}

void MQAltManager::RaiseLastId(std::int32_t id)
{
    // Only ever raises the counter, so a smaller id cannot send it back over ids already given.
    if (id > mLastAltId)
        mLastAltId = id;
}

MQTelaText* MQAltManager::GetAlt(std::int32_t id) const
{
    const auto found = mAlternates.find(id);
    // The map goes on owning the text, so callers must not delete the pointer.
    return found == mAlternates.end() ? nullptr : found->second.get();
}

void MQAltManager::RemoveAlt(std::int32_t id)
{
    mAlternates.erase(id);
}

std::vector<std::int32_t> MQAltManager::GetAltIds() const
{
    std::vector<std::int32_t> ids;
    ids.reserve(mAlternates.size());
    for (const auto& entry : mAlternates)
        ids.push_back(entry.first);
    return ids;
}

std::int32_t MQAltManager::NextFreeId()
{
    // Ids run from 0 to 16380, one more than the count allowed, so below this limit a free id
    // exists and the loop ends.
    if (mAlternates.size() >= static_cast<std::size_t>(kMaxCount))
        return -1;
    for (;;) {
        // Steps before testing, so a new store gives 1 first; after 16380 comes 0.
        mLastAltId = mLastAltId >= kMaxId ? 0 : mLastAltId + 1;
        if (!mAlternates.contains(mLastAltId))
            return mLastAltId;
    }
}
