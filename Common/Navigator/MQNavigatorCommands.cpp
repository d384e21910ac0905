/*
 * Runs the menu commands against the navigator window, which both the update and the execution ask
 * for through EnsureWindow. An update can therefore be what first creates the window, hidden, and
 * the commands are disabled only when no window can be made.
 */
#include "Common/Navigator/MQNavigatorCommands.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"

#include "Common/Framework/MQCommandUIObject.h"

#include "Common/Foundation/MQStringResource.h"

bool MQHideShowPaletteCommand::Execute()
{
    MQFloatingPalette* palette = GetPalette();
    if (palette == nullptr)
        return false;
    if (palette->IsVisible())
        palette->Hide();
    else
        palette->Show();
    return true;
}

bool MQHideShowPaletteCommand::Update(const MQCommandUIObject& item)
{
    MQFloatingPalette* palette = GetPalette();
    item.SetEnabled(palette != nullptr);
    item.SetTitle(palette != nullptr && palette->IsVisible() ? GetHideTitle() : GetShowTitle());
    return true;
}

namespace {

MQString StringOr(std::int32_t id, const char* fallback)
{
    // An empty resource text counts as not loaded, so the item never ends up without a title.
    const std::string text = MQStringResource(id).GetString();
    return MQString(text.empty() ? fallback : text);
}

} // namespace

MQString MQShowHideNavigatorCommand::GetHideTitle() const
{
    return StringOr(kHideTitleString, kHideTitle);
}

MQString MQShowHideNavigatorCommand::GetShowTitle() const
{
    return StringOr(kShowTitleString, kShowTitle);
}

MQFloatingPalette* MQShowHideNavigatorCommand::GetPalette() const
{
    return MQNavigator::GetInstance().EnsureWindow();
}

bool MQShowNavigatorTabCommand::Execute()
{
    MQNavigatorWindow* window = MQNavigator::GetInstance().EnsureWindow();
    if (window == nullptr)
        return false;
    if (!window->IsVisible())
        window->Show();
    window->SelectTab(mTabName);
    // The list is fetched after the switch, because SelectTab replaces the top panel and an
    // earlier pointer would belong to the old one.
    if (MQDynamic* top = window->GetTopDynamic())
        top->Refresh();
    return true;
}

bool MQShowNavigatorTabCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(MQNavigator::GetInstance().EnsureWindow() != nullptr);
    return true;
}
