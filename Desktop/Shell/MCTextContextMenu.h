// The context menu of a text view, made for one right click: the word under
// the click selected first (never in a secure text), then the enabled Undo
// and Redo, the enabled Edit commands, the insert commands, and the tail of
// the paragraph's element (the character extensions for a character cue,
// else the spelling items and the synonyms).
// The chosen number runs through the pane, then the menus, then as one of
// the menu's own actions.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQContextMenuItem.h"

class MCTelaTextPP;

class MCTextContextMenu {
public:
    // Numbers of the items of the menu's own.
    static constexpr MQCommandID kLookUp = 1271;
    static constexpr MQCommandID kInsertScriptNote = 2400;
    static constexpr MQCommandID kInsertGeneralNote = 2405;
    static constexpr MQCommandID kContd = 1505;
    static constexpr MQCommandID kLastExtension = 1509;

    MCTextContextMenu(MCTelaTextPP& pane, const MQPoint& location) : mPane(pane), mLocation(location) {}

    // Runs the menu's nested event loop.
    void Run();
    void PrepareSelection();
    MQContextMenuItemList BuildItems();
    void ShowAndDispatch(const MQContextMenuItemList& items);
    void AddCharacterExtensions(MQContextMenuItemList& items);
    // The pane's spelling items for the finding at the caret, then the
    // synonyms of the word there.
    void AddSpellingItems(MQContextMenuItemList& items);
    // The action of a character extension, sent along the front window's
    // chain (the document's); false when nobody took it.
    static bool SendExtensionAction(MQCommandID number);
    // Makes every text pane's right click open this menu.
    static void Install();

private:
    MCTelaTextPP& mPane;
    MQPoint mLocation;
};
