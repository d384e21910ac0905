// The watermark dialog's logic.
#include "TelaText/Common/MQWatermarkDialog.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQTelaDocument.h"

MQWatermarkDialog::~MQWatermarkDialog() = default;

MQWatermarkDialogFactory::~MQWatermarkDialogFactory() = default;

std::string MQWatermarkDialog::GetText() const
{
    if (mDocument == nullptr || mDocument->GetMultiPageText() == nullptr)
        return {};
    return mDocument->GetMultiPageText()->GetWatermarkText();
}

void MQWatermarkDialog::DoOK(const std::string& text)
{
    if (mDocument == nullptr)
        return;
    MQTelaDocument* document = mDocument;
    mDocument = nullptr;
    if (MQMultiPageText* pages = document->GetMultiPageText())
        pages->SetWatermarkText(text.substr(0, kMaxLength), true);
    document->SetModified(true);
}
