// Writes a "Text" run of script text: bare when the run is in its
// paragraph element's font, with every attribute otherwise.
#pragma once

#include "Common/XMLFormat/MQXMLTelaTextNodeWriter.h"

class MQElement;
class MQSPText;

class MQXMLSPTextNodeWriter : public MQXMLTelaTextNodeWriter {
public:
    // The element of the run's paragraph (null: the default element); the
    // run lies inside one paragraph, so its writer looks it up once.
    MQXMLSPTextNodeWriter(MQXML& xml, const MQSPText& text, const MQRange& run, const MQElement* element);

    void WriteAttributes() override;

private:
    const MQElement* mElement;
};
