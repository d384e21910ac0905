// The delegate's default answers: nothing vetoed.
#include "Common/Framework/MQDocumentDelegate.h"

MQDocumentDelegate::~MQDocumentDelegate() = default;

void MQDocumentDelegate::TitleChanged(MQDocument&, const MQString&) {}

bool MQDocumentDelegate::CanClose(MQDocument&) { return true; }

// Hands the requested value straight back, so without an override a window state change is neither
// refused nor altered, whichever way it goes.
bool MQDocumentDelegate::SetWindowStateAllowed(MQDocument&, bool allowed) { return allowed; }

bool MQDocumentDelegate::IsWindowStateAllowed(MQDocument&) { return true; }

bool MQDocumentDelegate::HasControl(MQDocument&) { return true; }
