// A range of scenes typed for printing, as the pages those scenes lie on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MQScript;

namespace MQScriptPrintOptions {

// Spaces removed, then split at each separator, empty pieces dropped:
// "1 - 5 ,, 7" with ", " gives "1-5" and "7".
std::vector<std::string> Tokenize(const std::string& text, const std::string& separators);

// The label a range names each scene by: its number, or its place in the
// list (from 1) unless some scene has that number; then none (empty).
std::vector<std::string> SceneLabels(const MQScript& script);

// The scenes (indices in the scene list, ascending, each once) that a
// range such as "1-5, 7, 12A" names. A range written backwards names the
// same scenes; an end that names no scene leaves the other end alone.
std::vector<std::int32_t> ScenesOfRange(const std::string& text, const MQScript& script);

} // namespace MQScriptPrintOptions

// The page labels of the named scenes, sorted as texts and joined by ","
// ("10,9"); empty when the range names no scene, which prints all pages.
std::string ScenesToPageRange(const std::string& text, const MQScript& script);
