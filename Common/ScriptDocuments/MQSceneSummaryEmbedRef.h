// A scene's summary carried in the script text: an invisible embedded
// object of kind 7 holding the summary as a string. Reading and writing a
// script move summaries between such objects and the scenes.
#pragma once

#include "TelaText/Common/MQEmbeddedRef.h"

#include <string>

class MQSceneSummaryEmbedRef : public MQEmbeddedRef {
public:
    // Bound to the record and loaded from its object.
    explicit MQSceneSummaryEmbedRef(TeMemRef embed);
    explicit MQSceneSummaryEmbedRef(const TeEmbedRecord& embed);
    // A new object: kind 7, both values 0.
    explicit MQSceneSummaryEmbedRef(std::string summary);
    ~MQSceneSummaryEmbedRef() override;

    // After the base part, the summary. A record of another kind, or one
    // that ends inside the summary, raises "Corrupted file" and leaves the
    // object as it was; bytes after the summary are the record's.
    void Read(MQIStream& stream) override;
    // ... then 44 reserved zero bytes.
    void Write(MQOStream& stream) const override;
    // The object takes no room and draws nothing: the base's.

    std::string GetSummary() const { return mSummary; }
    void SetSummary(const std::string& summary) { mSummary = summary; }

private:
    std::string mSummary;
};
