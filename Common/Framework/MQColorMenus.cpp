// The colour tables and the current highlight colour.
#include "Common/Framework/MQColorMenus.h"

#include <array>
#include <mutex>

namespace {

struct NamedColor {
    const char* name;
    MQColor color;
};

// The position is the index that TextColorAt and TextColorName take, so reordering changes what a
// stored index means. A missing entry would still compile but leave a null name, which the
// comparison in ColorFromTextColorName must not meet.
constexpr std::array<NamedColor, kMQTextColorCount> kTextColors{{
    {"White", {65535, 65535, 65535}},
    {"Yellow", {64512, 62320, 1327}},
    {"Orange", {65535, 25738, 652}},
    {"Red", {56683, 2242, 1698}},
    {"Pink", {62167, 2134, 34028}},
    {"Violet", {18147, 0, 42302}},
    {"Blue", {0, 0, 54272}},
    {"Cyan", {577, 43860, 60159}},
    {"Light Green", {7969, 46995, 5169}},
    {"Green", {0, 25775, 4528}},
    {"Brown", {22016, 11421, 1316}},
    {"Light Brown", {37079, 29024, 14900}},
    {"Light Gray", {49152, 49152, 49152}},
    {"Granite", {32768, 32768, 32768}},
    {"Dark Gray", {16384, 16384, 16384}},
    {"Black", {0, 0, 0}},
}};

constexpr MQColor kWhite{65535, 65535, 65535};

// 1453 to 1463 in menu order: the bright ones, then the light shades.
constexpr std::array<MQColor, 11> kHighlightColors{{
    {13107, 65535, 0},
    {13107, 65535, 65535},
    {65535, 13107, 65535},
    {65535, 39321, 0},
    {64507, 49601, 49601},
    {65535, 55512, 49087},
    {65535, 63993, 47288},
    {49344, 61423, 48573},
    {47031, 57311, 65021},
    {53456, 48316, 60652},
    {54227, 54227, 54227},
}};

// Guards sCurrentHighlight. A colour is three integers, so an unguarded reader could see a mix of
// the old and new ones.
std::mutex sHighlightMutex;
// Must equal the colour of kBrightYellowHighlight, which GetDefaultHighlightColor returns.
MQColor sCurrentHighlight = MQColor(65535, 65535, 0);

} // namespace

MQColor TextColorAt(int index)
{
    // Tested before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= kMQTextColorCount)
        return kMQInvalidColor;
    return kTextColors[static_cast<std::size_t>(index)].color;
}

int TextColorIndex(const MQColor& color)
{
    // Only exact values match: pure yellow {65535, 65535, 0} gives -1, as the table's Yellow is
    // {64512, 62320, 1327}.
    for (int i = 0; i < kMQTextColorCount; ++i)
        if (kTextColors[static_cast<std::size_t>(i)].color == color)
            return i;
    return -1;
}

MQColor ColorFromTextColorName(const std::string& name)
{
    for (const NamedColor& named : kTextColors)
        if (name == named.name)
            return named.color;
    return kMQInvalidColor;
}

const char* TextColorName(int index)
{
    // An empty string rather than null, so the result can go straight into a std::string.
    if (index < 0 || index >= kMQTextColorCount)
        return "";
    return kTextColors[static_cast<std::size_t>(index)].name;
}

MQColor ColorForColorMenuId(MQCommandID id)
{
    if (id == MQCommandIDs::kBrightYellowHighlight)
        return MQColor(65535, 65535, 0);
    // The id's distance from the first one is the index: 1461 - 1453 = 8, the light blue {47031,
    // 57311, 65021}. The eleven entries and the id range must change together.
    if (id >= MQCommandIDs::kFirstHighlightColor && id <= MQCommandIDs::kLastHighlightColor)
        return kHighlightColors[static_cast<std::size_t>(id - MQCommandIDs::kFirstHighlightColor)];
    return kWhite;
}

MQColor GetDefaultHighlightColor()
{
    return ColorForColorMenuId(MQCommandIDs::kBrightYellowHighlight);
}

MQColor HighlightColorForMenuId(MQCommandID id)
{
    // kDefaultHighlight is 1451, outside the range of fixed colours, so without this case it would
    // come out white.
    return id == MQCommandIDs::kDefaultHighlight ? GetDefaultHighlightColor() : ColorForColorMenuId(id);
}

MQColor GetCurrentHighlightColor()
{
    std::lock_guard<std::mutex> lock(sHighlightMutex);
    // The copy is made before the lock is released.
    return sCurrentHighlight;
}

void SetCurrentHighlightColor(const MQColor& color)
{
    std::lock_guard<std::mutex> lock(sHighlightMutex);
    sCurrentHighlight = color;
}

bool IsCustomHighlightColor(const MQColor& color)
{
    // These two ids lie outside the loop's range and need their own test. kNoHighlight maps to
    // white, so white is not custom.
    if (color == ColorForColorMenuId(MQCommandIDs::kNoHighlight)
        || color == ColorForColorMenuId(MQCommandIDs::kBrightYellowHighlight))
        return false;
    for (MQCommandID id = MQCommandIDs::kFirstHighlightColor; id <= MQCommandIDs::kLastHighlightColor; ++id)
        if (color == ColorForColorMenuId(id))
            return false;
    return true;
}

MQColorMenuMgr::~MQColorMenuMgr() = default;

std::shared_ptr<MQContextMenuItem> MQColorMenuMgr::MakeColorItem(const std::string& title, MQCommandID id, bool marked)
{
    return std::make_shared<MQContextMenuItem>(title, id, true, marked, MQContextMenuItem::kPlainKind);
}

MQColorMenuMgrFactory::~MQColorMenuMgrFactory() = default;

std::unique_ptr<MQColorMenuMgr> MQColorMenuMgrFactory::CreateInstalled()
{
    // Nothing is cached: each call looks up the factory and asks it again.
    MQColorMenuMgrFactory* factory = GetInstance();
    return factory != nullptr ? factory->Create() : nullptr;
}
