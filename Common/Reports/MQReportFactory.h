// Makes the documents reports write into, and tells their windows what a
// report did; the desktop installs its own.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>

class MQDocument;
class MQSPDocument;
class MQTelaDocument;
class MQTelaText;

class MQReportFactory : public MQAbstractSingleton<MQReportFactory> {
public:
    // A new untitled document with its window (when the platform has
    // windows) and the text the report writes into.
    struct NewDocument {
        MQTelaDocument* document = nullptr;
        MQTelaText* text = nullptr;
    };

    ~MQReportFactory() override;

    // The options dialog of the report command for the document; confirmed,
    // it runs the report. Nothing where the platform has no dialogs.
    virtual void ShowReportDialog(std::int32_t /*command*/, MQSPDocument& /*document*/) {}
    virtual NewDocument NewTextDocument() = 0;
    virtual NewDocument NewScriptDocument() = 0;
    // The new window takes the frame of the source document's window, when
    // both have one.
    virtual void PlaceLike(MQTelaDocument& /*document*/, MQDocument& /*source*/) {}
    // The new window's text display is busy while the report is written.
    virtual void SetBusy(MQTelaDocument& /*document*/, bool /*busy*/) {}
    // The text was scrolled to its start: the view follows.
    virtual void Scrolled(MQTelaDocument& /*document*/) {}
};
