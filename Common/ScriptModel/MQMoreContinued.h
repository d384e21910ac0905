// The texts that mark page breaks inside a speech or a scene ("(MORE)",
// "(CONT'D)", "(CONTINUED)", "CONTINUED:"), the rules that switch them on,
// their font and the two continued options of a script.
#pragma once

#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQFontSpec.h"

#include <array>
#include <cstdint>
#include <string>

class MQMoreContinued : public MQStreamObject {
public:
    // Break indexes.
    static constexpr int kDialogueBottom = 0;
    static constexpr int kDialogueTop = 1;
    static constexpr int kSceneBottom = 2;
    static constexpr int kSceneTop = 3;
    static constexpr int kBreakCount = 4;

    // Empty texts, every rule and both options on.
    MQMoreContinued();
    MQMoreContinued(const MQMoreContinued&) = default;
    MQMoreContinued& operator=(const MQMoreContinued&) = default;
    ~MQMoreContinued() override;

    // The font, the four rules, the four texts, then the numbered and the
    // automatic continued options. Reading puts the font's substitute in.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // The defaults of a new script: "(MORE)", "(CONT'D)", "(CONTINUED)",
    // "CONTINUED:" with only the two dialogue rules on.
    void SetNewScriptDefaults();

    // Indexes 0 to 3 only; others raise MQAssert.
    bool GetBreakFlag(int index) const;
    void SetBreakFlag(int index, bool on);
    const std::string& GetText(int index) const;
    void SetText(int index, const std::string& text);

    bool GetDialogueBottomOfPage() const { return mFlags[kDialogueBottom]; }
    void SetDialogueBottomOfPage(bool on) { mFlags[kDialogueBottom] = on; }
    const std::string& GetDialogueBottom() const { return mTexts[kDialogueBottom]; }
    void SetDialogueBottom(const std::string& text) { mTexts[kDialogueBottom] = text; }
    bool GetDialogueTopOfNext() const { return mFlags[kDialogueTop]; }
    void SetDialogueTopOfNext(bool on) { mFlags[kDialogueTop] = on; }
    const std::string& GetDialogueTop() const { return mTexts[kDialogueTop]; }
    void SetDialogueTop(const std::string& text) { mTexts[kDialogueTop] = text; }
    bool GetSceneBottomOfPage() const { return mFlags[kSceneBottom]; }
    void SetSceneBottomOfPage(bool on) { mFlags[kSceneBottom] = on; }
    const std::string& GetSceneBottom() const { return mTexts[kSceneBottom]; }
    void SetSceneBottom(const std::string& text) { mTexts[kSceneBottom] = text; }
    bool GetSceneTopOfNext() const { return mFlags[kSceneTop]; }
    void SetSceneTopOfNext(bool on) { mFlags[kSceneTop] = on; }
    const std::string& GetSceneTop() const { return mTexts[kSceneTop]; }
    void SetSceneTop(const std::string& text) { mTexts[kSceneTop] = text; }

    // Changed in place by callers.
    MQFontSpec& GetFontSpec() { return mFont; }
    const MQFontSpec& GetFontSpec() const { return mFont; }
    bool GetContinuedNumber() const { return mContinuedNumber; }
    void SetContinuedNumber(bool on) { mContinuedNumber = on; }

    friend bool operator==(const MQMoreContinued& a, const MQMoreContinued& b)
    {
        return a.mFont == b.mFont && a.mFlags == b.mFlags && a.mTexts == b.mTexts &&
               a.mContinuedNumber == b.mContinuedNumber &&
               a.AutomaticCharacterContinueds == b.AutomaticCharacterContinueds;
    }

    // The "(CONT'D)" the automatic processor adds when a character speaks again.
    bool AutomaticCharacterContinueds = true;

private:
    MQFontSpec mFont;
    std::array<bool, kBreakCount> mFlags{true, true, true, true};
    std::array<std::string, kBreakCount> mTexts;
    bool mContinuedNumber = true;
};
