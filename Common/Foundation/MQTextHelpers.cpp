// Text helpers over the display scale, measurements, files and spelling.
#include "Common/Foundation/MQTextHelpers.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <atomic>
#include <filesystem>
#include <system_error>

namespace {

std::atomic<float> sDisplayScale{100.0f};

// Makes the folder and any missing folders above it.
void MakeFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return;
    std::filesystem::create_directories(folder, error);
    if (error)
        MQFilePaths::ThrowForErrno(error.value(), folder);
}

} // namespace

void SetDisplayScalePercent(float percent)
{
    sDisplayScale.store(percent, std::memory_order_relaxed);
}

float GetDisplayScalePercent()
{
    return sDisplayScale.load(std::memory_order_relaxed);
}

int64_t ScalePercentOver125(int64_t value)
{
    const float scale = GetDisplayScalePercent();
    if (!(scale > 125.0f))
        return value;
    return static_cast<int64_t>(scale) * value / 100;
}

bool ParseMeasurementToPoints(const std::string& text, int32_t& points)
{
    const MQMeasurement measurement(text, MQMeasurement::kInches);
    if (!measurement.IsValid())
        return false;
    points = RoundToInt(measurement.GetPoints());
    return true;
}

void WriteStringToFile(const MQString& text, const MQFileSpec& spec)
{
    if (text.empty())
        return;
    const std::filesystem::path target(spec.GetNativePath());
    if (target.empty() || !target.has_filename())
        throw MQPathNotFoundException(spec.GetPath());
    MakeFolders(target.parent_path());
    MQAtomicFileWriter::WriteFile(target.native(), text.str());
}

bool LearnWordInAllCases(const MQString& word, const std::function<bool(const MQString&)>& learn)
{
    MQString upper = word;
    ToUpperRange(upper.str().begin(), upper.str().end());
    MQString title = upper;
    ToTitleCaseRange(title.str().begin(), title.str().end());
    MQString lower = word;
    ToLowerRange(lower.str().begin(), lower.str().end());
    // Every spelling is offered, even after one was learnt.
    bool learnt = learn(word);
    learnt = learn(upper) || learnt;
    learnt = learn(title) || learnt;
    learnt = learn(lower) || learnt;
    return learnt;
}
