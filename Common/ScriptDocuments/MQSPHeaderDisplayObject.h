// What a header or footer field shows on a script's page: beside the page
// label, date and file name, the scene number and label of the page's
// first paragraph, the active revision and the revision the page carries.
#pragma once

#include "TelaText/Common/MQHeaderDisplayObject.h"

#include <cstdint>
#include <string>

class MQSPText;

class MQSPHeaderDisplayObject : public MQHeaderDisplayObject {
public:
    MQSPHeaderDisplayObject(std::int32_t fieldType, MQSPText& text);

    // 1 the page label (locked labels on locked pages), 3 "Scene #",
    // 4 "Label", 5 "Active Revision", 6 "Collated Revisions"; the others
    // as every multi-page text answers them.
    std::string GetText(std::int32_t pageIndex) override;

private:
    MQSPText& mScriptText;
};

// One scene heading split into its intro, location and time of day by the
// script's separators and SmartType lists: "INT. KITCHEN - DAY" gives INT,
// KITCHEN and DAY.
class MQSceneDynamicSceneHeading {
public:
    MQSceneDynamicSceneHeading(const MQSPText& text, const std::string& heading);
    virtual ~MQSceneDynamicSceneHeading() = default;

    std::string GetIntro() const { return mIntro; }
    std::string GetLocation() const { return mLocation; }
    std::string GetTime() const { return mTime; }

private:
    void Parse(const std::string& heading);

    const MQSPText& mText;
    std::string mIntro;
    std::string mLocation;
    std::string mTime;
};
