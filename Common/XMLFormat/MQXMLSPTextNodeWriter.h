// Writes a "Text" run of script text: bare when the run is in its
// paragraph element's font, with every attribute otherwise.
#pragma once

#include "Common/XMLFormat/MQXMLTelaTextNodeWriter.h"

class MQSPText;

class MQXMLSPTextNodeWriter : public MQXMLTelaTextNodeWriter {
public:
    MQXMLSPTextNodeWriter(MQXML& xml, const MQSPText& text, const MQRange& run);

    void WriteAttributes() override;

private:
    const MQSPText& mScriptText;
};
