// What the colour menus share: the sixteen named text colours, the colours
// of the highlight commands, the one current highlight colour of the
// process, and the platform's colour menu manager (custom colour panel,
// colour menu items with their swatches).
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQContextMenuItem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MQCommandIDs {
inline constexpr MQCommandID kDefaultHighlight = 1451;
// 'HtNo' and 'HtBy'.
inline constexpr MQCommandID kNoHighlight = 0x48744e6f;
inline constexpr MQCommandID kBrightYellowHighlight = 0x48744279;
inline constexpr MQCommandID kFirstHighlightColor = 1453;
inline constexpr MQCommandID kLastHighlightColor = 1463;
inline constexpr MQCommandID kCustomHighlight = 1464;
} // namespace MQCommandIDs

inline constexpr MQColor kMQInvalidColor{-1, -1, -1};
inline constexpr int kMQTextColorCount = 16;

// The named colour at 0..15; the invalid colour for any other index.
MQColor TextColorAt(int index);
// The first index of an equal named colour; -1 when none is.
int TextColorIndex(const MQColor& color);
// By exact name ("White" ... "Black", case kept); else the invalid colour.
MQColor ColorFromTextColorName(const std::string& name);
const char* TextColorName(int index);

// The colour of a highlight menu id; white for an id of no fixed colour
// ('HtNo' and the custom item among them).
MQColor ColorForColorMenuId(MQCommandID id);
// The bright yellow of 'HtBy'.
MQColor GetDefaultHighlightColor();
// The default highlight id gives the default colour, any other its menu colour.
MQColor HighlightColorForMenuId(MQCommandID id);
// The colour the highlighter applies: the default until one is chosen.
MQColor GetCurrentHighlightColor();
void SetCurrentHighlightColor(const MQColor& color);
// Whether the colour is none of the highlight menu's fixed colours (the
// custom item then stands for it).
bool IsCustomHighlightColor(const MQColor& color);

class MQColorMenuMgr {
public:
    virtual ~MQColorMenuMgr();
    // Runs the colour panel modally from the start colour; true with the
    // colour in result when the user accepted, result untouched otherwise.
    virtual bool RunCustomColor(const MQColor& start, MQColor& result) = 0;
    // An enabled item with the highlight command's swatch, checked when marked.
    virtual std::shared_ptr<MQContextMenuItem> MakeColorItem(const std::string& title, MQCommandID id, bool marked);
};

class MQColorMenuMgrFactory : public MQAbstractSingleton<MQColorMenuMgrFactory> {
public:
    ~MQColorMenuMgrFactory() override;
    // The caller owns it; null when no platform factory is installed.
    virtual std::unique_ptr<MQColorMenuMgr> Create() = 0;
    static std::unique_ptr<MQColorMenuMgr> CreateInstalled();
};
