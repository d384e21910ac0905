/*
 * Builds the navigator's window, with tab buttons, a filter field and a splitter, and exchanges
 * the two panels when the tab changes. A tab click runs the inherited SelectTab; the Replace calls
 * then take a panel from the registered maker and put its view into the splitter, the top at index
 * 0 and the bottom at 1. The filter text lives in the search field and is sent out by notification
 * or handed to the top panel. The panels own their views although the splitter is the parent, so
 * the order of replacing and destroying matters.
 */
#include "Desktop/Navigator/MCNavigatorWindow.h"

#include "Desktop/Navigator/MCFloatingPaletteImp.h"
#include "Desktop/Navigator/MCNavFields.h"
#include "Desktop/Navigator/MCNavPanelController.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQNavBottomPaneController.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/Foundation/MQNotificationCenter.h"

#include "Desktop/Foundation/MCRunLogged.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

MCNavigatorWindow::PanelMaker& Maker()
{
    static MCNavigatorWindow::PanelMaker maker;
    return maker;
}

} // namespace

// Panels already in the splitter stay; the new maker is used from the next MakePanel on.
void MCNavigatorWindow::SetPanelMaker(PanelMaker maker)
{
    Maker() = std::move(maker);
}

MCNavigatorWindow::MCNavigatorWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QString::fromLatin1(kWindowName));
    window->setWindowTitle(QStringLiteral("Navigator"));
    window->setMinimumSize(kMinimumWidth, kMinimumHeight);
    window->resize(kMinimumWidth, 600);
    auto* layout = new QVBoxLayout(window.get());
    auto* buttons = new QHBoxLayout;
    mTabs = new QButtonGroup(window.get());
    mTabs->setExclusive(true);
    int segment = 0;
    for (const char* title : {"Scenes", "ScriptNotes", "Characters"}) {
        auto* button = new QToolButton(window.get());
        button->setText(QString::fromLatin1(title));
        button->setCheckable(true);
        buttons->addWidget(button);
        // The ids run 0, 1, 2 in the order of the titles. TabButtonClicked uses them as an index
        // and UpdateTabButtons looks them up by Kind, so titles, kTabs and the Kind values must
        // agree.
        mTabs->addButton(button, segment++);
    }
    buttons->addStretch();
    auto* columns = new QToolButton(window.get());
    columns->setText(QStringLiteral("Columns"));
    columns->setToolTip(QStringLiteral("Show or hide the list's columns"));
    buttons->addWidget(columns);
    mColumnsButton = columns;
    layout->addLayout(buttons);
    mSearch = new MCNavigatorTextField(window.get());
    mSearch->setPlaceholderText(QStringLiteral("Filter"));
    mSearch->setClearButtonEnabled(true);
    layout->addWidget(mSearch);
    mSplitter = new QSplitter(Qt::Vertical, window.get());
    mSplitter->setChildrenCollapsible(false);
    layout->addWidget(mSplitter, 1);
    // idClicked comes only from a click, so the setChecked in UpdateTabButtons does not select the
    // tab again.
    QObject::connect(mTabs, &QButtonGroup::idClicked, mTabs, [this](int id) {
        MCRunLogged("switching the navigator's tab", [&] { TabButtonClicked(id); });
    });
    QObject::connect(columns, &QToolButton::clicked, columns, [this] {
        MCRunLogged("showing the list's columns", [&] { ShowColumnMenu(); });
    });
    QObject::connect(mSearch, &QLineEdit::textChanged, mSearch, [this] {
        MCRunLogged("filtering the navigator's list", [&] { SearchTextChanged(); });
    });
    // The window moves into the palette half here. The tabs, field and splitter remain its
    // children, so the plain pointers to them last as long as mImp.
    mImp = std::make_unique<MCFloatingPaletteImp>(MQString(kWindowName), std::move(window), this);
    // Selecting a tab can replace both panels, which needs the splitter, so it comes after
    // everything is built.
    SelectTab(GetStoredOpenTab());
}

MCNavigatorWindow::~MCNavigatorWindow()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
    // The panels go before the window. Their views are children of the splitter, and destroying
    // the window first would delete views that the panels would then delete a second time.
    mBottom.reset();
    mTop.reset();
    mImp.reset();
}

MQFloatingPaletteImp* MCNavigatorWindow::GetImp() const
{
    return mImp.get();
}

MCNSWindow* MCNavigatorWindow::GetPlatformWindow() const
{
    return mImp.get();
}

int MCNavigatorWindow::GetSplitterPosition() const
{
    if (mSplitter->count() < 1)
        return -1;
    // The position is the lower edge of the handle: a top panel of 300 and a handle of 5 give 305.
    // An empty splitter gives -1, which SetSplitterPosition ignores.
    return mSplitter->sizes().front() + mSplitter->handleWidth();
}

void MCNavigatorWindow::SetSplitterPosition(int position)
{
    if (position == -1 || mSplitter->count() < 2)
        return;
    const QList<int> sizes = mSplitter->sizes();
    const int total = sizes[0] + sizes[1];
    // Takes the handle off again and keeps kMinimumBottomHeight for the bottom pane. If both
    // panels together are smaller than that, the upper limit becomes 0 rather than negative, since
    // std::clamp needs its limits in order.
    const int top = std::clamp(position - mSplitter->handleWidth(), 0, std::max(0, total - kMinimumBottomHeight));
    mSplitter->setSizes({top, total - top});
}

MQDynamic* MCNavigatorWindow::GetTopDynamic() const
{
    return mTop ? mTop->GetDynamic() : nullptr;
}

MQNavBottomPaneController* MCNavigatorWindow::GetBottomPane() const
{
    // The two bases are unrelated, so the cast goes through the object's real type; it gives null
    // for a placeholder or when there is no bottom panel.
    return dynamic_cast<MQNavBottomPaneController*>(mBottom.get());
}

void MCNavigatorWindow::UpdateTabButtons()
{
    if (QAbstractButton* button = mTabs->button(MQNavigatorTabs::KindOf(GetOpenTab())))
        button->setChecked(true);
}

void MCNavigatorWindow::UpdateTopPanel()
{
    if (mTop)
        mTop->UpdateControls();
}

void MCNavigatorWindow::ReleaseControlFocus()
{
    // If the control holds the keyboard focus, clearing it sends the focus-out that ends a pending
    // edit.
    if (QWidget* focused = mImp->GetNSWindow()->focusWidget())
        focused->clearFocus();
}

std::unique_ptr<MCNavPanelController> MCNavigatorWindow::MakePanel(MQNavigatorTabs::Kind kind, bool top) const
{
    // No maker, or a maker that returns null, leads to a placeholder, so PutView gets a panel in
    // every case.
    std::unique_ptr<MCNavPanelController> panel = Maker() ? Maker()(kind, top) : nullptr;
    return panel ? std::move(panel) : std::make_unique<MCNavPlaceholderPanel>();
}

void MCNavigatorWindow::PutView(int index, MCNavPanelController* panel)
{
    QWidget* view = panel->GetView();
    // replaceWidget keeps the splitter's sizes and releases the old view from its parent, leaving
    // the old panel to delete it. The top has to go in first: in an empty splitter a bottom view
    // would land at index 0, and the next top view would replace it.
    if (index < mSplitter->count())
        mSplitter->replaceWidget(index, view);
    else
        mSplitter->insertWidget(index, view);
    if (index == 1)
        view->setMinimumHeight(kMinimumBottomHeight);
}

void MCNavigatorWindow::ReplaceTopPanel(MQNavigatorTabs::Kind kind)
{
    std::unique_ptr<MCNavPanelController> panel = MakePanel(kind, true);
    PutView(0, panel.get());
    // The old top panel is destroyed only now, after its view has left the splitter. Destroyed
    // earlier, it would take its view out and move the bottom one up to index 0, where PutView
    // would replace it.
    mTop = std::move(panel);
}

void MCNavigatorWindow::ReplaceBottomPane(MQNavigatorTabs::Kind kind)
{
    std::unique_ptr<MCNavPanelController> panel = MakePanel(kind, false);
    PutView(1, panel.get());
    // The same order as for the top: the new view is in place before the old pane goes.
    mBottom = std::move(panel);
}

void MCNavigatorWindow::SetTopFilterText(const std::string& /*text*/)
{
    // The field holds the search: a tab without a list in between keeps
    // no filter of its own to hand on.
    if (mTop)
        mTop->SetFilterText(StdString(mSearch->text()));
}

void MCNavigatorWindow::MakeBottomPaneFirstResponder()
{
    if (mBottom)
        mBottom->MakeFirstResponderIn(mImp->GetNSWindow());
}

void MCNavigatorWindow::TabButtonClicked(int segment)
{
    static constexpr const char* kTabs[] = {MQNavigatorTabs::kScenes, MQNavigatorTabs::kScriptNotes,
                                            MQNavigatorTabs::kCharacters};
    // An id outside 0 to 2 selects "Default" instead of reading past the table.
    SelectTab(segment >= 0 && segment <= 2 ? kTabs[segment] : "Default");
    // The new top list has not seen the search text yet, so it is sent again.
    SearchTextChanged();
}

void MCNavigatorWindow::SearchTextChanged()
{
    MQDynamic* top = GetTopDynamic();
    // Names the top list's table along with the text, or null when the tab has no list.
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(MQNotificationNames::kNavigatorUpdateFilter), MQString(StdString(mSearch->text())),
        top != nullptr ? top->GetTable() : nullptr);
}

void MCNavigatorWindow::ShowColumnMenu()
{
    MQDynamic* top = GetTopDynamic();
    if (top == nullptr || top->GetTable() == nullptr)
        return;
    // The button is a direct child of the window, so its position is in window coordinates.
    const QPoint origin = mColumnsButton->pos();
    top->GetTable()->ShowColumnMenu(MQPoint(origin.x(), origin.y()));
}

std::unique_ptr<MQNavigatorWindow> MCNavigatorWindowFactory::CreateNavigatorWindow()
{
    return std::make_unique<MCNavigatorWindow>();
}

void MCNavigatorWindowFactory::Install()
{
    // The common code gets its navigator window from this factory, so the installation must
    // precede the first request for one.
    SetInstance(std::make_unique<MCNavigatorWindowFactory>());
}
