// A file format a document can be saved in: its extension, the name save
// panels show, and the save itself.
#pragma once

#include "Common/Foundation/MQString.h"

class MQDocument;
class MQFileSpec;

class MQSaveAsFormatImp {
public:
    MQSaveAsFormatImp() = default;
    MQSaveAsFormatImp(const MQSaveAsFormatImp&) = delete;
    MQSaveAsFormatImp& operator=(const MQSaveAsFormatImp&) = delete;
    virtual ~MQSaveAsFormatImp();

    // Without the period ("mqx").
    virtual MQString GetExtension() const = 0;
    virtual MQString GetDisplayName() const = 0;
    // Writes the document into the file. Unless saving a copy, the native
    // format then binds the document to the file (file spec and title);
    // export formats ignore the flag.
    virtual void Save(MQDocument& document, const MQFileSpec& file, bool saveCopy) = 0;

    // Saves only a format that has both an extension and a display name, so
    // the null format never writes anything.
    void SaveIfUsable(MQDocument& document, const MQFileSpec& file, bool saveCopy);
};
