// Opens an RTF file: as a text, its characters with their fonts, sizes,
// styles, alignment and indents (a script takes the style sheet's elements
// instead of indents); or, for a script, only its characters as plain text
// into a memory block, which the plain text importer then reads.
#pragma once

#include "Common/Formats/MQImportObject.h"
#include "Common/Formats/MQRTFText.h"
#include "Common/Framework/MQFontSpec.h"

#include <cstddef>

class MQMemObject;

class MQRTFImportObject : public MQImportObject {
public:
    // Runs of format applied to the text in one step.
    static constexpr std::size_t kRunsPerStep = 64;

    // The text with its format, into the target.
    MQRTFImportObject(MQTextInterface* target, MQIStream* input, const MQString& fileName);
    // Only the characters, appended to the block.
    MQRTFImportObject(MQTextInterface* target, MQIStream* input, MQMemObject& plainText, const MQString& fileName);

    bool TakeStep(int* progress) override;
    // The stream size and one.
    int GetTotalSteps() override;

    // The bytes were not RTF (the user was told); what was read is not kept.
    bool HasFailed() const { return mFailed; }
    // Characters Mac Roman cannot hold, each now "?".
    int GetUnheldCount() const { return mRead.unheld; }

private:
    bool ReadAll();
    void ApplyRuns();

    MQMemObject* mPlainText = nullptr;
    bool mStarted = false;
    bool mFailed = false;
    MQRTFTextResult mRead;
    std::int32_t mTextStart = 0;
    std::size_t mNextRun = 0;
    // The inserted text's alignment and font; a run of others sets its own.
    int mAlignment = 0;
    MQFontSpec mInserted;
};
