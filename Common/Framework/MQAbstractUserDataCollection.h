// The user data that documents and paragraphs carry for other programs:
// XML fragments this program does not read, written back as they came.
// The collection itself belongs to the XML format's library, which sits
// above the libraries that hold it; they see it through this interface and
// get new ones from the maker that library installs.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <memory>
#include <string>
#include <vector>

class MQAbstractUserDataCollection : public MQStreamObject {
public:
    using Maker = std::shared_ptr<MQAbstractUserDataCollection> (*)();

    // Installed by the XML format's library when it is first used.
    static void InstallMaker(Maker maker);
    // A new, empty collection; null while no maker is installed.
    static std::shared_ptr<MQAbstractUserDataCollection> MakeIfInstalled();
    // MQException while no maker is installed.
    static std::shared_ptr<MQAbstractUserDataCollection> Make();

    virtual bool IsEmpty() const = 0;
    // One fragment given as its bytes; a fragment that is no XML is kept as
    // it is, unread.
    virtual void Append(std::string fragment) = 0;
    // Each fragment's bytes, the stored ones while it is unchanged.
    virtual std::vector<std::string> GetFragments() const = 0;
    // After an edit of delta characters (negative: deleted) at the position
    // of a run of the given length: the fragments' offsets follow the text.
    virtual void AdjustOffsets(int delta, int position, int limit) = 0;
};
