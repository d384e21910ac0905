// The save-as dialog over a document and the formats it offers: the
// platform's save panel with a format choice below it.
#pragma once

#include "Common/Foundation/MQString.h"

#include <vector>

class MQDocument;

class MQSaveAsDialog {
public:
    // The two lists are index for index.
    MQSaveAsDialog(MQDocument& document, std::vector<MQString> names, std::vector<MQString> extensions);
    MQSaveAsDialog(const MQSaveAsDialog&) = delete;
    MQSaveAsDialog& operator=(const MQSaveAsDialog&) = delete;
    virtual ~MQSaveAsDialog();

    // Runs a modal loop; true when the document was saved. The flag is
    // handed to the chosen format's save (true: an export, the document
    // keeps its file).
    virtual bool Run(bool saveFlag) = 0;

    MQDocument& GetDocument() const { return mDocument; }
    const std::vector<MQString>& GetNames() const { return mNames; }
    const std::vector<MQString>& GetExtensions() const { return mExtensions; }

private:
    MQDocument& mDocument;
    std::vector<MQString> mNames;
    std::vector<MQString> mExtensions;
};
