// The user data that other programs attach to a paragraph: XML fragments
// this program does not read. Each is kept as the bytes it was stored as and
// written back unchanged, so the paragraph data needs no XML library.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <string>
#include <vector>

class MQParagraphUserData : public MQStreamObject {
public:
    MQParagraphUserData() = default;
    ~MQParagraphUserData() override;

    // A count, then each fragment as one string.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    bool IsEmpty() const { return mFragments.empty(); }
    void Append(std::string fragment) { mFragments.push_back(std::move(fragment)); }
    const std::vector<std::string>& GetFragments() const { return mFragments; }

    // After an edit of delta characters at position inside a run of the
    // given length. The fragments are opaque here, so their offsets stay.
    void AdjustOffsets(int delta, int position, int length);

private:
    std::vector<std::string> mFragments;
};
