// Text helpers that reach other services: the display scale, the
// measurement parser, files and the spelling engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class MQFileSpec;
class MQString;

// The display scale as a percentage; 100 until the graphics side sets it.
void SetDisplayScalePercent(float percent);
float GetDisplayScalePercent();

// Above 125 % the value is scaled by the whole percentage (truncating);
// otherwise it is returned unchanged.
int64_t ScalePercentOver125(int64_t value);

// A measurement (inches when no unit is given) in whole points, halves
// rounded upwards; false when the text is not a measurement.
bool ParseMeasurementToPoints(const std::string& text, int32_t& points);

// The text becomes the whole file, made with its folder when missing. The
// bytes go to a new file that replaces the old one only once complete, so a
// failed write leaves the old file as it was; failures raise MQFileException.
// An empty text changes nothing.
void WriteStringToFile(const MQString& text, const MQFileSpec& spec);

// Hands the word to the learner as given, in upper case, in title case and
// in lower case, in that order; true when any of the four was learnt.
bool LearnWordInAllCases(const MQString& word, const std::function<bool(const MQString&)>& learn);
