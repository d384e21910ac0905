/*
 * Appends each visited element's text in visiting order, duplicates included, and skips empty
 * ones.
 */
#include "Common/XMLFormat/MQXMLStringVectorCollectionReader.h"

#include "Common/XMLFormat/MQXML.h"

void MQXMLStringVectorCollectionReader::ReadOne()
{
    MQString text = mXML.GetText();
    if (!text.str().empty())
        mStrings.push_back(std::move(text));
}
