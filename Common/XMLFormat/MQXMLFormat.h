// The native save-as format: scripts and text documents as MQX files.
#pragma once

#include "Common/Framework/MQSaveAsFormatImp.h"

class MQXMLFormat : public MQSaveAsFormatImp {
public:
    static constexpr int kNameResource = 61590;

    MQString GetExtension() const override { return "mqx"; }
    MQString GetDisplayName() const override;
    // The file is replaced only once it is complete. A saved copy leaves the
    // document bound to its own file, and modified, since that file does not
    // hold the changes; otherwise the document then belongs to the file.
    void Save(MQDocument& document, const MQFileSpec& file, bool saveCopy) override;
};
