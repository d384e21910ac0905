/*
 * Moves page layout, watermark and spell check settings between a multi-page text and plain
 * structs, in matching pairs of get and apply functions. The page layout is spread over three
 * places: the multi-page data, the text's general data and the text itself. A field added to one
 * half of a pair has to be added to the other, or it is lost between writing and reading. The
 * apply functions pass values on as they come, without range checks.
 */
#include "Common/XMLFormat/MQXMLTextSettings.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQSpellCheckDocData.h"
#include "TelaText/Common/MQWatermarkInfo.h"

MQXMLPageLayoutSettings GetPageLayoutSettings(MQMultiPageText& text)
{
    const MQMultiPageData& data = text.GetMultiPageData();
    MQXMLPageLayoutSettings settings;
    settings.topMargin = data.GetTopMargin();
    settings.bottomMargin = data.GetBottomMargin();
    settings.headerMargin = data.GetHeaderMargin();
    settings.footerMargin = data.GetFooterMargin();
    // The leading of the settings is the line adjustment of the text's general data; both
    // directions have to use this same pair.
    settings.documentLeading = text.GetData().GetLineAdjustment();
    settings.usesSmartQuotes = text.IsSmartQuotes();
    settings.backgroundColor = text.GetBackgroundColor();
    settings.foregroundColor = text.GetData().GetForegroundColor();
    settings.invisiblesColor = text.GetData().GetInvisiblesColor();
    settings.pageWidth = text.GetPageWidth();
    settings.pageHeight = text.GetPageHeight();
    return settings;
}

void ApplyPageLayoutSettings(MQMultiPageText& text, const MQXMLPageLayoutSettings& settings)
{
    MQMultiPageData& data = text.GetMultiPageData();
    data.SetTopMargin(settings.topMargin);
    data.SetBottomMargin(settings.bottomMargin);
    data.SetHeaderMargin(settings.headerMargin);
    data.SetFooterMargin(settings.footerMargin);
    text.GetData().SetLineAdjustment(settings.documentLeading);
    text.SetSmartQuotes(settings.usesSmartQuotes);
    text.SetBackgroundColor(settings.backgroundColor);
    text.GetData().SetForegroundColor(settings.foregroundColor);
    text.GetData().SetInvisiblesColor(settings.invisiblesColor);
    // The size is set when either dimension differs, so settings with the present page size cause
    // no SetPageSize call. It comes last, when the margins are already in place.
    if (settings.pageWidth != text.GetPageWidth() || settings.pageHeight != text.GetPageHeight())
        text.SetPageSize(settings.pageWidth, settings.pageHeight);
}

MQXMLWatermarkSettings GetWatermarkSettings(const MQMultiPageText& text)
{
    const MQWatermarkInfo& info = text.GetWatermarkInfo();
    MQXMLWatermarkSettings settings;
    settings.opacity = info.GetOpacity();
    settings.position = info.GetPosition();
    settings.imageData = info.GetImage();
    settings.imageHeight = info.GetImageHeight();
    settings.distribution = info.GetDistribution();
    return settings;
}

void ApplyWatermarkSettings(MQMultiPageText& text, const MQXMLWatermarkSettings& settings)
{
    // A reference to the text's own info, so the setters below take effect without a call that
    // stores it back.
    MQWatermarkInfo& info = text.GetWatermarkInfo();
    info.SetOpacity(settings.opacity);
    info.SetPosition(settings.position);
    info.SetImage(settings.imageData);
    info.SetImageHeight(settings.imageHeight);
    info.SetDistribution(settings.distribution);
}

MQXMLSpellCheckIgnoreLists GetSpellCheckIgnoreLists(MQMultiPageText& text)
{
    const MQSpellCheckDocData& data = text.GetSpellCheckDocData();
    MQXMLSpellCheckIgnoreLists lists;
    for (const MQGenericRange<int>& range : data.GetIgnoredRanges())
        lists.ignoredRanges.emplace_back(range.start, range.end);
    for (const std::string& word : data.GetIgnoredWords())
        lists.ignoredWords.insert(MQString(word));
    return lists;
}

void ApplySpellCheckIgnoreLists(MQMultiPageText& text, const MQXMLSpellCheckIgnoreLists& lists)
{
    MQSpellCheckDocData& data = text.GetSpellCheckDocData();
    // Filled from nothing rather than added to the present data, so ranges and words missing from
    // the lists go away, and empty lists clear both. The tag is carried over by hand because the
    // lists have no place for it.
    MQSpellCheckDocData replaced;
    replaced.SetTag(data.GetTag());
    for (const MQRange& range : lists.ignoredRanges)
        replaced.AddIgnoredRange(MQGenericRange<int>(range.start, range.end));
    for (const MQString& word : lists.ignoredWords)
        replaced.AddIgnoredWord(word.str());
    // Assigns through the reference, which replaces the text's data in one step once the new
    // entries are complete.
    data = replaced;
}
