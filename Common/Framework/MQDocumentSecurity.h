// A document's security record: whether it is a secure document, which the
// Save and Save As commands refuse to save.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

class MQDocumentSecurity : public MQStreamObject {
public:
    MQDocumentSecurity() = default;
    explicit MQDocumentSecurity(bool secure) : mSecure(secure) {}
    ~MQDocumentSecurity() override;

    // The flag alone, as a bool.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    bool IsSecure() const { return mSecure; }
    void SetSecure(bool secure) { mSecure = secure; }

    // The stream id takes no part.
    friend bool operator==(const MQDocumentSecurity& a, const MQDocumentSecurity& b)
    {
        return a.mSecure == b.mSecure;
    }

private:
    bool mSecure = false;
};
