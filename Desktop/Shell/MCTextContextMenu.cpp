// The context menu of the text views.
#include "Desktop/Shell/MCTextContextMenu.h"

#include "Common/Framework/MQContextMenu.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/WritingTools/MQSpellCheckedTextPane.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <QAction>
#include <QApplication>

#include <array>
#include <memory>
#include <string>

namespace {

// The number 0 is also what ShowAndDispatch takes for no choice, so a separator can't start a
// command.
std::shared_ptr<MQContextMenuItem> Separator()
{
    return std::make_shared<MQContextMenuItem>("None", 0, true, false, MQContextMenuItem::kPlainKind);
}

std::shared_ptr<MQContextMenuItem> Command(const std::string& title, MQCommandID number)
{
    return std::make_shared<MQContextMenuItem>(title, number, true, false, MQContextMenuItem::kCommandKind);
}

// The menu item's title without its mnemonic marks.
std::string TitleOf(const QAction& item)
{
    QString title = item.text();
    title.remove(QLatin1Char('&'));
    return title.toStdString();
}

// The item of the shared menus, validated now; null when no menu shows it
// or it is disabled.
QAction* EnabledItem(MQCommandID number)
{
    QAction* item = MCMainMenu::Instance().Action(number);
    if (item == nullptr || !MCCommandValidator::Instance().ValidateItem(item))
        return nullptr;
    return item;
}

// The numbers run from kContd (1505) to kLastExtension (1509) in the same order as the titles in
// AddCharacterExtensions. Reordering one list without the other would send a title to the wrong
// action.
const char* ExtensionAction(MQCommandID number)
{
    switch (number) {
    case 1505: return "processAddCONTExtension:";
    case 1506: return "processAddOSExtension:";
    case 1507: return "processAddosExtension:";
    case 1508: return "processAddVOExtension:";
    case 1509: return "processAddvoExtension:";
    default: return nullptr;
    }
}

} // namespace

// The selection is settled first because BuildItems depends on it: the paragraph's element is
// asked at the selection.
void MCTextContextMenu::Run()
{
    PrepareSelection();
    ShowAndDispatch(BuildItems());
}

void MCTextContextMenu::PrepareSelection()
{
    MQTelaText* text = mPane.GetText();
    if (text == nullptr)
        return;
    const MQRange selection = text->ResolveRange(MQSelectionRangeSpec());
    // A rectangle without width or height, placed at the click, resolves to a range whose start is
    // the text offset under the mouse.
    const std::int32_t at = text->ResolveRange(MQRectangleRangeSpec(MQRect(mLocation.x, mLocation.y, 0, 0))).start;
    // An offset equal to the text's length is let through: it is the place after the last
    // character.
    if (at < 0 || at > text->GetTextLength())
        return;
    // The end is exclusive. With 5 to 9 selected, a click at 5 or 8 keeps the selection, while one
    // at 9 replaces it. A bare caret has start equal to end and so doesn't count as a selection.
    const bool onSelection = selection.start < selection.end && at >= selection.start && at < selection.end;
    // A secure text keeps its selection: the menu only reads it.
    if (onSelection || text->IsReadOnly())
        return;
    // A click at or past the end of the paragraph's text has no word under it, so the caret goes
    // to that end. For a paragraph from 10 to 25, a click at 25 leaves a caret at 25, and one at
    // 14 selects the word there.
    const MQRange paragraph = text->ParagraphTextRangeAt(at);
    if (at >= paragraph.end)
        mPane.SetSelection(MQRangeSpec(paragraph.end), true);
    else
        mPane.SetSelection(MQWordRangeSpec(MQRangeSpec(at), false), true);
    mPane.Refresh();
}

MQContextMenuItemList MCTextContextMenu::BuildItems()
{
    MQContextMenuItemList items;
    // Look Up has no dictionary here: its item is not offered.
    bool undoOrRedo = false;
    for (const MQCommandID number : {MQCommandIDs::kUndo, MQCommandIDs::kRedo})
        if (const QAction* item = EnabledItem(number)) {
            items.push_back(Command(TitleOf(*item), number));
            undoOrRedo = true;
        }
    // The separator depends on Undo or Redo having been added, else the menu would open with a
    // line.
    if (undoOrRedo)
        items.push_back(Separator());
    for (const MQCommandID number : {MQCommandIDs::kCut, MQCommandIDs::kCopy, MQCommandIDs::kPaste,
                                     MQCommandIDs::kClear, MQCommandIDs::kSelectAll})
        if (const QAction* item = EnabledItem(number))
            items.push_back(Command(TitleOf(*item), number));
    items.push_back(Separator());
    if (EnabledItem(kInsertScriptNote) != nullptr)
        items.push_back(Command("Insert ScriptNote", kInsertScriptNote));
    if (EnabledItem(kInsertGeneralNote) != nullptr)
        items.push_back(Command("Insert General Note", kInsertGeneralNote));
    if (const QAction* insert = EnabledItem(MQCommandIDs::kInsertNonSpeakingCharacter)) {
        items.push_back(Separator());
        items.push_back(Command("Insert " + TitleOf(*insert), MQCommandIDs::kInsertNonSpeakingCharacter));
    }
    // The cast fails for a text that isn't a script's, and for a null one. The element is then -1
    // instead of a real type.
    const auto* script = dynamic_cast<const MQSPText*>(mPane.GetText());
    const std::int32_t element = script != nullptr ? script->GetElementTypeAt(MQSelectionRangeSpec()) : -1;
    // A cast list gets neither extensions nor spelling items: the menu ends here.
    if (element == MQElement::kCastListType)
        return items;
    if (element == MQElement::kCharacterType)
        AddCharacterExtensions(items);
    else
        AddSpellingItems(items);
    return items;
}

void MCTextContextMenu::AddCharacterExtensions(MQContextMenuItemList& items)
{
    items.push_back(Separator());
    // The position in this list gives the number: "o.s." at index 2 becomes 1505 + 2 = 1507, which
    // ExtensionAction maps to processAddosExtension.
    const std::array<const char*, 5> titles{"cont'd", "O.S.", "o.s.", "V.O.", "v.o."};
    for (std::size_t i = 0; i < titles.size(); ++i)
        items.push_back(Command(titles[i], kContd + static_cast<MQCommandID>(i)));
}

void MCTextContextMenu::AddSpellingItems(MQContextMenuItemList& items)
{
    MQTelaText* text = mPane.GetText();
    if (text == nullptr)
        return;
    for (const auto& item : mPane.GetSpellingMenuItems(text))
        items.push_back(item);
    for (const auto& item : MQThesaurusTextPane::GetMenuItems(text))
        items.push_back(item);
}

void MCTextContextMenu::ShowAndDispatch(const MQContextMenuItemList& items)
{
    // PopUp returns once the menu is gone, and number 0 means that nothing was chosen. Each later
    // step runs only if the one before it reports false, so a command is carried out by a single
    // taker.
    const MQCommandID number = MQContextMenu().PopUp(items, mLocation, true).GetCommandID();
    if (number == 0)
        return;
    if (mPane.RunCommand(number))
        return;
    if (MCPerformCommandWithID(number, true))
        return;
    // Look Up (1271) has no dictionary to show.
    if (number >= kContd && number <= kLastExtension)
        SendExtensionAction(number);
}

bool MCTextContextMenu::SendExtensionAction(MQCommandID number)
{
    // A number outside the five extensions gives null, and the test before the send keeps it from
    // the chain.
    const char* action = ExtensionAction(number);
    return action != nullptr && MCResponderChain::TryToPerform(QApplication::activeWindow(), action, number);
}

void MCTextContextMenu::Install()
{
    // The menu object is a temporary that lives just for Run. It holds the pane by reference, so
    // the pane has to outlive the menu's nested event loop.
    MCTelaTextPP::SetContextMenuRunner([](MCTelaTextPP& pane, const MQPoint& point) {
        MCRunGuarded([&pane, &point] { MCTextContextMenu(pane, point).Run(); });
    });
}
