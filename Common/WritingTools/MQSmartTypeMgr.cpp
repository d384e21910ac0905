/*
 * Holds the popup's rows and selection, and a base manager whose handlers do nothing. Arrow keys
 * move the selection inside the popup, while Return or a row's letter calls AcceptChoice on the
 * installed manager, which Get creates on first use. ShowList and Hide belong together, because
 * the first pauses all text processors and the second lets them run again. The platform joins in
 * through a window factory and the virtual change hooks.
 */
#include "Common/WritingTools/MQSmartTypeMgr.h"

#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "TelaText/Common/MQTextProcessor.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <utility>

// ---- Rows.

MQSmartTypeListItem::MQSmartTypeListItem(std::string name, unsigned char accelerator)
    : MQNameObject(std::move(name)), mAccelerator(accelerator)
{
}

MQSmartTypeListItem::~MQSmartTypeListItem() = default;

std::string MQSmartTypeListItem::GetDisplayString() const
{
    if (mAccelerator == 0)
        return GetName();
    // Starting from a std::string makes the plus signs join text; a bare literal plus a char would
    // be pointer arithmetic.
    return std::string("[") + static_cast<char>(mAccelerator) + "] " + GetName();
}

// ---- The popup's model.

MQSmartTypeWindow::MQSmartTypeWindow() = default;

MQSmartTypeWindow::~MQSmartTypeWindow() = default;

bool MQSmartTypeWindow::HandleKey(const MQKeyEvent& event)
{
    const MQKey key = event.GetKey();
    const auto count = static_cast<std::int32_t>(mItems.size());
    // A key counts as Down by its code or as character 31, and as Up by its code or as character
    // 30.
    const bool down = key.GetCode() == MQKey::kDownArrow || (key.IsCharacterKey() && key.GetCharacter() == 31);
    const bool up = key.GetCode() == MQKey::kUpArrow || (key.IsCharacterKey() && key.GetCharacter() == 30);
    // The selection wraps at both ends: with three rows, Down from row 2 goes to 0 and Up from row
    // 0 goes to 2. From -1, no selection, Down gives the first row and Up the last. An empty list
    // ignores the arrows, but Return still reaches the manager.
    if (count > 0 && down)
        SelectRow(mSelected + 1 >= count ? 0 : mSelected + 1);
    else if (count > 0 && up)
        SelectRow(mSelected <= 0 ? count - 1 : mSelected - 1);
    else if (key.GetCode() == MQKey::kEnter || (key.IsCharacterKey() && key.GetCharacter() == 13))
        MQSmartTypeMgr::Get().AcceptChoice();
    return true;
}

void MQSmartTypeWindow::SetItems(const MQSmartTypeItems& items)
{
    // The sizes must be compared first, since std::equal is given no end for mItems and would read
    // past it if the new list were longer.
    const bool same = items.size() == mItems.size()
                      && std::equal(items.begin(), items.end(), mItems.begin(), [](const auto& a, const auto& b) {
                             return a.GetAccelerator() == b.GetAccelerator()
                                    && EqualsIgnoringCase(a.GetName(), b.GetName());
                         });
    if (same)
        return;
    mItems = items;
    // Keeps the row number where it still fits: 5 with three new rows becomes 2, -1 becomes 0, and
    // an empty list gives -1. Only RowsChanged is called afterwards, so an override has to take up
    // the new selection there too.
    mSelected = mItems.empty() ? -1 : std::min<std::int32_t>(std::max(mSelected, 0),
                                                             static_cast<std::int32_t>(mItems.size()) - 1);
    ++mReloads;
    RowsChanged();
}

// An index out of range leaves the selection as it was, which makes SelectRow(0) harmless on an
// empty list. Choosing the row already selected still calls SelectionChanged.
void MQSmartTypeWindow::SelectRow(std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(mItems.size()))
        return;
    mSelected = index;
    SelectionChanged();
}

MQSmartTypeListItem MQSmartTypeWindow::GetSelectedItem() const
{
    if (mSelected < 0 || mSelected >= static_cast<std::int32_t>(mItems.size()))
        return MQSmartTypeListItem();
    return mItems[static_cast<std::size_t>(mSelected)];
}

void MQSmartTypeWindow::Close()
{
    mVisible = false;
}

// This base has no frame, so the resize argument is ignored here and matters only to overrides.
void MQSmartTypeWindow::Show(const std::string& title, bool)
{
    mVisible = true;
    mTitle = title;
}

// Close alone neither resets the row image nor resumes the text processors, so a popup opened with
// ShowList must end through here.
void MQSmartTypeWindow::Hide()
{
    Close();
    mRowImage = kNoRowImage;
    MQTextProcessor::SetAllPaused(false);
}

void MQSmartTypeWindow::ShowList(const std::string& title, bool resize)
{
    MQTextProcessor::SetAllPaused(true);
    Show(title, resize);
}

bool MQSmartTypeWindow::HandleCharacterKey(const MQKeyEvent& event)
{
    if (!IsVisible() || !event.GetKey().IsCharacterKey())
        return false;
    return PickByAccelerator(event.GetKey().GetCharacter());
}

bool MQSmartTypeWindow::PickByAccelerator(unsigned char character)
{
    // Both sides are upper-cased as Mac Roman, so typing s picks a row lettered S.
    const unsigned char wanted = MQMacRoman::ToUpper(character);
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const unsigned char letter = mItems[i].GetAccelerator();
        // The zero test keeps rows without a letter from matching a zero character.
        if (letter != 0 && MQMacRoman::ToUpper(letter) == wanted) {
            // The row is selected before accepting because the manager takes its choice from the
            // popup's selection. If two rows share a letter, the earlier one wins.
            SelectRow(static_cast<std::int32_t>(i));
            MQSmartTypeMgr::Get().AcceptChoice();
            return true;
        }
    }
    return false;
}

// The match is case-sensitive, unlike the row comparison in SetItems.
void MQSmartTypeWindow::SelectByName(const std::string& name)
{
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].GetName() == name) {
            SelectRow(static_cast<std::int32_t>(i));
            return;
        }
    }
    SelectRow(0);
}

// ---- The inert manager.

namespace {

MQSmartTypeMgr::WindowFactory& Factory()
{
    // A function-local static is built on first use, so a factory can be set even during static
    // initialization.
    static MQSmartTypeMgr::WindowFactory factory;
    return factory;
}

} // namespace

MQSmartTypeMgr::MQSmartTypeMgr() = default;

MQSmartTypeMgr::~MQSmartTypeMgr() = default;

MQSmartTypeMgr& MQSmartTypeMgr::Get()
{
    // A manager installed earlier is kept; the default is made only when there is none.
    if (GetInstance() == nullptr)
        SetInstance(std::make_unique<MQSmartTypeMgrImp>());
    return *GetInstance();
}

// Affects only windows made afterwards; a popup that already exists is not replaced.
void MQSmartTypeMgr::SetWindowFactory(WindowFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<MQSmartTypeWindow> MQSmartTypeMgr::MakeWindow()
{
    // Calling an empty std::function would throw, hence the test. A factory that returns null also
    // falls through to the plain model, so the result is never null.
    if (Factory())
        if (std::unique_ptr<MQSmartTypeWindow> window = Factory()())
            return window;
    return std::make_unique<MQSmartTypeWindow>();
}

// False tells the caller that the key was not used and should go on to the text.
bool MQSmartTypeMgr::HandleKey(MQTextKeyEvent&)
{
    return false;
}

void MQSmartTypeMgr::KeyTyped(MQTextKeyEvent&) {}

bool MQSmartTypeMgr::HandleIdleKey(MQTextKeyEvent&)
{
    return false;
}

std::int32_t MQSmartTypeMgr::GetMode() const
{
    return 0;
}

void MQSmartTypeMgr::SelectSession(MQSPText*, std::int32_t) {}

void MQSmartTypeMgr::Finish(bool) {}

void MQSmartTypeMgr::Dismiss() {}

void MQSmartTypeMgr::HideAndReset() {}

void MQSmartTypeMgr::AcceptChoice() {}

bool MQSmartTypeMgr::GuessAtSelection(MQSPText&)
{
    return false;
}

void MQSmartTypeMgr::ShowListAtSelection(MQSPText&) {}

void MQSmartTypeMgr::RedrawSuggestion(MQSPText&) {}

bool MQSmartTypeMgr::IsEnabledFor(std::int32_t) const
{
    return false;
}

void MQSmartTypeMgr::Startup() {}

void MQSmartTypeMgr::LearnParagraph(const std::string&, MQSPText&, std::int32_t) {}

void MQSmartTypeMgr::RebuildList(MQSPText&, std::int32_t) {}

void MQSmartTypeMgr::SetList(MQSPText&, const std::vector<std::string>&, std::int32_t) {}

bool MQSmartTypeMgr::ShowAlternates(MQSPText&)
{
    return false;
}

MQSmartTypeWindow* MQSmartTypeMgr::GetWindow()
{
    return nullptr;
}

// Not virtual itself, but it asks the virtual GetWindow, so a derived manager's popup is found. No
// window counts as not visible.
bool MQSmartTypeMgr::IsWindowVisible()
{
    const MQSmartTypeWindow* window = GetWindow();
    return window != nullptr && window->IsVisible();
}
