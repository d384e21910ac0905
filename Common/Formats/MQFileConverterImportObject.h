// Opens a file converter file as a script, one record (or, in an older
// file without header, one line) a step. Damage (a record longer than
// the file, a text record too short for its element number) stops the
// import short of the end, and the caller keeps nothing.
#pragma once

#include "Common/Formats/MQImportObject.h"

#include <cstdint>
#include <string>

class MQSPText;

class MQFileConverterImportObject : public MQImportObject {
public:
    MQFileConverterImportObject(MQSPText* target, MQIStream* input, const MQString& fileName);

    bool TakeStep(int* progress) override;
    // The stream size.
    int GetTotalSteps() override;

    bool HasHeader() const { return mHeader; }
    bool IsDamaged() const { return mDamaged; }
    // Characters of a file without header that Mac Roman cannot hold.
    int GetUnheldCount() const { return mUnheld; }

private:
    void ReadRecord();
    void ReadLine();
    void AddParagraph(const std::string& text, std::int32_t typeCode);
    MQSPText& Script() const;

    bool mStarted = false;
    bool mHeader = false;
    bool mDamaged = false;
    std::int32_t mTotal = 0;
    // A file without header, decoded whole, and how far it was read.
    std::string mLines;
    std::size_t mLinesDone = 0;
    int mUnheld = 0;
};
