// The index card view's settings that a script keeps: the card font, the
// number of cards across and the view's window state.
#pragma once

#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQWindowState.h"

#include <cstdint>

class MQIndexCardPrefs : public MQStreamObject {
public:
    // Verdana 9, two cards across, no window state.
    MQIndexCardPrefs();
    MQIndexCardPrefs(const MQIndexCardPrefs&) = default;
    MQIndexCardPrefs& operator=(const MQIndexCardPrefs&) = default;
    ~MQIndexCardPrefs() override;

    // The font (nested), cards across, the second value, a flag that is
    // always written false and never read, the window state (nested) and
    // the last flag.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    MQFontSpec& GetFontSpec() { return mFont; }
    const MQFontSpec& GetFontSpec() const { return mFont; }
    std::int32_t GetCardsAcross() const { return mCardsAcross; }
    void SetCardsAcross(std::int32_t count) { mCardsAcross = count; }
    MQWindowState& GetWindowState() { return mWindowState; }
    const MQWindowState& GetWindowState() const { return mWindowState; }

private:
    MQFontSpec mFont;
    std::int32_t mCardsAcross = 2;
    // Kept for the files that carry them; nothing here reads them.
    std::int32_t mSecondValue = 0;
    MQWindowState mWindowState;
    bool mFlag = false;
};
