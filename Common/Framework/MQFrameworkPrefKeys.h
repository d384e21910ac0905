// The framework's preference keys; the application shell reads and writes them.
#pragma once

namespace MQFrameworkPrefKeys {

// Boolean, default true: Home, End and Command with them move as a word
// processor's do.
inline constexpr const char* kNavigationKeysMimicWord = "Navigation Keys Mimic Word";
// Boolean, default true: usage tracking is on.
inline constexpr const char* kUsageTrackingEnabled = "Metrona logging enable";

} // namespace MQFrameworkPrefKeys
