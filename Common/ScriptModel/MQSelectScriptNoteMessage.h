// "Select ScriptNote": asks the panes to select a note (-1 for none).
#pragma once

#include "Common/Foundation/MQMessage.h"

#include <cstdint>

class MQSelectScriptNoteMessage : public MQMessage {
public:
    static constexpr const char* kName = "Select ScriptNote";

    explicit MQSelectScriptNoteMessage(std::int32_t noteId) : mNoteId(noteId) {}
    ~MQSelectScriptNoteMessage() override;

    const MQString& GetName() const override;
    // The id in decimal.
    MQString GetParameter() const override;
    std::int32_t GetNoteId() const { return mNoteId; }

    // Delivered at once, without a subject.
    static void Deliver(std::int32_t noteId);

private:
    std::int32_t mNoteId;
};
