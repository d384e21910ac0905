// The process-wide maker of XML cursor objects.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

#include <memory>

class MQXML;

class MQXMLFactory : public MQAbstractSingleton<MQXMLFactory> {
public:
    ~MQXMLFactory() override = default;

    virtual std::unique_ptr<MQXML> NewXML() = 0;
    // The text without the characters an XML document cannot hold.
    virtual MQString ToXMLString(const MQString& text) = 0;

    // The installed factory; the Xerces one is installed on first use, since a
    // static initialiser in a static library would be dropped by the linker.
    static MQXMLFactory& Get();
};
