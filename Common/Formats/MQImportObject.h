// Base of the importers: reads one input stream, step by step under a
// progress dialog, into one text. The caller keeps what was read only when
// the stream stands at its end afterwards.
#pragma once

#include "Common/Foundation/MQIncrementalActionTaker.h"
#include "Common/Foundation/MQString.h"

class MQIStream;
class MQTextInterface;

class MQImportObject : public MQIncrementalActionTaker {
public:
    // The text and the stream stay the caller's.
    MQImportObject(MQTextInterface* target, MQIStream* input, const MQString& fileName);

    // Runs to the end (or until stopped) and answers the runner's result.
    int Import();

    void OnStopped() override {}

protected:
    MQTextInterface* GetTarget() const { return mTarget; }
    MQIStream* GetInput() const { return mInput; }
    const MQString& GetFileName() const { return mFileName; }

private:
    MQTextInterface* mTarget;
    MQIStream* mInput;
    MQString mFileName;
};
