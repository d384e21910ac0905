// The watermark dialog's logic.
#include "TelaText/Common/MQWatermarkDialog.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaDocument.h"

namespace {

// The document's own text: a script's, not its title page.
MQMultiPageText* PagesOf(MQTelaDocument& document)
{
    MQTextInterface* text = document.GetTextInterface();
    // The cast gives null for a document without a text as well as for a text of another kind, so
    // callers test one pointer.
    return dynamic_cast<MQMultiPageText*>(text);
}

} // namespace

MQWatermarkDialog::~MQWatermarkDialog() = default;

MQWatermarkDialogFactory::~MQWatermarkDialogFactory() = default;

std::string MQWatermarkDialog::GetText() const
{
    MQMultiPageText* pages = mDocument != nullptr ? PagesOf(*mDocument) : nullptr;
    return pages != nullptr ? pages->GetWatermarkText() : std::string();
}

void MQWatermarkDialog::DoOK(const std::string& text)
{
    if (mDocument == nullptr)
        return;
    MQTelaDocument* document = mDocument;
    // Forgotten before the text is set, so that an observer calling DoOK again finds no document
    // and returns.
    mDocument = nullptr;
    // A text of 60 bytes loses its last three here.
    if (MQMultiPageText* pages = PagesOf(*document))
        pages->SetWatermarkText(text.substr(0, kMaxLength), true);
    document->SetModified(true);
}
