// One HTML page: a head with a credit line and a link to the bottom, the
// text with layout (scene numbers, no page headers) in a preformatted
// block, a foot with a link to the top. UTF-8; the document's text is
// escaped, so text from peers or imports never runs as markup.
#pragma once

#include "Common/Formats/MQLayoutTextExportObject.h"

class MQHTMLTextExportObject : public MQLayoutTextExportObjectBase {
public:
    // Entries of the main list: the two comment lines of the head, the
    // credit text and the text after it.
    static constexpr std::int32_t kFirstCommentIndex = 212;
    static constexpr std::int32_t kSecondCommentIndex = 213;
    static constexpr std::int32_t kCreditIndex = 79;
    static constexpr std::int32_t kAfterCreditIndex = 329;
    static constexpr const char* kSiteAddress = "https://marrowquill.com/";

    MQHTMLTextExportObject(MQTextInterface* text, std::unique_ptr<MQOTextStream> stream,
                           const MQString& outputName, bool creditLink, MQMemObject* memory = nullptr);

    // The head before the first line, the foot after the last; an empty
    // text gives both in one step.
    bool TakeStep(int* progress) override;

    // & < > " as entities.
    static std::string Escape(const std::string& text);

protected:
    void AppendLineText(std::string& out, std::string_view text) override;

private:
    void WritePageHeadOrFoot(bool head);
    void WriteNavigationBar(bool atTop);
    void WriteCredit();
    void WriteRaw(const std::string& bytes);

    bool mCreditLink;
};
