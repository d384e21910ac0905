// The null platform document.
#include "Common/Framework/MQNullPlatformDocument.h"

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQNullWindow.h"

// The window is made up front, so GetWindow has one to answer from the start.
MQNullPlatformDocument::MQNullPlatformDocument() : mWindow(std::make_shared<MQNullWindow>()) {}

MQNullPlatformDocument::~MQNullPlatformDocument() = default;

// Ownership stays with mWindow; callers must not delete the pointer.
MQWindow* MQNullPlatformDocument::GetWindow() { return mWindow.get(); }

MQFileSpec MQNullPlatformDocument::GetFileSpec() { return MQFileSpec(); }
