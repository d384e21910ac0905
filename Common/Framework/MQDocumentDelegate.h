// What a collaboration session may say about a document it shares: it hears
// of title changes and may keep the document open, keep its window state
// and keep it from reporting unsaved changes.
#pragma once

#include "Common/Foundation/MQString.h"

class MQDocument;

class MQDocumentDelegate {
public:
    MQDocumentDelegate() = default;
    MQDocumentDelegate(const MQDocumentDelegate&) = delete;
    MQDocumentDelegate& operator=(const MQDocumentDelegate&) = delete;
    virtual ~MQDocumentDelegate();

    virtual void TitleChanged(MQDocument& document, const MQString& title);
    virtual bool CanClose(MQDocument& document);
    virtual bool SetWindowStateAllowed(MQDocument& document, bool allowed);
    virtual bool IsWindowStateAllowed(MQDocument& document);
    // A document whose delegate answers false never reports unsaved changes.
    virtual bool HasControl(MQDocument& document);
};
