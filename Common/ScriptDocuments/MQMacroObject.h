// One keyboard macro of a script: the text it types, the element it types
// it in and the element of the paragraph opened after it, its key, and the
// alias word that types it while writing.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <string>
#include <vector>

class MQMacroObject : public MQStreamObject {
public:
    // Alias flags.
    static constexpr uint32_t kWordOnly = 1;     // stored only
    static constexpr uint32_t kConfirm = 2;      // Return accepts the expansion
    static constexpr uint32_t kMatchCase = 4;    // the typed word must match byte for byte
    static constexpr uint32_t kSmartReplace = 8; // the text follows the case of the typed word

    // Every string empty, flags SmartReplace.
    MQMacroObject();
    MQMacroObject(const MQMacroObject&) = default;
    MQMacroObject& operator=(const MQMacroObject&) = default;
    ~MQMacroObject() override;

    std::string GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    std::string GetText() const { return mText; }
    void SetText(const std::string& text) { mText = text; }
    // Element names, matched exactly against the script's table; empty or
    // unknown: no element change, no follow-up paragraph.
    std::string GetElement() const { return mElement; }
    void SetElement(const std::string& element) { mElement = element; }
    std::string GetTransition() const { return mTransition; }
    void SetTransition(const std::string& transition) { mTransition = transition; }
    std::string GetAliasText() const { return mAliasText; }
    void SetAliasText(const std::string& alias) { mAliasText = alias; }
    // Element names, each followed by the byte 0xFF.
    std::string GetActivateIn() const { return mActivateIn; }
    void SetActivateIn(const std::string& activateIn) { mActivateIn = activateIn; }
    uint32_t GetAliasFlags() const { return mAliasFlags; }
    void SetAliasFlags(uint32_t flags) { mAliasFlags = flags; }

    // The key code: '1' or '0' for Shift, Ctrl (the Command role) and Alt
    // (the Option role), then the key's byte; shorter than four: no key.
    std::string GetShortcut() const { return mShortcut; }
    void SetShortcut(const std::string& keyCode) { mShortcut = keyCode; }
    bool HasShortcut() const { return mShortcut.size() >= 4; }

    // From the text form ("Ctrl+Alt+1" gives "0111"): the modifier words are
    // matched case-sensitively, the key is the last character; an empty
    // text keeps the key code.
    void ParseShortcut(const std::string& text);
    // "Ctrl+Shift+Alt+K" for "111k"; empty unless the key code has exactly
    // four characters.
    std::string GetShortcutString() const;
    // The key character alone; empty without a key.
    std::string GetShortcutKey() const;

    // With Option down the Command state is not compared, so Ctrl+Alt+key
    // also runs on Alt+key.
    bool MatchesModifiers(bool shift, bool command, bool option) const;
    // The modifiers match and the key is the key code's byte (case kept).
    bool MatchesKey(char key, bool shift, bool command, bool option) const;

    // Name, text, element, transition, activate-in, key code, alias text,
    // then the flags; the id is not stored.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    bool operator==(const MQMacroObject& other) const;

private:
    std::string mName;
    std::string mText;
    std::string mElement;
    std::string mTransition;
    std::string mShortcut;
    std::string mAliasText;
    std::string mActivateIn;
    uint32_t mAliasFlags = kSmartReplace;
};

// A script's macros in the order key and alias look-ups try them.
using MQMacroList = std::vector<MQMacroObject>;
