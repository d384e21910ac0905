// The XML factory over Xerces-C: owns the library's initialisation.
#pragma once

#include "Common/XMLFormat/MQXMLFactory.h"

class MQXercesXMLFactory : public MQXMLFactory {
public:
    MQXercesXMLFactory() = default;
    ~MQXercesXMLFactory() override;

    std::unique_ptr<MQXML> NewXML() override;
    MQString ToXMLString(const MQString& text) override;

    // Initialises Xerces once per process, without DTD loading and without
    // its network accessor (Debian's build would otherwise fetch URLs).
    static void InitializeLibrary();

private:
    bool mInitialized = false;
};
