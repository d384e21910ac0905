// A copyable holder of a save-as format; a default holder is the null
// format.
#pragma once

#include "Common/Foundation/MQString.h"

#include <memory>
#include <vector>

class MQDocument;
class MQFileSpec;
class MQSaveAsFormatImp;

class MQSaveAsFormat {
public:
    // The null format.
    MQSaveAsFormat();
    // Takes over a newly made implementation (null gives the null format).
    explicit MQSaveAsFormat(MQSaveAsFormatImp* imp);
    explicit MQSaveAsFormat(std::shared_ptr<MQSaveAsFormatImp> imp);

    MQString GetExtension() const;
    MQString GetDisplayName() const;
    void SaveIfUsable(MQDocument& document, const MQFileSpec& file, bool saveCopy) const;

    // A lookup that found nothing answers a format equal to the null one.
    bool IsNull() const;
    MQSaveAsFormatImp* GetImp() const { return mImp.get(); }

    // Two holders name the same format when extension and name are equal.
    friend bool operator==(const MQSaveAsFormat& a, const MQSaveAsFormat& b);

private:
    std::shared_ptr<MQSaveAsFormatImp> mImp;
};

// The first format of the list whose display name equals the name byte for
// byte; the null format when none does.
MQSaveAsFormat FindFormatByDisplayName(const std::vector<MQSaveAsFormat>& formats, const MQString& name);
