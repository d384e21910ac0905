// Messages with one value that move the panes and the navigator between
// scenes, notes and characters. Each copies its payload; the parameter is the
// payload as text (numbers in decimal, the Tab flag as 0 or 1).
#pragma once

#include "Common/Foundation/MQMessage.h"

#include <cstdint>
#include <string>
#include <utility>

// "Tab Key Received": a scene pane's field saw Tab; the flag is set for Shift.
class MQTabKeyMessage : public MQMessage {
public:
    static constexpr const char* kName = "Tab Key Received";

    explicit MQTabKeyMessage(bool shift) : mFlag(shift) {}
    ~MQTabKeyMessage() override;

    const MQString& GetName() const override;
    MQString GetParameter() const override;
    bool GetFlag() const { return mFlag; }

private:
    bool mFlag;
};

// "navigate scene": a navigator table asks the panes to go to a scene.
class MQNavigateSceneMessage : public MQMessage {
public:
    static constexpr const char* kName = "navigate scene";

    explicit MQNavigateSceneMessage(std::int32_t sceneIndex) : mSceneIndex(sceneIndex) {}
    ~MQNavigateSceneMessage() override;

    const MQString& GetName() const override;
    MQString GetParameter() const override;
    std::int32_t GetSceneIndex() const { return mSceneIndex; }

private:
    std::int32_t mSceneIndex;
};

// "Navigator Selected Scene": the navigator selected a scene; -1 clears it.
class MQSelectSceneMessage : public MQMessage {
public:
    static constexpr const char* kName = "Navigator Selected Scene";

    explicit MQSelectSceneMessage(std::int32_t sceneIndex) : mSceneIndex(sceneIndex) {}
    ~MQSelectSceneMessage() override;

    const MQString& GetName() const override;
    MQString GetParameter() const override;
    std::int32_t GetSceneIndex() const { return mSceneIndex; }

private:
    std::int32_t mSceneIndex;
};

// "Navigate ScriptNote": go to a note in the script text.
class MQNavigateScriptNoteMessage : public MQMessage {
public:
    static constexpr const char* kName = "Navigate ScriptNote";

    explicit MQNavigateScriptNoteMessage(std::int32_t noteId) : mNoteId(noteId) {}
    ~MQNavigateScriptNoteMessage() override;

    const MQString& GetName() const override;
    MQString GetParameter() const override;
    std::int32_t GetNoteId() const { return mNoteId; }

private:
    std::int32_t mNoteId;
};

// "Select Character Arc": the cast list picked a character.
class MQSelectCharacterArcMessage : public MQMessage {
public:
    static constexpr const char* kName = "Select Character Arc";

    explicit MQSelectCharacterArcMessage(std::string characterName)
        : mCharacterName(std::move(characterName)) {}
    ~MQSelectCharacterArcMessage() override;

    const MQString& GetName() const override;
    MQString GetParameter() const override;
    std::string GetCharacterName() const { return mCharacterName; }

private:
    std::string mCharacterName;
};

// "Navigate ScriptNote, no scroll": go to a note without scrolling the script.
class MQNavigateScriptNoteNoScrollMessage : public MQMessage {
public:
    static constexpr const char* kName = "Navigate ScriptNote, no scroll";

    explicit MQNavigateScriptNoteNoScrollMessage(std::int32_t noteId) : mNoteId(noteId) {}
    ~MQNavigateScriptNoteNoScrollMessage() override;

    const MQString& GetName() const override;
    MQString GetParameter() const override;
    std::int32_t GetNoteId() const { return mNoteId; }

private:
    std::int32_t mNoteId;
};
