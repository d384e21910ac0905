/*
 * Lays out and draws what index cards and outline rows share: the frame, the colour tint and the
 * heading line. A derived class supplies the bounds and margins; from them come the heading line,
 * then the scene number at its left, the page label at its right and the heading text between.
 * Draw paints from back to front, calling the derived DrawBody and DrawDecoration last. The scene
 * is looked up by index at every use, so an item shows the script's present state.
 */
#include "Common/ScenePanes/MQSceneItemImp.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/XMLFormat/MQSceneItemFonts.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQNamedColor.h"
#include "Common/Framework/MQPen.h"

#include <vector>

namespace {

// The scene's named colour, (-1, -1, -1) when it has none.
MQColor SceneColorOf(const MQSceneRef& scene)
{
    constexpr MQColor kNone(-1, -1, -1);
    // The empty test must stay first, since it keeps scene.text from being followed for an empty
    // scene.
    if (scene.IsEmpty() || scene.text->GetTextData().GetNamedColors().empty())
        return kNone;
    return scene.GetColor().GetColor();
}

// Swaps known strong colours for pale fills that text can be read on; pure red (65535, 0, 0)
// becomes (64507, 49601, 49601). The match is exact, so any other colour comes back as it is. A
// scene without a colour becomes white through the first entry.
MQColor TintOf(const MQColor& color)
{
    struct Tint {
        MQColor color;
        MQColor fill;
    };
    static const Tint kTints[] = {
        {MQColor(-1, -1, -1), MQColor::kWhite},
        {MQColor(65535, 0, 0), MQColor(64507, 49601, 49601)},
        {MQColor(0, 65535, 0), MQColor(49344, 61423, 48573)},
        {MQColor(0, 0, 65535), MQColor(47031, 57311, 65021)},
        {MQColor(65535, 65535, 0), MQColor(65535, 63993, 47288)},
        {MQColor(65535, 51400, 0), MQColor(65535, 55512, 49087)},
        {MQColor(65535, 0, 65535), MQColor(53456, 48316, 60652)},
        {MQColor(32896, 32896, 32896), MQColor(54227, 54227, 54227)},
    };
    for (const Tint& tint : kTints) {
        if (tint.color == color)
            return tint.fill;
    }
    return color;
}

constexpr MQColor kFrameGrey(32896, 32896, 32896);
constexpr MQColor kFrameDark(9766, 9766, 9766);

} // namespace

MQSceneItemImp::MQSceneItemImp(const MQFontSpec& font, const MQGraphics& graphics, MQScript* script,
                               std::int32_t sceneIndex, bool active, bool current, bool lastSelected, bool outline)
    : mLastSelected(lastSelected), mFont(font), mActive(active), mCurrent(current), mGraphics(graphics),
      mScript(script), mSceneIndex(sceneIndex), mOutline(outline)
{
}

// Stands for a scene without a view: default font, nothing selected, and no graphics passed in.
// The index is -1 without a script. Its initializer reads mScript, so mScript must stay declared
// before mSceneIndex in the class.
MQSceneItemImp::MQSceneItemImp(const MQSceneRef& scene)
    : mLastSelected(false), mFont(DefaultSceneItemFont()), mActive(false), mCurrent(false), mScript(scene.GetScript()),
      mSceneIndex(mScript != nullptr ? mScript->FindSceneIndex(scene) : -1), mOutline(false)
{
}

MQSceneItemImp::~MQSceneItemImp() = default;

MQSceneRef MQSceneItemImp::GetScene() const
{
    return mScript != nullptr ? mScript->GetSceneHeading(mSceneIndex) : MQSceneRef();
}

// Ascent, descent and leading plus 2 of air: 12 + 3 + 1 + 2 gives 18. Outline rows use this for
// their other lines as well, so a change here alters row heights.
std::int32_t MQSceneItemImp::LineHeightOf(const MQFontSpec& font)
{
    const MQFontMetrics metrics = mGraphics.GetFontMetrics(font);
    return metrics.GetAscent() + metrics.GetDescent() + metrics.GetLeading() + 2;
}

std::int32_t MQSceneItemImp::GetLineHeight()
{
    return LineHeightOf(GetSceneHeadingFont(mFont, false));
}

void MQSceneItemImp::DrawText(const std::string& text, const MQRect& rect, const MQFontSpec& font)
{
    mGraphics.DrawTextInRect(text, rect, kAlignLeft, font, false);
}

// ---- Texts

std::string MQSceneItemImp::GetSceneNumberText() const
{
    const MQSceneRef scene = GetScene();
    if (scene.IsEmpty())
        return std::string();
    const std::string number =
        scene.text->GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kNumber, scene.position);
    // The two spaces are the gap before the heading. They belong to the text, so
    // GetSceneNumberRect measures them too; without a number there is no gap.
    return number.empty() ? number : number + "  ";
}

std::string MQSceneItemImp::GetPageLabelText() const
{
    return "p." + GetScene().GetPageLabel();
}

// Shortens the heading to the width left between number and page label, measured in the same font
// DrawHeading uses for it.
std::string MQSceneItemImp::GetFittedHeadingText()
{
    const std::string heading = GetScene().GetHeadingText();
    const MQFontSpec font = GetSceneHeadingFont(mFont, false);
    return mGraphics.TruncateText(heading, GetHeadingTextRect().size.width, font, false);
}

std::string MQSceneItemImp::GetTitleText() const
{
    return mScript != nullptr ? GetScene().GetTitle() : std::string();
}

std::string MQSceneItemImp::GetSummaryText() const
{
    return GetScene().GetSummary();
}

MQColor MQSceneItemImp::GetFillColor() const
{
    return TintOf(SceneColorOf(GetScene()));
}

MQColor MQSceneItemImp::GetFillColorOf(const MQSceneRef& scene)
{
    return TintOf(SceneColorOf(scene));
}

// ---- Layout of the heading line

MQRect MQSceneItemImp::GetHeadingLineRect()
{
    const MQRect bounds = GetBounds();
    // The 27 is the left inset of 15 plus 12 at the right: bounds from 0 to 300 give a line from
    // 15 to 288.
    return MQRect(bounds.origin.x + 15, bounds.origin.y + GetTopMargin() + 3, bounds.size.width - 27,
                  GetLineHeight());
}

// No number means width 0, so the heading text then starts at the line's left edge.
MQRect MQSceneItemImp::GetSceneNumberRect()
{
    const MQRect line = GetHeadingLineRect();
    const std::string number = GetSceneNumberText();
    const std::int32_t width =
        number.empty() ? 0 : mGraphics.MeasureText(number, GetSceneNumberFont(mFont)).width;
    return MQRect(line.origin.x, line.origin.y, width, line.size.height);
}

// Set against the right end of the line, with 5 added to the measured width.
MQRect MQSceneItemImp::GetPageLabelRect()
{
    const MQRect line = GetHeadingLineRect();
    const std::int32_t width = mGraphics.MeasureText(GetPageLabelText(), GetScenePageFont(mFont)).width + 5;
    return MQRect(line.origin.x + line.size.width - width, line.origin.y, width, line.size.height);
}

// Takes what the number and page label leave over. On a line from 15 to 288 with a number 20 wide
// and a label 35 wide, it runs from 35 to 253, a width of 218.
MQRect MQSceneItemImp::GetHeadingTextRect()
{
    const MQRect line = GetHeadingLineRect();
    const MQRect number = GetSceneNumberRect();
    const MQRect page = GetPageLabelRect();
    const std::int32_t left = number.origin.x + number.size.width;
    return MQRect(left, line.origin.y, page.origin.x - left, line.size.height);
}

// Starts 6 below the heading line and ends 12 above the bottom of the bounds. With a height of 200
// and a heading line ending at 33, the body starts at 39 and is 149 high.
MQRect MQSceneItemImp::GetBodyRect()
{
    const MQRect bounds = GetBounds();
    const MQRect line = GetHeadingLineRect();
    const std::int32_t top = line.origin.y + line.size.height + 6;
    return MQRect(line.origin.x, top, line.size.width, bounds.origin.y + bounds.size.height - top - 12);
}

// ---- Drawing

void MQSceneItemImp::Draw()
{
    // The frame fills the whole bounds, so it has to be painted first or it would cover the texts.
    DrawFrame();
    DrawSceneNumber();
    DrawPageLabel();
    DrawHeading();
    DrawBody();
    DrawDecoration();
}

// Paints filled rectangles one inside another, so what stays visible of each is a band around the
// next. For bounds of 100 by 50 the frame is 99 by 49 at (1, 1), and the tinted area is 95 by 45
// at (3, 3), or 91 by 41 at (5, 5) for a current item.
void MQSceneItemImp::DrawFrame()
{
    const auto fillAndFrame = [this](const MQRect& rect, const MQColor& color) {
        mGraphics.DrawRect(rect, MQPen(color, 0), MQBrush(color, 0));
    };
    const MQRect bounds = GetBounds();
    fillAndFrame(bounds, MQColor::kWhite);
    const MQRect frame(bounds.origin.x + 1, bounds.origin.y + 1, bounds.size.width - 1, bounds.size.height - 1);
    // A current item in an inactive pane keeps the grey frame but still gets the wider band.
    fillAndFrame(frame, mCurrent && mActive ? kFrameDark : kFrameGrey);
    const std::int32_t d = mCurrent ? 4 : 2;
    const MQRect tinted(frame.origin.x + d, frame.origin.y + d, frame.size.width - 2 * d, frame.size.height - 2 * d);
    // The black outline lies 2 outside the tinted area, so the tint painted next does not cover
    // it.
    if (mOutline) {
        mGraphics.DrawRect(MQRect(tinted.origin.x - 2, tinted.origin.y - 2, tinted.size.width + 4,
                                  tinted.size.height + 4),
                           MQPen(MQColor::kBlack, 0), MQBrush(true, 0));
    }
    fillAndFrame(tinted, GetFillColor());
}

void MQSceneItemImp::DrawSceneNumber()
{
    const std::string number = GetSceneNumberText();
    if (!number.empty())
        DrawText(number, GetSceneNumberRect(), GetSceneNumberFont(mFont));
}

void MQSceneItemImp::DrawPageLabel()
{
    DrawText(GetPageLabelText(), GetPageLabelRect(), GetScenePageFont(mFont));
}

// The placeholder appears just on the last selected item; other items without a heading stay blank
// there.
void MQSceneItemImp::DrawHeading()
{
    const std::string heading = GetFittedHeadingText();
    if (mLastSelected && heading.empty())
        DrawText(kHeadingPlaceholder, GetHeadingTextRect(), GetSceneHeadingFont(mFont, true));
    else
        DrawText(heading, GetHeadingTextRect(), GetSceneHeadingFont(mFont, false));
}

void MQSceneItemImp::DrawTitle()
{
    const MQRect rect = GetTitleRect();
    const std::string title = mGraphics.TruncateText(GetTitleText(), rect.size.width, GetSceneTitleFont(mFont, false),
                                                     false);
    if (mLastSelected && title.empty())
        DrawText(kTitlePlaceholder, rect, GetSceneTitleFont(mFont, true));
    else
        DrawText(title, rect, GetSceneTitleFont(mFont, false));
}

// The text is not shortened here, unlike the title. The placeholder is the derived class's choice:
// an outline row returns an empty one, so nothing shows.
void MQSceneItemImp::DrawSummary()
{
    const std::string summary = GetSummaryText();
    if (mLastSelected && summary.empty())
        DrawText(GetSummaryPlaceholder(), GetSummaryRect(), GetSceneSummaryFont(mFont, true));
    else
        DrawText(summary, GetSummaryRect(), GetSceneSummaryFont(mFont, false));
}
