// The script pane's controller and its placards.
#include "Desktop/Shell/MCScriptViewController.h"

#include "Common/Editor/MQFindDialog.h"

#include "Desktop/Framework/MCCocoaCommand.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/ScriptDocuments/MQChangeCurrentElementCommand.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptPaneCommandHandler.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/Shell/MQDocumentCommandRules.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Common/Shell/MQStringResourceID.h"
#include "Desktop/Editor/MCScriptDisplay.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Engine/Records/TeDocRecord.h"

#include <QComboBox>
#include <QPushButton>

#include <utility>

namespace {

// The element pop-up follows the application's word on this command (a
// collaborator without control may not change elements).
constexpr std::int32_t kChangeElementsAllowedCommand = 1500;
constexpr std::int32_t kScenePrefixEntry = 140;
constexpr std::int32_t kNoSceneEntry = 133;

QString Entry(std::int32_t index)
{
    return StringWithMQString(MQString(MQMarrowquillStrings::Id(index)));
}

} // namespace

MCScriptViewController::MCScriptViewController(const std::shared_ptr<MQSPText>& text, QWidget* parent)
    : MCTelaTextViewController(parent)
{
    mElementPopup = new QComboBox(this);
    mElementPopup->setObjectName(QStringLiteral("elementPopup"));
    mElementPopup->setFocusPolicy(Qt::NoFocus);
    mSceneButton = new QPushButton(this);
    mSceneButton->setObjectName(QStringLiteral("sceneButton"));
    mSceneButton->setFlat(true);
    mSceneButton->setFocusPolicy(Qt::NoFocus);
    AddPlacard(mSceneButton);
    AddPlacard(mElementPopup);
    connect(mElementPopup, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        MCRunGuarded([this, index] { PerformChangeElement(mElementPopup->itemText(index)); });
    });
    connect(mSceneButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { PerformGotoSceneCommand(); }); });

    InitWithText(text);
    if (MCTelaTextView* view = GetTextView())
        setFocusProxy(view);
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.AddObserver(this, MQString(kMQElementChangedNotification), nullptr);
    center.AddObserver(this, MQString(kMQElementsChangedNotification), nullptr);
    if (MQSPText* script = GetScriptText())
        center.AddObserver(this, MQString(MQNotificationNames::kUndoOccurred), static_cast<MQTextInterface*>(script));
    BuildElementTitles();
    SyncSceneTitle();
}

MCScriptViewController::~MCScriptViewController() = default;

MCTelaTextView* MCScriptViewController::CreateTextView(QWidget* parent)
{
    return new MCScriptTelaTextView(parent);
}

MCScriptTelaTextView* MCScriptViewController::GetScriptTextView() const
{
    return static_cast<MCScriptTelaTextView*>(GetTextView());
}

MQSPText* MCScriptViewController::GetScriptText() const
{
    return dynamic_cast<MQSPText*>(GetTelaText());
}

MQScript* MCScriptViewController::GetScript() const
{
    MQSPText* text = GetScriptText();
    return text != nullptr ? text->GetScript() : nullptr;
}

void MCScriptViewController::BuildElementTitles()
{
    mShownElement = {};
    mElementPopup->clear();
    MQScript* script = GetScript();
    if (script == nullptr)
        return;
    for (const MQElement& element : script->GetElements().GetItems())
        mElementPopup->addItem(StringWithStdString(element.GetLocalizedName()), kChangeElementCommand);
    SyncElementSelection();
}

void MCScriptViewController::SyncElementSelection()
{
    if (MQMarrowquillApp::IsCommandBlockedForFrontDocument(kChangeElementsAllowedCommand)) {
        mElementPopup->setEnabled(false);
        return;
    }
    mElementPopup->setEnabled(true);
    MQSPText* text = GetScriptText();
    MCTelaTextPP* pane = GetPane();
    if (text == nullptr || text->GetScript() == nullptr || pane == nullptr)
        return;
    // A character typed where the element was found leaves its paragraph
    // the element it had.
    const ShownElement now{pane->GetCachedSelection().first, TeGetChangeStamp(text->GetEngineRef()),
                           text->GetScript()->GetElements().GetChangeCount(), mElementPopup->currentIndex()};
    const ShownElement shown = std::exchange(mShownElement, {});
    if (shown.index >= 0 && shown.index == now.index && shown.elements == now.elements
        && text->LastTypedCharacter().Carries(shown.changes, shown.offset, now.changes, now.offset)) {
        mShownElement = now;
        return;
    }
    const MQElement* element = CurrentElement();
    if (element == nullptr)
        return;
    // Typing mostly stays in one element: the popup's search is for a change.
    const QString name = StringWithStdString(element->GetLocalizedName());
    if (mElementPopup->currentText() != name) {
        const int index = mElementPopup->findText(name);
        if (index < 0)
            return;
        mElementPopup->setCurrentIndex(index);
    }
    mShownElement = now;
    mShownElement.index = mElementPopup->currentIndex();
}

const MQElement* MCScriptViewController::CurrentElement() const
{
    MQScript* script = GetScript();
    MCTelaTextPP* pane = GetPane();
    if (script == nullptr || pane == nullptr)
        return nullptr;
    return script->GetElementAt(MQRangeSpec(pane->GetCachedSelection().first));
}

void MCScriptViewController::SyncSceneTitle()
{
    MQSPText* text = GetScriptText();
    if (text == nullptr)
        return;
    // The selection when it is in view, else the text at the view's top
    // left; the pane's own selection while another pane drives the text.
    std::int32_t offset = 0;
    if (const MCTelaTextPP* pane = GetPane(); pane != nullptr && pane->DrivenByAnother()) {
        offset = pane->GetCachedSelection().first;
    } else {
        const MQRect view = text->GetVisibleRect();
        const std::int32_t caret = text->SelectionRange().start;
        const auto caretInView = [&] {
            if (PastTheView(*text, caret, view))
                return false;
            const MQRect caretRect = CaretRectAt(*text, caret);
            return view.size.height <= 0
                   || (caretRect.origin.y >= view.origin.y && caretRect.origin.y <= view.origin.y + view.size.height);
        };
        const bool inView = caretInView();
        offset = inView ? caret
                        : text->ResolveRange(MQRectangleRangeSpec(MQRect(view.origin.x, view.origin.y, 0, 0))).start;
    }
    // A key asks this several times (its selection notices, its scroll);
    // the heading only moves when the text or its paragraphs change. The
    // stamp, unlike the change count, never comes back after an undo. A
    // character typed where the heading was found keeps it: the text
    // before it and its paragraph stay as they were.
    const MQSceneNumberMgr& numbers = text->GetSceneNumberMgr();
    const HeadingKey key{offset, TeGetChangeStamp(text->GetEngineRef()), text->GetTextLength()};
    if (!(key == mHeadingKey)) {
        const bool kept = text->LastTypedCharacter().Carries(mHeadingKey.changes, mHeadingKey.offset, key.changes,
                                                             key.offset);
        mHeadingKey = key;
        if (!kept)
            mHeading = numbers.FindSceneHeadingParagraph(offset);
    }
    // The number itself is read each time: numbering changes no text.
    std::string number =
        mHeading < 0 ? std::string() : numbers.GetSceneNumberText(MQSceneNumberMgr::kNumber, mHeading);
    // The button shows this number already: no title to build.
    if (mShownNumber && *mShownNumber == number)
        return;
    const QString title = number.empty() ? Entry(kNoSceneEntry) : Entry(kScenePrefixEntry) + StringWithStdString(number);
    if (mSceneButton->text() != title)
        mSceneButton->setText(title);
    mShownNumber = std::move(number);
}

void MCScriptViewController::UpdatePlacards()
{
    UpdatePageString();
    UpdateZoomSelection();
    SyncElementSelection();
    SyncSceneTitle();
}

void MCScriptViewController::PerformChangeElement(const QString& title)
{
    MQScript* script = GetScript();
    const int index = mElementPopup->findText(title);
    if (script == nullptr || index < 0)
        return;
    MQChangeCurrentElementCommand command(script, index);
    if (QWidget* view = GetTextView())
        view->setFocus();
    command.Execute();
    SyncElementSelection();
    // A paragraph made a heading, or a heading made something else, moves
    // the scene the caret is in.
    SyncSceneTitle();
}

void MCScriptViewController::PerformGotoSceneCommand()
{
    if (MQFindDialog* find = MQFindDialog::GetShared())
        find->Show(MQFindDialog::kShowScene);
}

void MCScriptViewController::ScriptDidScroll()
{
    MCTelaTextViewController::ScriptDidScroll();
    if (!SyncAfterKey())
        SyncSceneTitle();
}

bool MCScriptViewController::SyncAfterKey()
{
    // A key posts several selection and element notices and may scroll;
    // each sync finds the caret and its scene again.
    const MCTelaTextView* view = GetTextView();
    if (view == nullptr || !view->IsHandlingKey())
        return false;
    mPlacardsDue = true;
    return true;
}

void MCScriptViewController::AfterKey()
{
    MCTelaTextViewController::AfterKey();
    SyncPlacardsDue();
}

void MCScriptViewController::SyncPlacardsDue()
{
    if (!mPlacardsDue)
        return;
    mPlacardsDue = false;
    // The scene and page placards both look where the caret stands.
    const CaretRectPass caretRects(*this);
    SyncElementSelection();
    SyncSceneTitle();
    // After the key: its pages are laid out by now.
    UpdatePageString();
}

void MCScriptViewController::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    const MQSubject* subject = notification.GetSubject();
    if (name == MQNotificationNames::kSelectionChanged) {
        // Another pane's selection leaves this pane's placards alone.
        MCTelaTextPP* pane = GetPane();
        if (pane == nullptr || subject != static_cast<MQDisplayPane*>(pane) || SyncAfterKey())
            return;
        SyncElementSelection();
        SyncSceneTitle();
        UpdatePageString();
    } else if (name == kMQElementsChangedNotification || name == kMQElementChangedNotification) {
        MQScript* script = GetScript();
        if (script == nullptr || subject != script)
            return;
        if (name == kMQElementsChangedNotification)
            BuildElementTitles();
        else if (SyncAfterKey())
            return;
        else
            SyncElementSelection();
        SyncSceneTitle();
        return;
    }
    if (name == MQNotificationNames::kUndoOccurred) {
        // An undo can give the caret's paragraph another element or scene
        // without moving the caret, so no selection notice tells of it.
        MQSPText* text = GetScriptText();
        if (text != nullptr && subject == static_cast<MQTextInterface*>(text) && !SyncAfterKey()) {
            SyncElementSelection();
            SyncSceneTitle();
        }
    }
    MCTelaTextViewController::Notify(notification);
}

bool MCScriptViewController::PerformAction(const std::string& action, MQCommandID tag)
{
    if (!RespondsToAction(action))
        return false;
    using Handler = MQScriptPaneCommandHandler;
    switch (tag) {
    case MQCommandIDs::kDualDialogue:
        // The pane's command factory makes it.
        if (MCTelaTextPP* pane = GetPane())
            return pane->RunCommand(tag);
        return false;
    case Handler::kSelectScene:
    case Handler::kAddBookmark:
    case Handler::kNextBookmark:
    case Handler::kPreviousBookmark:
        if (MQSPText* text = GetScriptText())
            return Handler(*text).DoCommand(tag);
        return false;
    default:
        return MCTelaTextViewController::PerformAction(action, tag);
    }
}

bool MCScriptViewController::UpdateCommand(const MQCommandUIObject& item)
{
    const std::int32_t tag = item.GetTag();
    const bool secure = IsTextSecure();
    if (tag == kChangeElementCommand) {
        // Off for a collaborator without control of the script in front.
        item.SetEnabled(!secure && !MQMarrowquillApp::IsCommandBlockedForFrontDocument(kChangeElementsAllowedCommand));
        return true;
    }
    if (tag == MQCommandIDs::kDualDialogue) {
        // Only the front window's widgets are asked, so this view's script
        // is the one in front; where it is offered, the pane's command
        // still answers (off in a secure script).
        MCTelaTextPP* pane = GetPane();
        MQSPText* script = GetScriptText();
        const bool offered =
            pane != nullptr && script != nullptr && MQToggleDualDialogueCommand(script).IsOfferedAtSelection();
        if (!offered || !pane->UpdateCommand(item))
            item.SetEnabled(false);
        return true;
    }
    // The window's split view answers Speed View for the pane the script
    // shows in, marking it when that is the pane's view; the text pane's
    // own answer only turns it off in a secure script.
    if (tag == kSpeedViewCommand && !secure)
        return false;
    const MQSPText* text = GetScriptText();
    if (MQDocumentCommandRules::SetEnabledByAnswer(
            MQDocumentCommandRules::ForScriptTextView(tag, secure, text != nullptr ? text->GetTextLength() : 0), item))
        return true;
    // The Edit menu's standard items are the pane's, which runs them: its
    // commands answer for its selection, the clipboard and a secure script.
    if (MCCocoaCommand::IsEditCommand(tag))
        if (MCTelaTextPP* pane = GetPane(); pane != nullptr && pane->UpdateCommand(item))
            return true;
    return MCTelaTextViewController::UpdateCommand(item);
}
