// The watermark dialog's logic: one text that the document prints and shows
// as its watermark. The platform shows it through the factory's dialogs.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>
#include <string>

class MQTelaDocument;

class MQWatermarkDialog {
public:
    // The document is not owned; may be null.
    explicit MQWatermarkDialog(MQTelaDocument* document) : mDocument(document) {}
    MQWatermarkDialog(const MQWatermarkDialog&) = delete;
    MQWatermarkDialog& operator=(const MQWatermarkDialog&) = delete;
    virtual ~MQWatermarkDialog();

    // Shows the dialog; the base shows nothing. The command drops the object
    // when Run returns: a dialog that stays open keeps what it needs itself.
    virtual void Run() {}

    // The watermark text the field starts with; empty without a document.
    std::string GetText() const;
    // The watermark becomes the text (told to the watermark's observers) and
    // the document is modified; then the document is forgotten, so that a
    // second OK changes nothing.
    void DoOK(const std::string& text);

    MQTelaDocument* GetDocument() const { return mDocument; }

    // The field keeps at most this many characters.
    static constexpr std::size_t kMaxLength = 57;

private:
    MQTelaDocument* mDocument;
};

class MQWatermarkDialogFactory : public MQAbstractSingleton<MQWatermarkDialogFactory> {
public:
    ~MQWatermarkDialogFactory() override;
    virtual std::unique_ptr<MQWatermarkDialog> CreateDialog(MQTelaDocument* document) = 0;
};
