/*
 * Starts and stops Xerces for the process and hands out the MQXML objects and cleaned strings that
 * rest on it. NewXML and ToXMLString both go through InitializeLibrary first, and a process-wide
 * flag makes repeated calls return at once. Either call also marks its factory as a user of the
 * library, and the destructor of a marked factory shuts the library down.
 */
#include "Common/XMLFormat/MQXercesXMLFactory.h"

#include "Common/Foundation/MQException.h"
#include "Common/XMLFormat/MQXercesTranscode.h"
#include "Common/XMLFormat/MQXercesXML.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLNetAccessor.hpp>

#include <cstdlib>

namespace {
bool gLibraryInitialized = false;
}

MQXercesXMLFactory::~MQXercesXMLFactory()
{
    if (mInitialized && gLibraryInitialized) {
        xercesc::XMLPlatformUtils::Terminate();
        // Clearing the flag lets a later InitializeLibrary start Xerces again.
        gLibraryInitialized = false;
    }
}

void MQXercesXMLFactory::InitializeLibrary()
{
    if (gLibraryInitialized)
        return;
    // Debian's Xerces honours this and then never reads a DTD at all.
    setenv("XERCES_DISABLE_DTD", "1", 0);
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException& e) {
        throw MQException("The XML library cannot start: " + MQXercesTranscode::FromXMLCh(e.getMessage()));
    }
    // No document of ours is ever allowed to make the library open a URL.
    delete xercesc::XMLPlatformUtils::fgNetAccessor;
    // Terminate deletes this pointer as well, so it must not keep the freed address.
    xercesc::XMLPlatformUtils::fgNetAccessor = nullptr;
    gLibraryInitialized = true;
}

std::unique_ptr<MQXML> MQXercesXMLFactory::NewXML()
{
    InitializeLibrary();
    mInitialized = true;
    return std::make_unique<MQXercesXML>();
}

MQString MQXercesXMLFactory::ToXMLString(const MQString& text)
{
    InitializeLibrary();
    mInitialized = true;
    return MQXercesTranscode::Clean(text);
}
