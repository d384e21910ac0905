/*
 * Builds and edits the highlighting rows for one script. The constructor copies one entry per
 * speaking cast member out of the script text's list into mRows. The editing methods touch just
 * these copies and set mDirty, which Confirm reads to decide whether to write back and post the
 * change. The two free functions work on whatever list they are given, so looking up an unknown
 * name extends that list at once, before any Confirm.
 */
#include "Common/Dialogs/MQHighlightCharactersDlg.h"

#include "Common/Navigator/MQScriptCast.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>

namespace {

const MQColor kUnhighlighted(65535, 65535, 65535);

} // namespace

MQCharacterHighlight GetCharacterHighlight(MQCharacterHighlightList& list, const std::string& name)
{
    const auto found = std::find_if(list.begin(), list.end(), [&name](const MQCharacterHighlight& entry) {
        // The length test comes first, so names of different byte length never match, whatever
        // their letters.
        return entry.name.size() == name.size() && EqualsIgnoringCase(entry.name, name);
    });
    if (found != list.end())
        return *found;
    AddCharacterHighlight(list, name, false, kUnhighlighted);
    return list.back();
}

void AddCharacterHighlight(MQCharacterHighlightList& list, const std::string& name, bool visible,
                           const MQColor& color)
{
    list.push_back(MQCharacterHighlight{name, visible, color});
}

MQHighlightCharactersDlg::MQHighlightCharactersDlg(MQScript& script) : mScript(script)
{
    const MQScriptCast cast(&script);
    MQCastEntryList characters = cast.GetScriptCast();
    cast.SortAlphabetically(characters);
    MQCharacterHighlightList& own = script.GetText().GetTextData().GetCharacterHighlights();
    // Rows follow the sorted cast, because the sort is done before this loop.
    for (const MQCastEntry& entry : characters)
        if (entry.speaking)
            mRows.push_back(GetCharacterHighlight(own, entry.name));
}

MQHighlightCharactersDlg::~MQHighlightCharactersDlg() = default;

std::int32_t MQHighlightCharactersDlg::FindRowWithName(const std::string& name) const
{
    for (std::size_t row = 0; row < mRows.size(); ++row)
        if (mRows[row].name == name)
            return static_cast<std::int32_t>(row);
    return -1;
}

bool MQHighlightCharactersDlg::IsShowAll() const
{
    // all_of is true for an empty range, hence the separate test for rows.
    return !mRows.empty()
           && std::all_of(mRows.begin(), mRows.end(), [](const MQCharacterHighlight& row) { return row.highlighted; });
}

void MQHighlightCharactersDlg::ToggleRow(std::int32_t row)
{
    if (!InRange(row))
        return;
    mRows[static_cast<std::size_t>(row)].highlighted = !mRows[static_cast<std::size_t>(row)].highlighted;
    mDirty = true;
}

void MQHighlightCharactersDlg::ShowAll(bool visible)
{
    mDirty = true;
    for (MQCharacterHighlight& row : mRows)
        row.highlighted = visible;
}

bool MQHighlightCharactersDlg::ChooseColor(std::int32_t row, const MQColor& color)
{
    // InRange has to stay on the left: it guards the index on the right.
    if (!InRange(row) || mRows[static_cast<std::size_t>(row)].color == color)
        return false;
    MQCharacterHighlight& entry = mRows[static_cast<std::size_t>(row)];
    entry.color = color;
    entry.highlighted = true;
    mDirty = true;
    return true;
}

void MQHighlightCharactersDlg::Confirm()
{
    // Without a change, entries of characters who no longer speak stay in the list too.
    if (!mDirty)
        return;
    MQSPText& text = mScript.GetText();
    // Stored before the post, so receivers that read the list find the new rows.
    text.GetTextData().GetCharacterHighlights() = mRows;
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kTextChanged, &text);
}

MQHighlightCharactersDlgFactory::~MQHighlightCharactersDlgFactory() = default;
