// The pasteboards on Qt: the general one is the system clipboard; Qt has no
// drag pasteboard, so the current drag's data is kept here in-process.
#pragma once

#include "Common/Framework/MQClipboardImp.h"

class QMimeData;
class QString;

class MCClipboard : public MQClipboardImp {
public:
    MCClipboard();
    ~MCClipboard() override;

    bool HasData(const MQFourCharCode& type, int32_t pasteboard) override;
    void PutData(const MQFourCharCode& type, const MQMemObject& block, int32_t pasteboard) override;
    // Text comes as script text: what it cannot hold is left out, and the
    // writer told (MQTellLeftOut).
    std::unique_ptr<MQMemObject> GetData(const MQFourCharCode& type, int32_t pasteboard) override;
    void Clear(int32_t pasteboard) override;

    // The text type is plain text ("text/plain"); any other type is
    // "application/x-marrowquill-" and its name (its text, or its code in
    // decimal), with bytes that may not stand in a MIME type %-escaped.
    static QString MimeTypeFor(const MQFourCharCode& type);

    // The drag in progress: what a drag source hands to QDrag, and what a
    // drop target makes current before the core reads the drag pasteboard.
    const QMimeData& GetDragData() const;
    void SetDragData(const QMimeData& data);

    static void Install();

private:
    // The data of the type; leftOut counts what text could not hold.
    std::unique_ptr<MQMemObject> ReadData(const MQFourCharCode& type, int32_t pasteboard, int& leftOut);

    std::unique_ptr<QMimeData> mDrag;
};
