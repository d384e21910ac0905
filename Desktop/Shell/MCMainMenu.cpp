// The shared menus.
#include "Desktop/Shell/MCMainMenu.h"

#include "Desktop/Cloud/MCCloudServices.h"
#include "Desktop/Reports/MCScriptCompareController.h"

#include "Common/Cloud/MQCorvelAddCommand.h"
#include "Common/ScriptDocuments/MQScriptDialogCommands.h"
#include "Common/ScriptDocuments/MQWritingToolsCommands.h"
#include "Common/Cloud/MQCorvelMenuCommands.h"
#include "Common/Editor/MQFindDialog.h"
#include "Common/Shell/MQHelpCommands.h"

#include "Common/Editor/MQPaneCommands.h"
#include "Common/Navigator/MQReplaceCharacterCommand.h"
#include "Common/Editor/MQTelaCommandFactory.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"
#include "Common/Framework/MQColorMenus.h"
#include "Desktop/Foundation/MCFontMenu.h"
#include "Common/ScriptDocuments/MQScriptPaneCommandHandler.h"
#include "Desktop/Framework/MCCocoaCommand.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCFormatMenu.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

// The document's own actions; the other commands go by their number.
std::string ActionForTag(MQCommandID tag)
{
    // The responder chain is given both an action name and the tag. The cases here are the
    // commands with a name of their own at document level; any other tag gets its name from
    // MCCocoaCommand.
    switch (tag) {
    case MCShellCommands::kClose: return "performClose:";
    case MQCommandIDs::kSave: return "saveDocument:";
    case MQCommandIDs::kSaveAs: return "saveDocumentAs:";
    case MQCommandIDs::kRevert: return "revertDocumentToSaved:";
    case MCShellCommands::kExport: return "saveDocumentTo:";
    case MCShellCommands::kSaveAsPDF: return "saveAsPDF:";
    case MCShellCommands::kRegisterScript: return "registerScript:";
    default: return MCCocoaCommand::ActionForCommandId(tag);
    }
}

// The platform's key for a standard command, else the usual one: the plain
// X11 and Windows desktops bind none to Save As.
QKeySequence StandardKeyOr(QKeySequence::StandardKey key, const QKeySequence& usual)
{
    // Qt gives an empty sequence when the platform binds no key to the standard command.
    const QKeySequence standard(key);
    return standard.isEmpty() ? usual : standard;
}

} // namespace

// Created on first use and never deleted, so no static destructor touches its widgets after the
// application object has gone. Because it builds QMenu objects, the first call has to come after
// QApplication exists.
MCMainMenu& MCMainMenu::Instance()
{
    static MCMainMenu* menu = new MCMainMenu;
    return *menu;
}

// Builds the menus once as lists of shared actions; FillMenuBar later hangs them into each
// window's menu bar. The order of the calls is the order on screen, and everything added belongs
// to the menu most recently begun with AddMenu.
MCMainMenu::MCMainMenu()
{
    using namespace MCShellCommands;
    // An AddMenu call has to come first: AddItem, AddSubmenu and AddSeparator append to the last
    // menu in the list and do not check that there is one.
    AddMenu(MCMenuTags::kFileMenu, QStringLiteral("&File"));
    AddItem(kNew, QStringLiteral("&New"), QKeySequence::New);
    AddItem(kOpen, QStringLiteral("&Open\u2026"), QKeySequence::Open);
    new MCRecentOpenedMenuDelegate(AddSubmenu(MCRecentOpenedMgr::kOpenRecentCommand, QStringLiteral("Open &Recent")));
    AddSeparator();
    AddItem(kClose, QStringLiteral("&Close"), QKeySequence::Close);
    AddItem(MQCommandIDs::kSave, QStringLiteral("&Save"), QKeySequence::Save);
    // Where the platform has no Save As key, the item gets Ctrl+Shift+S.
    AddItem(MQCommandIDs::kSaveAs, QStringLiteral("Save &As\u2026"),
            StandardKeyOr(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    AddItem(kExport, QStringLiteral("&Export\u2026"));
    AddItem(kSaveAsPDF, QStringLiteral("Save as P&DF\u2026"));
    AddItem(MQCommandIDs::kRevert, QStringLiteral("Re&vert to Saved"));
    AddSeparator();
    AddItem(kPageLayout, QStringLiteral("Page La&yout\u2026"));
    AddItem(MQScriptDialogCommands::kPrintPreview, QStringLiteral("Print Pre&view\u2026"));
    AddItem(MQCommandIDs::kPrint, QStringLiteral("&Print\u2026"), QKeySequence::Print);
    AddSeparator();
    AddItem(kCollaborate, QStringLiteral("Colla&borate\u2026"));
    // The Connect submenu lands in File, between Collaborate and Quit, because File is still the
    // current menu at this point.
    AddCloudItems();
    AddSeparator();
    QAction* quit = AddItem(kQuit, QStringLiteral("&Quit"), QKeySequence::Quit);
    // On macOS Qt moves an item with this role into the application menu; elsewhere it stays where
    // it was added.
    quit->setMenuRole(QAction::QuitRole);

    AddMenu(MCMenuTags::kEditMenu, QStringLiteral("&Edit"));
    AddItem(MQCommandIDs::kUndo, QStringLiteral("&Undo"), QKeySequence::Undo);
    AddItem(MQCommandIDs::kRedo, QStringLiteral("&Redo"), QKeySequence::Redo);
    AddSeparator();
    AddItem(MQCommandIDs::kCut, QStringLiteral("Cu&t"), QKeySequence::Cut);
    AddItem(MQCommandIDs::kCopy, QStringLiteral("&Copy"), QKeySequence::Copy);
    AddItem(MQCommandIDs::kPaste, QStringLiteral("&Paste"), QKeySequence::Paste);
    AddItem(MQCommandIDs::kClear, QStringLiteral("&Delete"));
    AddItem(MQCommandIDs::kSelectAll, QStringLiteral("Select &All"), QKeySequence::SelectAll);
    AddItem(MQScriptPaneCommandHandler::kSelectScene, QStringLiteral("Select Sc&ene"));
    AddSeparator();
    AddItem(MQCommandIDs::kFind, QStringLiteral("&Find\u2026"), QKeySequence::Find);
    AddItem(MQCommandIDs::kGoTo, QStringLiteral("&Go To\u2026"));
    AddSeparator();
    AddItem(MQScriptPaneCommandHandler::kAddBookmark, QStringLiteral("Add &Bookmark\u2026"));
    AddItem(MQScriptPaneCommandHandler::kNextBookmark, QStringLiteral("Ne&xt Bookmark"));
    AddItem(MQScriptPaneCommandHandler::kPreviousBookmark, QStringLiteral("Pre&vious Bookmark"));
    AddSeparator();
    AddItem(MQCommandIDs::kFindSelection, QStringLiteral("Use Selection for Fin&d"));

    AddMenu(MCMenuTags::kViewMenu, QStringLiteral("&View"));
    AddItem(7102, QStringLiteral("&Page View"));
    AddItem(50308, QStringLiteral("&Speed View"));
    AddItem(50309, QStringLiteral("&Normal View"));
    AddItem(MQCommandIDs::kIndexCardsView, QStringLiteral("&Index Cards"));
    AddItem(MQCommandIDs::kOutlineView, QStringLiteral("&Outline"));
    AddItem(MQCommandIDs::kBeatBoardView, QStringLiteral("&Beat Board"));
    AddSeparator();
    AddItem(50304, QStringLiteral("Split &Horizontally"));
    AddItem(50305, QStringLiteral("Split &Vertically"));
    AddItem(50306, QStringLiteral("&Remove Split"));
    AddItem(50307, QStringLiteral("S&wap Panels"));
    AddSeparator();
    // Titled by their state as they are validated.
    AddItem(MCTelaTextViewController::kToggleRulerCommand, QStringLiteral("Hide R&uler"));
    AddItem(MCTelaTextViewController::kToggleAltsCommand, QStringLiteral("Show A&lts."));
    AddItem(kShowHideStoryMap, QStringLiteral("Hide Story &Map"));
    AddItem(kShowHideNavigator, QStringLiteral("Show &Navigator"));
    AddSeparator();
    // F11 as the desktops have it, and the chord of the Mac's menu.
    AddItem(kToggleFullScreen, QStringLiteral("Enter &Full Screen"))
        ->setShortcuts({QKeySequence(Qt::Key_F11), QKeySequence(Qt::CTRL | Qt::META | Qt::Key_F)});

    AddMenu(MCMenuTags::kFormatMenu, QStringLiteral("F&ormat"));
    // The delegate makes itself a child of the submenu, which is why the pointer need not be kept.
    // The tag goes on the submenu's own item, so that item is validated like any other command.
    new MCChangeElementMenuDelegate(
        AddSubmenu(MCScriptViewController::kChangeElementCommand, QStringLiteral("Change &Element")));
    AddItem(MQCommandIDs::kDualDialogue, QStringLiteral("&Dual Dialogue"));
    AddItem(MQScriptDialogCommands::kHighlightCharacters, QStringLiteral("&Highlight Characters\u2026"));
    AddItem(MQScriptDialogCommands::kCastList, QStringLiteral("&Cast List\u2026"));
    AddItem(MQCommandIDs::kInsertNonSpeakingCharacter, QStringLiteral("Insert &Non-Speaking Character\u2026"));
    AddSeparator();
    // Continues the Format menu, so it has to run before the next AddMenu.
    AddFormatItems();

    AddMenu(MCMenuTags::kDocumentMenu, QStringLiteral("&Document"));
    AddItem(MQCommandIDs::kElements, QStringLiteral("&Elements\u2026"));
    AddItem(MQCommandIDs::kHeaderAndFooter, QStringLiteral("&Header and Footer\u2026"));
    AddItem(MQCommandIDs::kWatermark, QStringLiteral("&Watermark\u2026"));
    AddItem(MCShellCommands::kTitlePage, QStringLiteral("&Title Page\u2026"));
    AddItem(MQScriptDialogCommands::kSceneNumbers, QStringLiteral("Scene &Numbers\u2026"));
    AddItem(MQScriptPaneCommandHandler::kMoreContinueds, QStringLiteral("&MORE/CONT'D\u2026"));
    AddSeparator();
    AddItem(MQCommandIDs::kRevisions, QStringLiteral("Re&visions\u2026"));

    AddMenu(MCMenuTags::kReportsMenu, QStringLiteral("&Reports"));
    AddItem(2600, QStringLiteral("&Scene Report"));
    AddItem(2601, QStringLiteral("Script&Note Report"));
    AddItem(2602, QStringLiteral("Sc&ript Report"));
    AddItem(2603, QStringLiteral("&Character Report"));
    AddItem(2604, QStringLiteral("&Location Report"));
    AddItem(2605, QStringLiteral("C&ast Report"));
    AddItem(2607, QStringLiteral("S&tatistics Report"));

    AddMenu(MCMenuTags::kToolsMenu, QStringLiteral("&Tools"));
    AddItem(kSpelling, QStringLiteral("&Spelling\u2026"));
    AddItem(kThesaurus, QStringLiteral("&Thesaurus\u2026"));
    AddItem(kFormatAssistant, QStringLiteral("&Format Assistant\u2026"));
    AddItem(MQWritingToolsCommands::kSmartType, QStringLiteral("Smart&Type\u2026"));
    AddItem(MQWritingToolsCommands::kMacros, QStringLiteral("Ma&cros\u2026"));
    AddItem(MQWritingToolsCommands::kNamesDatabase, QStringLiteral("&Names Database\u2026"));
    AddItem(MQScriptDialogCommands::kReformat, QStringLiteral("&Reformat\u2026"));
    AddSeparator();
    AddItem(kSpeechControl, QStringLiteral("Speech &Control\u2026"));
    AddItem(MQWritingToolsCommands::kAssignVoices, QStringLiteral("Assign &Voices\u2026"));
    AddSeparator();
    AddItem(MCScriptCompareController::kCommand, QStringLiteral("Co&mpare Scripts\u2026"));
    AddItem(MQCommandIDs::kReplaceCharacter, QStringLiteral("&Replace Character\u2026"));

    AddMenu(MCMenuTags::kHelpMenu, QStringLiteral("&Help"));
    AddItem(MQHelpCommands::kUserGuide, QStringLiteral("Marrowquill &Help"), QKeySequence::HelpContents);
    AddSeparator();
    AddItem(MQHelpCommands::kSampleOutline, QStringLiteral("Sample &Outline"));
    AddItem(MQHelpCommands::kSampleScript, QStringLiteral("Sample &Script"));
    AddItem(MQHelpCommands::kSampleShootingScript, QStringLiteral("Sample Shoo&ting Script"));
    AddSeparator();
    AddItem(MQHelpCommands::kWebSite, QStringLiteral("Marrowquill &Web Site"));
    AddItem(MQHelpCommands::kSubmitFeedback, QStringLiteral("Submit &Feedback"));
    AddItem(MQHelpCommands::kCustomerSupport, QStringLiteral("Customer Su&pport"));
    AddItem(MQHelpCommands::kConnectSite, QStringLiteral("Marrowquill &Connect"));
    AddSeparator();
    AddItem(kCheckForUpdates, QStringLiteral("Check for &Updates\u2026"));
    AddItem(kRegisterScript, QStringLiteral("&Register Script\u2026"));
    AddItem(kWhatsNew, QStringLiteral("What's &New"));
    AddItem(kAcknowledgments, QStringLiteral("Ac&knowledgments"));
    QAction* about = AddItem(kAbout, QStringLiteral("&About Marrowquill"));
    // As with Quit, macOS shows this item in the application menu.
    about->setMenuRole(QAction::AboutRole);
}

namespace {

// The command goes to whatever the front window's chain holds for it, with
// the item's title.
void SendFromItem(QAction* item, MQCommandID tag)
{
    // The title travels with the command because several items can share one tag: all font sizes
    // send kFontSizeByText, and only the title "12" tells the receiver which was chosen. It is
    // read when the item is triggered, so it is the text the item has at that moment.
    MCRunGuarded([item, tag] {
        MCResponderChain::TryToPerformFrom(QApplication::activeWindow(), ActionForTag(tag), tag, item->text());
    });
}

} // namespace

// Puts an item straight into a submenu, so it does not enter the lists FillMenuBar walks; the
// submenu brings it along. The menu owns the action, and the validator is told of it as for a
// top-level item.
QAction* MCMainMenu::AddSubmenuItem(QMenu* menu, MQCommandID tag, const QString& title)
{
    auto* action = new QAction(title, menu);
    MCSetTag(action, tag);
    connect(action, &QAction::triggered, this, [action, tag] { SendFromItem(action, tag); });
    menu->addAction(action);
    // emplace keeps the first action under a tag. Of the sizes, which share a tag, Action()
    // therefore finds "9", the first one added.
    mActions.emplace(tag, action);
    MCCommandValidator::Instance().AddItem(action);
    return action;
}

// Adds its submenus and items to whichever menu is current, which is Format when the constructor
// calls it. Where the choices share a tag, as with fonts, sizes, text colours and space before,
// the title carries the choice; the other items have a command each.
void MCMainMenu::AddFormatItems()
{
    using namespace MQCommandIDs;
    // A submenu's checks and enabled states are refreshed as it opens, since the selection may
    // have moved after the last validation. The menu is also the context object, so the connection
    // ends with it.
    const auto validateOnOpen = [](QMenu* menu) {
        connect(menu, &QMenu::aboutToShow, menu,
                [] { MCRunGuarded([] { MCCommandValidator::Instance().ValidateNow(); }); });
    };
    QMenu* font = AddSubmenu(kFontMenu, QStringLiteral("&Font"));
    // The families as the machine has them, each by its name.
    FillFontMenu(
        *font, [](QAction* item) { SendFromItem(item, kFontByName); }, this, kFontByName);
    // Runs before the separator and Show Fonts are added: at this point the menu holds just what
    // FillFontMenu put there. Moved further down, the loop would give Show Fonts the tag of the
    // families and register it twice.
    for (QAction* item : font->actions()) {
        MCSetTag(item, kFontByName);
        MCCommandValidator::Instance().AddItem(item);
    }
    // FillFontMenu gets its own callback for the families, so they do not pass through
    // AddSubmenuItem and have no entry in mActions.
    font->addSeparator();
    AddSubmenuItem(font, kFontDialog, QStringLiteral("Show Fonts\u2026"));
    validateOnOpen(font);

    QMenu* size = AddSubmenu(kSizeMenu, QStringLiteral("Si&ze"));
    // The number is both the label and the argument, so these titles have to stay plain numbers.
    for (int points : {9, 10, 11, 12, 14, 18, 24, 36})
        AddSubmenuItem(size, kFontSizeByText, QString::number(points));
    size->addSeparator();
    AddSubmenuItem(size, kOtherFontSize, QStringLiteral("Other\u2026"));
    validateOnOpen(size);

    QMenu* style = AddSubmenu(kStyleMenu, QStringLiteral("St&yle"));
    AddSubmenuItem(style, kPlainStyle, QStringLiteral("Plain Text"));
    AddSubmenuItem(style, kBold, QStringLiteral("Bold"));
    AddSubmenuItem(style, kItalic, QStringLiteral("Italic"));
    AddSubmenuItem(style, kUnderline, QStringLiteral("Underline"));
    style->addSeparator();
    // Listed in the order of the command numbers, because the loop below finds a name by its
    // distance from kFirstFurtherStyle: the third command gets index 2, "Dotted Underline".
    const char* const further[] = {"Double Underline", "Word Underline", "Dotted Underline",
                                   "Strike Out",       "Superscript",    "Subscript",
                                   "All Caps",         "All Lower Case", "Small Caps"};
    // The range from first to last must not hold more commands than the array has names, or the
    // loop reads past its end.
    for (MQCommandID tag = kFirstFurtherStyle; tag <= kLastFurtherStyle; ++tag)
        AddSubmenuItem(style, tag, QString::fromLatin1(further[tag - kFirstFurtherStyle]));
    validateOnOpen(style);

    QMenu* color = AddSubmenu(kTextColorMenu, QStringLiteral("&Color"));
    // All the named colours send kTextColorByName, and the title says which one. The names come
    // from TextColorName, so the menu follows that table and its count.
    for (int index = 0; index < kMQTextColorCount; ++index)
        AddSubmenuItem(color, kTextColorByName, QString::fromLatin1(TextColorName(index)));
    color->addSeparator();
    AddSubmenuItem(color, kOtherTextColor, QStringLiteral("Other\u2026"));
    validateOnOpen(color);

    QMenu* highlight = AddSubmenu(kHighlightMenu, QStringLiteral("&Highlight"));
    AddSubmenuItem(highlight, kNoHighlight, QStringLiteral(" None"));
    highlight->addSeparator();
    // The names follow the command numbers from kFirstHighlightColor on, as with the further
    // styles: the first command is " Bright Green" and the fifth " Red". A new colour needs its
    // name at the matching position.
    const char* const shades[] = {" Bright Green", " Bright Blue", " Bright Pink", " Bright Orange", " Red",
                                  " Orange",       " Yellow",      " Green",       " Blue",          " Purple",
                                  " Grey"};
    // Has a command outside the range of the loop, so it is added by hand and is missing from the
    // list above.
    AddSubmenuItem(highlight, kBrightYellowHighlight, QStringLiteral(" Bright Yellow"));
    for (MQCommandID tag = kFirstHighlightColor; tag <= kLastHighlightColor; ++tag)
        AddSubmenuItem(highlight, tag, QString::fromLatin1(shades[tag - kFirstHighlightColor]));
    highlight->addSeparator();
    AddSubmenuItem(highlight, kCustomHighlight, QStringLiteral(" Custom..."));
    validateOnOpen(highlight);
    // An item of the Format menu itself: it goes through AddItem and so stands below the Highlight
    // submenu, not in it.
    AddItem(kDefaultHighlight, QStringLiteral("Highlight &Selection"));

    AddSeparator();
    AddItem(MQCommandIDs::kAlignLeft, QStringLiteral("Align &Left"));
    AddItem(MQCommandIDs::kAlignCenter, QStringLiteral("Align Cen&ter"));
    AddItem(MQCommandIDs::kAlignRight, QStringLiteral("Align &Right"));
    AddItem(MQCommandIDs::kAlignFull, QStringLiteral("&Justify"));

    QMenu* spacing = AddSubmenu(kSpacingMenu, QStringLiteral("&Spacing"));
    AddSubmenuItem(spacing, kSingleSpace, QStringLiteral("Single"));
    AddSubmenuItem(spacing, kOneAndHalfSpace, QStringLiteral("1.5 Lines"));
    AddSubmenuItem(spacing, kDoubleSpace, QStringLiteral("Double"));
    validateOnOpen(spacing);

    QMenu* before = AddSubmenu(kSpaceBeforeMenu, QStringLiteral("Space &Before"));
    // Gives the titles "0" to "3" under one tag; the receiver reads the number of lines from the
    // title.
    for (int lines = 0; lines <= 3; ++lines)
        AddSubmenuItem(before, kSpaceBeforeLines, QString::number(lines));
    before->addSeparator();
    AddSubmenuItem(before, kOtherSpaceBefore, QStringLiteral("Other\u2026"));
    validateOnOpen(before);

    QMenu* leading = AddSubmenu(kLeadingMenu, QStringLiteral("Lea&ding"));
    AddSubmenuItem(leading, kLeadingVeryTight, QStringLiteral("Very Tight"));
    AddSubmenuItem(leading, kLeadingTight, QStringLiteral("Tight"));
    AddSubmenuItem(leading, kLeadingRegular, QStringLiteral("Regular"));
    AddSubmenuItem(leading, kLeadingLoose, QStringLiteral("Loose"));
    validateOnOpen(leading);

    AddSeparator();
    // Titled by the text's state as it is validated.
    AddItem(kShowInvisibles, QStringLiteral("Show &Invisibles"));
    AddItem(kPageBreak, QStringLiteral("&Page Break Before"));
    AddItem(kToggleCase, QStringLiteral("Toggle &Case"));
}

void MCMainMenu::AddCloudItems()
{
    // Titled by the sign-in state and the project window as they are validated.
    QMenu* connect = AddSubmenu(kMarrowquillConnectMenu, QStringLiteral("Marrowquill Co&nnect"));
    AddSubmenuItem(connect, MQCorvelCommandIDs::kSignInOut, QStringLiteral("Sign In\u2026"));
    AddSubmenuItem(connect, MQCorvelCommandIDs::kShowHideProjects, QStringLiteral("Show Projects"));
    AddSubmenuItem(connect, MQCorvelCommandIDs::kOpenProject, QStringLiteral("Open Project\u2026"));
    // The front document's: it answers them through its commands.
    connect->addSeparator();
    AddSubmenuItem(connect, MQCorvelCommandIDs::kAddProject, QStringLiteral("Add to Marrowquill Connect\u2026"));
    AddSubmenuItem(connect, MQCorvelCommandIDs::kVersionHistory, QStringLiteral("Version History\u2026"));
    // Written with its class name because the local variable connect hides the member function
    // here. Validation on opening also sets the titles that depend on state.
    QObject::connect(connect, &QMenu::aboutToShow, connect,
                     [] { MCRunGuarded([] { MCCommandValidator::Instance().ValidateNow(); }); });
}

// Begins a new current menu. Only its tag, title and an empty item list are stored; the visible
// QMenu is made for each bar in FillMenuBar.
void MCMainMenu::AddMenu(MQCommandID tag, const QString& title)
{
    mMenus.push_back({tag, title, {}});
}

// The action belongs to this object and not to a menu, so the same one can appear in the bars of
// several windows and outlives each of them. Nothing is bound to a particular window: the active
// one is looked up when the item is triggered. Unlike SendFromItem, this path sends no title.
QAction* MCMainMenu::AddItem(MQCommandID tag, const QString& title, const QKeySequence& shortcut)
{
    auto* action = new QAction(title, this);
    // An empty sequence, as for items added without a key, leaves the action with no shortcut.
    action->setShortcut(shortcut);
    MCSetTag(action, tag);
    // The command goes to whatever the front window's chain holds for it.
    connect(action, &QAction::triggered, this, [tag] {
        MCRunGuarded([tag] {
            MCResponderChain::TryToPerform(QApplication::activeWindow(), ActionForTag(tag), tag);
        });
    });
    mMenus.back().items.push_back(action);
    // Assignment replaces an earlier action with the same tag, whereas AddSubmenuItem keeps the
    // first. A top-level item therefore wins over a submenu item added before it.
    mActions[tag] = action;
    MCCommandValidator::Instance().AddItem(action);
    return action;
}

// The returned menu is filled by the caller. What enters the item list is the submenu's own
// menuAction, so FillMenuBar can treat it like any other action and all the bars open the same
// submenu.
QMenu* MCMainMenu::AddSubmenu(MQCommandID tag, const QString& title)
{
    // Made without a parent, as it belongs to no single bar; mSubmenus remembers it.
    auto* menu = new QMenu(title);
    mSubmenus.push_back(menu);
    QAction* item = menu->menuAction();
    MCSetTag(item, tag);
    mMenus.back().items.push_back(item);
    mActions[tag] = item;
    MCCommandValidator::Instance().AddItem(item);
    return menu;
}

// A null entry stands for a separator, so code that walks the items must test for it. FillMenuBar
// makes a real separator from it for each bar.
void MCMainMenu::AddSeparator()
{
    mMenus.back().items.push_back(nullptr);
}

// Null for a tag that no item has. Where several items share a tag, it gives the one kept in
// mActions.
QAction* MCMainMenu::Action(MQCommandID tag) const
{
    const auto found = mActions.find(tag);
    return found != mActions.end() ? found->second : nullptr;
}

// Holds one action per tag, in the order of mActions and not of the menus. Items that share a tag
// with a registered one are missing, as are the font families.
std::vector<QAction*> MCMainMenu::Actions() const
{
    std::vector<QAction*> actions;
    for (const auto& [tag, action] : mActions)
        actions.push_back(action);
    return actions;
}

// Gives the bar its own top-level menus but fills them with the shared actions. Adding an action
// to a QMenu does not pass ownership, so closing a window deletes its menus and leaves the actions
// for the other bars. It only appends: a second call on the same bar would show every menu twice.
void MCMainMenu::FillMenuBar(QMenuBar* bar) const
{
    for (const Menu& menu : mMenus) {
        QMenu* submenu = bar->addMenu(menu.title);
        // Tags the top-level entry as well, so that a menu can be recognised by its number and not
        // by its title.
        MCSetTag(submenu->menuAction(), menu.tag);
        for (QAction* item : menu.items) {
            if (item == nullptr)
                submenu->addSeparator();
            else
                submenu->addAction(item);
        }
        // Opening a menu brings its items up to date at once.
        connect(submenu, &QMenu::aboutToShow, submenu,
                [] { MCRunGuarded([] { MCCommandValidator::Instance().ValidateNow(); }); });
    }
}
