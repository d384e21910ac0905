// Collects the non-empty text of a run of sibling elements of one name.
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"

#include <vector>

class MQXMLStringVectorCollectionReader : public MQXMLCollectionReader {
public:
    using MQXMLCollectionReader::MQXMLCollectionReader;

    void ReadOne() override;
    const std::vector<MQString>& GetStrings() const { return mStrings; }

private:
    std::vector<MQString> mStrings;
};
