// The security record's stream form.
#include "Common/Framework/MQDocumentSecurity.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

MQDocumentSecurity::~MQDocumentSecurity() = default;

// The bool goes without a key, so any field added here needs its counterpart at the same place in
// Write.
void MQDocumentSecurity::Read(MQIStream& stream) { stream >> mSecure; }

void MQDocumentSecurity::Write(MQOStream& stream) const { stream << mSecure; }
