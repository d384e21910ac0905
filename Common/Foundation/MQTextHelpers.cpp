// Text helpers over the display scale, measurements, files and spelling.
#include "Common/Foundation/MQTextHelpers.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <atomic>
#include <cerrno>

namespace {

std::atomic<float> sDisplayScale{100.0f};

// Makes the folder and any missing folders above it.
void MakeFolder(const MQDirectorySpec& folder)
{
    if (folder.IsEmpty() || folder.Exists())
        return;
    const std::string parentPath = folder.GetParentPath();
    if (parentPath.empty())
        throw MQPathNotFoundException(folder.GetPath());
    const MQDirectorySpec parent = MQDirectoryFactory::GetInstance()->GetSpecForPath(parentPath);
    if (parent.IsEmpty() || parent == folder)
        throw MQPathNotFoundException(folder.GetPath());
    MakeFolder(parent);
    MQDirectory(parent).CreateSubdirectory(folder.GetName());
    if (!folder.Exists())
        throw MQPathNotFoundException(folder.GetPath());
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
    if (spec.IsEmpty() || spec.GetName().empty())
        throw MQPathNotFoundException(spec.GetPath());
    const MQDirectorySpec folderSpec = spec.GetDirectorySpec();
    MakeFolder(folderSpec);
    MQDirectory folder(folderSpec);

    // A name of our own beside the target, so the rename stays on one volume.
    std::string temporaryName;
    for (int attempt = 0;; ++attempt) {
        temporaryName = "." + spec.GetName() + ".mqsave" + std::to_string(attempt);
        if (!MQFileSpec(folderSpec, temporaryName).Exists())
            break;
    }
    MQFile temporary = folder.GetFile(temporaryName, 5);
    try {
        MQFileStream stream(temporary, MQFileStream::kWrite);
        if (stream.GetOpenError() != 0)
            throw MQFileException(stream.GetOpenError());
        stream.SetLength(0);
        stream.Write(text.c_str(), static_cast<int32_t>(text.length()));
        stream.Close();
        if (const int result = temporary.MoveTo(spec, true); result != 0)
            throw MQFileException(result);
    } catch (...) {
        folder.DeleteEntry(temporaryName);
        throw;
    }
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
