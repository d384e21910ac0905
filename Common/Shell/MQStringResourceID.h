// The shell's texts: identifiers of the "Marrowquill" and "Additional
// Strings" lists (entry n of a list file is the text of index n), and the
// colour constants the script text's drawing compares with.
#pragma once

#include "Common/Foundation/MQNamedId.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>

using MQStringResourceID = MQNamedId;

namespace MQMarrowquillStrings {

inline constexpr const char* kListName = "Marrowquill";
inline constexpr std::int32_t kCount = 555;

// The identifier of one entry; index must lie in 0 .. kCount - 1.
const MQStringResourceID& Id(std::int32_t index);

} // namespace MQMarrowquillStrings

namespace MQAdditionalStrings {

inline constexpr const char* kListName = "Additional Strings";
inline constexpr std::int32_t kCount = 444;

const MQStringResourceID& Id(std::int32_t index);

} // namespace MQAdditionalStrings

// Identifiers the shell and its neighbours name.
extern const MQStringResourceID& kStrScript;                // "Marrowquill" 16
extern const MQStringResourceID& kStrIndexCardsJob;         // "Marrowquill" 20
extern const MQStringResourceID& kStrTextJob;               // "Marrowquill" 44
extern const MQStringResourceID& kStrCancel;                // "Marrowquill" 69
extern const MQStringResourceID& kStrText;                  // "Marrowquill" 148
extern const MQStringResourceID& kStrCannotOpenDocument;    // "Marrowquill" 149
extern const MQStringResourceID& kStrOpenPlainTextAs;       // "Marrowquill" 335
extern const MQStringResourceID& kStrCannotOpenDictionary;  // "Marrowquill" 336
extern const MQStringResourceID& kStrOpenRTFAs;             // "Marrowquill" 345
extern const MQStringResourceID& kStrPrintPreviewTitle;     // "Additional Strings" 214

// The colours are MQColor's own constants under the names the script code uses.
inline const MQColor& kRedColor = MQColor::kRed;
inline const MQColor& kBlueColor = MQColor::kBlue;
inline const MQColor& kBlackColor = MQColor::kBlack;
