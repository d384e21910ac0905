// The save-as dialog interface.
#include "Common/Framework/MQSaveAsDialog.h"

// Keeps a reference to the document, which must outlive the dialog, and moves both lists in.
MQSaveAsDialog::MQSaveAsDialog(MQDocument& document, std::vector<MQString> names, std::vector<MQString> extensions)
    : mDocument(document), mNames(std::move(names)), mExtensions(std::move(extensions))
{
}

MQSaveAsDialog::~MQSaveAsDialog() = default;
