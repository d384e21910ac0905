// The base of every export object: the source text, the stream it writes
// (owned) and the output name, the steps run under a progress window, and a
// script's dual dialogues laid out as ordinary paragraphs for the object's
// whole life.
#pragma once

#include "Common/Foundation/MQIncrementalActionTaker.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQCoreExportObject.h"

#include <cstdint>
#include <memory>

class MQMemObject;
class MQMultiPageText;
class MQOStream;
class MQSPText;
class MQTextInterface;

class MQExportObject : public MQCoreExportObject, public MQIncrementalActionTaker {
public:
    // The string resource of the main list whose text, followed by the
    // output name, is the progress message.
    static constexpr std::int32_t kProgressMessageIndex = 211;

    // Takes the stream; memory, when given, is the block behind it, which
    // ExportToMemory answers. A script text has its dual dialogues expanded.
    MQExportObject(MQTextInterface* text, std::unique_ptr<MQOStream> stream, const MQString& outputName,
                   MQMemObject* memory = nullptr);
    // Collapses the dual dialogues again; a failure there is told once and
    // the dual dialogues not rebuilt stay recorded for a later collapse.
    ~MQExportObject() override;

    // Every step under a progress window; 0. Step failures pass out.
    int Export() override;
    // Export, then the bytes of the memory block; null and 0 without one.
    std::int32_t ExportToMemory(const char*& bytes) override;

    MQMultiPageText* GetSourceText() const { return mText; }
    MQSPText* GetScriptText() const;
    MQOStream* GetStream() const { return mStream.get(); }
    const MQString& GetOutputName() const { return mOutputName; }

    void OnStopped() override {}

private:
    MQMultiPageText* mText = nullptr;
    std::unique_ptr<MQOStream> mStream;
    MQString mOutputName;
    MQMemObject* mMemory = nullptr;
};

// Two scripts with their dual dialogues laid out as ordinary paragraphs for
// the guard's life (a comparison reads both so), the first expanded first
// and collapsed first. Neither may be null. A collapse that fails is told
// once and keeps its dual dialogues recorded for a later collapse; the
// other script is collapsed all the same.
class StExpandDualDialogues {
public:
    StExpandDualDialogues(MQSPText* first, MQSPText* second);
    ~StExpandDualDialogues();
    StExpandDualDialogues(const StExpandDualDialogues&) = delete;
    StExpandDualDialogues& operator=(const StExpandDualDialogues&) = delete;

private:
    MQSPText* mFirst;
    MQSPText* mSecond;
};
