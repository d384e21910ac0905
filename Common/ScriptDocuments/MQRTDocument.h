// The plain text document: a rich text on pages with its window state,
// stored as a data stream (signature, header, text, window state) whose
// saves and reads report their progress.
#pragma once

#include "Common/ScriptDocuments/MQRTText.h"

#include "TelaText/Common/MQTelaDocument.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQIStream;
class MQPlatformDocument;

class MQRTDocument : public MQTelaDocument {
public:
    // A new empty text with one-inch side margins; the platform document
    // may be null (a document no window shows).
    explicit MQRTDocument(MQPlatformDocument* platform = nullptr);
    ~MQRTDocument() override;

    // Reads are whole documents of this kind only: a stream that is not a
    // data stream raises std::bad_cast, one without the signature
    // MQNotAMarrowquillFileException, a cut-off one "Corrupted file".
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) override;

    // The installed lists of this kind of document (none without them).
    std::vector<MQSaveAsFormat> GetExportFormats() override;
    std::vector<MQSaveAsFormat> GetNativeFormats() override;
    MQSaveAsFormat GetPDFWriter() override;
    bool SaveAsPDF() override;

    // A data stream holding a text document this version can read.
    static bool CanRead(MQIStream& stream);

    MQRTText& GetText() const { return *mText; }
    std::shared_ptr<MQRTText> GetTextPtr() const { return mText; }

    // The flag of the header written, and the one of the header last read:
    // a file read with it set keeps the window where it is.
    bool GetHeaderFlag() const { return mHeaderFlag; }
    void SetHeaderFlag(bool flag) { mHeaderFlag = flag; }
    bool GetWindowStateFlag() const { return mWindowStateFlag; }
    // The stream's length after the last read or write: the progress total
    // of the next save.
    std::int32_t GetStoredSize() const { return mStoredSize; }

private:
    static std::shared_ptr<MQRTText> MakeText(MQUndoMgr* undoMgr, MQTextListener* listener);
    void SetDefaultMargins();

    std::shared_ptr<MQRTText> mText;
    bool mHeaderFlag = false;
    bool mWindowStateFlag = false;
    std::int32_t mStoredSize = 0;
};
