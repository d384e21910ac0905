// The colour value of the whole system: red, green and blue on 0..65535,
// no alpha; -1 on every component is the conventional no-colour value.
#pragma once

#include <cstdint>
#include <functional>

class MQIStream;
class MQOStream;

// A plain value whose constructors and getters are constexpr, which lets other files build
// constant tables from it, as the colour menus do.
class MQColor {
public:
    // Gives black, equal to kBlack, and not the no-colour value; code that means "none" has to
    // pass -1 three times.
    constexpr MQColor() = default;
    // Stores the numbers unchecked, which is what allows -1 to be held. Callers that need a real
    // colour test IsValid.
    constexpr MQColor(int32_t red, int32_t green, int32_t blue) : mRed(red), mGreen(green), mBlue(blue) {}

    // From platform components on 0..1: each times 65535 in single
    // precision, truncated.
    static MQColor FromUnitComponents(float red, float green, float blue);

    constexpr int32_t Red() const { return mRed; }
    constexpr int32_t Green() const { return mGreen; }
    constexpr int32_t Blue() const { return mBlue; }
    // The setters don't check the range either, so a colour can turn invalid after it was made.
    void SetRed(int32_t red) { mRed = red; }
    void SetGreen(int32_t green) { mGreen = green; }
    void SetBlue(int32_t blue) { mBlue = blue; }

    // The unsigned cast lets one comparison cover both ends: -1 becomes 4294967295 and fails,
    // 65535 passes, 65536 fails.
    static constexpr bool IsValidComponent(int32_t value) { return static_cast<uint32_t>(value) < 65536u; }
    constexpr bool IsValid() const
    {
        // A single component out of range is enough to make the colour invalid, so {-1, 0, 0}
        // fails just as the no-colour value does.
        return IsValidComponent(mRed) && IsValidComponent(mGreen) && IsValidComponent(mBlue);
    }

    // Compares the three components exactly, with no tolerance. The menu lookups rely on it, so a
    // colour that is off by one through rounding counts as a different colour.
    friend constexpr bool operator==(const MQColor&, const MQColor&) = default;

    // The named integers "Red", "Green", "Blue"; a missing one keeps its component.
    void Read(MQIStream& in);
    void Write(MQOStream& out) const;

    // Standard colours, as copies.
    static MQColor Gray80();
    static MQColor Gray53();
    static MQColor Gray40();
    static MQColor Gray87();
    static MQColor Gray93();
    static MQColor Gray64();
    static MQColor Black();
    static MQColor White();
    // Holds the same value as White at present but has its own entry in the table.
    static MQColor WhiteAlt();
    static MQColor MediumBlue();
    // Follows the user's system setting: asked afresh on every call.
    static MQColor SelectedTextBackground();
    // Resets the whole table and asks the selection source again. Calling it first is optional,
    // because the table fills itself on first use.
    static void InitStandardColors();

    // The platform layer says where the system's selected-text background
    // comes from; until then a light blue stands in.
    static void SetSelectionColorSource(std::function<MQColor()> source);

    // Only declared here, since the class is still incomplete inside its own body; the constexpr
    // definitions follow the class. A new constant needs a line in both places.
    static const MQColor kBlack, kWhite, kRed, kLightenRed, kGreen, kLightGreen, kLightenGreen, kBlue, kLightenBlue,
        kDarkRed, kDarkGreen, kDarkBlue, kGranite, kDarkGray, kLightGray, kLightenGray, kWatermarkGray, kCyan,
        kMagenta, kOrange, kLightenOrange, kPink, kYellow, kLightenYellow, kPurple, kViolet, kLightenPurple, kBrown,
        kLightBrown, kBrightYellow, kBrightGreen, kBrightBlue, kBrightPink, kBrightOrange, kRevisionBlue,
        kRevisionPink, kRevisionYellow, kRevisionGreen, kRevisionGoldenrod, kRevisionBuff, kRevisionSalmon,
        kRevisionCherry, kRevisionTan, kSoftBlue, kPaleBlue, kSlateBlue, kNearBlack, kNearWhite;

private:
    // Signed and wider than the range needs, so that -1 fits.
    int32_t mRed = 0;
    int32_t mGreen = 0;
    int32_t mBlue = 0;
};

inline constexpr MQColor MQColor::kBlack{0, 0, 0};
inline constexpr MQColor MQColor::kWhite{65535, 65535, 65535};
inline constexpr MQColor MQColor::kRed{65535, 0, 0};
inline constexpr MQColor MQColor::kLightenRed{64507, 49601, 49601};
inline constexpr MQColor MQColor::kGreen{0, 65535, 0};
inline constexpr MQColor MQColor::kLightGreen{7969, 46995, 5169};
inline constexpr MQColor MQColor::kLightenGreen{49344, 61423, 48573};
inline constexpr MQColor MQColor::kBlue{0, 0, 65535};
// Also the selection colour used while no source is installed.
inline constexpr MQColor MQColor::kLightenBlue{47031, 57311, 65021};
inline constexpr MQColor MQColor::kDarkRed{40000, 0, 0};
inline constexpr MQColor MQColor::kDarkGreen{0, 40000, 0};
inline constexpr MQColor MQColor::kDarkBlue{0, 0, 40000};
// Not the Granite of the text colour table, which is 32768 on each component, so TextColorIndex
// gives -1 for this one. kDarkGray differs from its namesake there in the same way.
inline constexpr MQColor MQColor::kGranite{32896, 32896, 32896};
inline constexpr MQColor MQColor::kDarkGray{16448, 16448, 16448};
inline constexpr MQColor MQColor::kLightGray{52000, 52000, 52000};
inline constexpr MQColor MQColor::kLightenGray{54227, 54227, 54227};
inline constexpr MQColor MQColor::kWatermarkGray{61000, 61000, 61000};
inline constexpr MQColor MQColor::kCyan{0, 65535, 65535};
inline constexpr MQColor MQColor::kMagenta{65535, 0, 65535};
inline constexpr MQColor MQColor::kOrange{65535, 51400, 0};
inline constexpr MQColor MQColor::kLightenOrange{65535, 55512, 49087};
inline constexpr MQColor MQColor::kPink{65535, 44975, 44975};
inline constexpr MQColor MQColor::kYellow{65535, 65535, 0};
inline constexpr MQColor MQColor::kLightenYellow{65535, 63993, 47288};
inline constexpr MQColor MQColor::kPurple{35209, 22359, 53199};
// Equal to the text colour table's "Pink", not its "Violet": TextColorIndex returns 4 for it.
inline constexpr MQColor MQColor::kViolet{62167, 2134, 34028};
inline constexpr MQColor MQColor::kLightenPurple{53456, 48316, 60652};
inline constexpr MQColor MQColor::kBrown{22016, 11421, 1316};
inline constexpr MQColor MQColor::kLightBrown{37079, 29024, 14900};
// The same value as kYellow, so a comparison can't tell the two apart.
inline constexpr MQColor MQColor::kBrightYellow{65535, 65535, 0};
inline constexpr MQColor MQColor::kBrightGreen{13107, 65535, 0};
inline constexpr MQColor MQColor::kBrightBlue{13107, 65535, 65535};
inline constexpr MQColor MQColor::kBrightPink{65535, 13107, 65535};
inline constexpr MQColor MQColor::kBrightOrange{65535, 39321, 0};
inline constexpr MQColor MQColor::kRevisionBlue{50886, 60909, 65278};
inline constexpr MQColor MQColor::kRevisionPink{65021, 52428, 54484};
inline constexpr MQColor MQColor::kRevisionYellow{65021, 65535, 43947};
inline constexpr MQColor MQColor::kRevisionGreen{53713, 65278, 53456};
inline constexpr MQColor MQColor::kRevisionGoldenrod{64250, 52685, 14649};
inline constexpr MQColor MQColor::kRevisionBuff{64764, 60909, 40349};
inline constexpr MQColor MQColor::kRevisionSalmon{63736, 44718, 36494};
inline constexpr MQColor MQColor::kRevisionCherry{64507, 42148, 46260};
inline constexpr MQColor MQColor::kRevisionTan{65021, 61937, 51143};
inline constexpr MQColor MQColor::kSoftBlue{43947, 48316, 57568};
inline constexpr MQColor MQColor::kPaleBlue{54227, 56026, 60138};
inline constexpr MQColor MQColor::kSlateBlue{20046, 28527, 37522};
inline constexpr MQColor MQColor::kNearBlack{9766, 9766, 9766};
inline constexpr MQColor MQColor::kNearWhite{61937, 61937, 62194};
