// A ScriptNote: a short rich-text note with a title, type, author, colour
// and time stamps, and, while anchored to a paragraph, its place in script
// order with the page and scene where it stands.
#pragma once

#include "Common/Foundation/MQNameObject.h"
#include "Common/Framework/MQColor.h"

#include <boost/date_time/posix_time/ptime.hpp>

#include <cstdint>
#include <memory>
#include <string>

class MQRangeSpec;
class MQTelaText;

class MQScriptNote : public MQNameObject {
public:
    using Time = boost::posix_time::ptime;

    // Id -1, not in the script, an empty text of its own.
    MQScriptNote();
    explicit MQScriptNote(std::int32_t id);
    // Copies share the text object.
    MQScriptNote(const MQScriptNote&) = default;
    MQScriptNote& operator=(const MQScriptNote&) = default;
    ~MQScriptNote() override;

    // The base name, the text, colour, type, name and the two legacy
    // values. Id, order, labels, times and author are not streamed.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;
    std::string GetName() const override { return mName; }
    const std::string& GetNameRef() const override { return mName; }
    // Stamps the modification time.
    void SetName(const std::string& name) override;

    std::int32_t GetID() const { return mId; }
    void SetID(std::int32_t id) { mId = id; }
    std::int32_t GetScriptOrder() const { return mScriptOrder; }
    void SetScriptOrder(std::int32_t order) { mScriptOrder = order; }
    bool IsInScript() const { return mScriptOrder != -1; }
    const std::string& GetPageNumber() const { return mPageLabel; }
    void SetPageNumber(const std::string& label) { mPageLabel = label; }
    const std::string& GetSceneNumber() const { return mSceneLabel; }
    void SetSceneNumber(const std::string& label) { mSceneLabel = label; }
    const std::shared_ptr<MQTelaText>& GetText() const { return mText; }

    // These setters stamp the modification time before storing.
    void SetText(const std::string& text, const MQRangeSpec& range, bool keepFormat, int redraw);
    // The other text's whole content, styles and all.
    void AssignText(const MQTelaText& text);
    void Touch();
    void SetColor(const MQColor& color);
    void SetType(const std::string& type);
    void SetAuthor(const std::string& author);

    // Restoring a saved time goes after the stamping setters.
    Time GetDateTime() const { return mCreated; }
    void SetDateTime(const Time& time) { mCreated = time; }
    Time GetDateModified() const { return mModified; }
    void SetDateModified(const Time& time) { mModified = time; }
    // In local time, "Jan 05, 2015 03:07 PM"; empty when it cannot be shown.
    std::string GetDateTimeText() const;
    std::string GetDateModifiedText() const;

    MQColor GetColor() const { return mColor; }
    const std::string& GetType() const { return mType; }
    const std::string& GetAuthor() const { return mAuthor; }
    std::int32_t GetLegacyTypeId() const { return mLegacyTypeId; }
    void SetLegacyTypeId(std::int32_t id) { mLegacyTypeId = id; }
    std::uint8_t GetLegacyFlag() const { return mLegacyFlag; }
    void SetLegacyFlag(std::uint8_t flag) { mLegacyFlag = flag; }

    // The current UTC time to the second, from the installed clock.
    static Time Now();

private:
    std::int32_t mId = -1;
    std::int32_t mScriptOrder = -1;
    std::string mPageLabel;
    std::string mSceneLabel;
    std::shared_ptr<MQTelaText> mText;
    Time mCreated;
    Time mModified;
    MQColor mColor = MQColor::kBlack;
    std::string mType;
    std::string mName;
    std::int32_t mLegacyTypeId = 0;
    std::uint8_t mLegacyFlag = 0;
    std::string mAuthor;
};
