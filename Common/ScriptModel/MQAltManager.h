// The stored texts of every waiting alternate line of a script, one text
// object per id. Which alternates a paragraph has, and which one shows, is
// kept in the paragraph's run; this is only the store.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MQTelaText;

// Undo kinds of the alternate commands.
inline constexpr std::int32_t kMQUndoAddAlt = 1028;
inline constexpr std::int32_t kMQUndoRemoveAlt = 1029;
inline constexpr std::int32_t kMQUndoNextAlt = 1030;
inline constexpr std::int32_t kMQUndoPreviousAlt = 1031;
inline constexpr std::int32_t kMQUndoJumpToAlt = 1032;

// "Add Alt", "Remove Alt", "Next Alt", "Previous Alt", "Jump To Alt";
// null for other kinds, which keep their own titles.
const char* AltUndoTitle(std::int32_t kind);

class MQAltManager : public MQStreamObject {
public:
    static constexpr std::int32_t kMaxId = 16380;
    static constexpr std::int32_t kMaxCount = 16380;

    MQAltManager();
    ~MQAltManager() override;
    MQAltManager(const MQAltManager&) = delete;
    MQAltManager& operator=(const MQAltManager&) = delete;

    // The count, then each id with its text in id order. Reading adds to
    // what is stored (an id read again replaces its text), stops early at
    // an id of -1 and leaves the last id as it is.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // Stores the text under a new id; -1 (and nothing stored) when the
    // store is full.
    std::int32_t AddAlt(std::unique_ptr<MQTelaText> text);
    // Document reading: replaces a text stored under the id.
    void SetAlt(std::int32_t id, std::unique_ptr<MQTelaText> text);
    void RaiseLastId(std::int32_t id);
    // Null when none; the manager keeps it.
    MQTelaText* GetAlt(std::int32_t id) const;
    void RemoveAlt(std::int32_t id);
    std::vector<std::int32_t> GetAltIds() const;
    // The next id after the last one given that is free, wrapping after
    // the largest to 0; -1 when the store is full.
    std::int32_t NextFreeId();
    std::int32_t GetLastAltId() const { return mLastAltId; }

private:
    std::map<std::int32_t, std::shared_ptr<MQTelaText>> mAlternates;
    std::int32_t mLastAltId = 0;
};
