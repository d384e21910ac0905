// The "PageLayout" section: margins, leading, smart quotes, colours, paper
// size and, for scripts, sentence breaking and the automatic cast list.
#pragma once

#include "Common/Framework/MQColor.h"

#include <cstdint>

class MQXML;

// What the section carries; the document copies it from and to its text.
struct MQXMLPageLayoutSettings {
    // Points.
    int32_t topMargin = 72;
    int32_t bottomMargin = 72;
    int32_t headerMargin = 36;
    int32_t footerMargin = 36;
    // -1 very tight, 0 tight, 1 normal, 2 loose.
    int documentLeading = 1;
    bool usesSmartQuotes = true;
    MQColor backgroundColor{65535, 65535, 65535};
    MQColor foregroundColor{0, 0, 0};
    MQColor invisiblesColor{32896, 32896, 32896};
    // Inches.
    double pageWidth = 8.5;
    double pageHeight = 11.0;
    // Script documents only.
    bool breakDialogueAndActionAtSentences = true;
};

class MQXMLPageLayoutNode {
public:
    // Paper outside this range in inches is refused on reading.
    static constexpr double kMinPaperInches = 1.0;
    static constexpr double kMaxPaperInches = 100.0;

    MQXMLPageLayoutNode(MQXML& xml, MQXMLPageLayoutSettings& settings, bool scriptDocument)
        : mXML(xml), mSettings(settings), mScript(scriptDocument)
    {
    }

    // Both start and end with the cursor on the root element.
    void Write();
    // Without the section every default is applied and the paper is kept.
    void Read();

private:
    void WriteAttributes();
    void ReadAttributes();
    void ReadPaperSize();
    int32_t ReadMargin(const char* name, int32_t fallback, int32_t current) const;

    MQXML& mXML;
    MQXMLPageLayoutSettings& mSettings;
    bool mScript = false;
};
