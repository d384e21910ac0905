/*
 * Lays out small clickable controls beside the visible script paragraphs and handles the mouse
 * over them by filtering the view's events. Hovering, clicking and tool tips all start from
 * GetControls, which runs the layout only when Rebuild has marked the list stale. A control keeps
 * the offset of its paragraph and not a run pointer, so the run is looked up again at each use.
 * The hover state is an index into that list, which is why the hover must end before the list is
 * cleared.
 */
#include "Desktop/Editor/MCParagraphControls.h"

#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"

#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Desktop/Foundation/MCRunLogged.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {

// The pitch exceeds the size by 2, which is the gap left between neighbouring controls.
constexpr int kControlSize = 12;
constexpr int kControlPitch = 14;
// Must equal the number of entries in ToolTipFor's table, since it is the upper bound for indexing
// it.
constexpr std::int32_t kLastControlType = 7;

} // namespace

// The view becomes the QObject parent and so deletes this object, which keeps the mView reference
// from outliving its target in normal use.
MCParagraphControls::MCParagraphControls(MCTelaTextView& view)
    : QObject(&view), mView(view), mLayout(&MCParagraphControls::DefaultLayout)
{
    // Without tracking, Qt sends move events only while a button is held, and no hover would be
    // noticed.
    mView.setMouseTracking(true);
    mView.installEventFilter(this);
}

MCParagraphControls::~MCParagraphControls() = default;

QString MCParagraphControls::ToolTipFor(std::int32_t type)
{
    static const char* const kTips[] = {
        "Show ScriptNote Text", "Add New Alt",       "Show Current Alts", "Delete Current Alt",
        "Show Next Alt",        "Show Previous Alt", "Show Current Alts",
    };
    if (type < 1 || type > kLastControlType)
        return {};
    // Types count from 1 and the table from 0: type 4 reads entry 3, "Delete Current Alt".
    return QString::fromLatin1(kTips[type - 1]);
}

std::vector<MCParagraphControls::Control> MCParagraphControls::DefaultLayout(MCTelaTextView& view, MQSPText& text)
{
    std::vector<Control> controls;
    const MQRect visible = text.GetVisibleRect();
    const MQRange shown = text.ResolveRange(MQRectangleRangeSpec(MQRect(0, 0, view.width(), view.height())));
    // The walk starts at the beginning of the paragraph holding the first visible character, so a
    // paragraph that is partly scrolled off still gets its controls.
    std::int32_t start = text.ParagraphRangeAt(shown.start).start;
    for (; start >= 0 && start <= shown.end; start = text.NextParagraphStart(start)) {
        MQSPParagraphRun* run = text.GetParagraphRunAt(start);
        if (run == nullptr)
            continue;
        const MQRect line = text.GetCaretRect(MQTextPosition(start));
        int column = 0;
        // Only shown buttons advance the column, so hidden ones leave no hole. With the line at x
        // 100 in the view, the first shown button stands at 86 and the second at 72. Subtracting
        // the visible origin turns text coordinates into view coordinates.
        for (const auto& [type, isShown] : run->GetShownButtons()) {
            if (!isShown)
                continue;
            ++column;
            const QRect rect(line.origin.x - visible.origin.x - column * kControlPitch,
                             line.origin.y - visible.origin.y, kControlSize, kControlSize);
            controls.push_back(Control{rect, type, start});
        }
    }
    return controls;
}

void MCParagraphControls::Rebuild()
{
    // Has to come before the clear, because Leave reads the hovered control from the list by its
    // index.
    Leave();
    mControls.clear();
    mStale = true;
}

const std::vector<MCParagraphControls::Control>& MCParagraphControls::GetControls() const
{
    if (mStale) {
        // Cleared before the layout runs, so a call arriving from within it returns the list as it
        // is and does not start a second layout. For a text that is not a script the list stays
        // empty, as Rebuild left it.
        mStale = false;
        if (auto* text = dynamic_cast<MQSPText*>(mView.GetTelaText()))
            mControls = mLayout(mView, *text);
    }
    return mControls;
}

MQSPParagraphRun* MCParagraphControls::RunOf(const Control& control) const
{
    auto* text = dynamic_cast<MQSPText*>(mView.GetTelaText());
    return text != nullptr ? text->GetParagraphRunAt(control.offset) : nullptr;
}

bool MCParagraphControls::eventFilter(QObject* watched, QEvent* event)
{
    // A view being destroyed is only a QWidget by now (its leave event comes
    // from ~QWidget) and has no text to ask.
    if (watched != &mView || qobject_cast<MCTelaTextView*>(watched) == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto& move = static_cast<QMouseEvent&>(*event);
        // Moves with a button held are drags and go on to the view.
        if (move.buttons() == Qt::NoButton) {
            HoverAt(move.position().toPoint());
            // Only the hover is ours; other filters see no tracking moves.
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto& press = static_cast<QMouseEvent&>(*event);
        if (press.button() != Qt::LeftButton)
            return false;
        return ClickAt(press.position().toPoint(), event->type() == QEvent::MouseButtonDblClick ? 2 : 1);
    }
    case QEvent::Leave:
        Leave();
        return false;
    case QEvent::ToolTip: {
        const auto& help = static_cast<QHelpEvent&>(*event);
        for (const Control& control : GetControls()) {
            if (control.rect.contains(help.pos())) {
                QToolTip::showText(help.globalPos(), ToolTipFor(control.type), &mView, control.rect);
                return true;
            }
        }
        // Off the controls an old tip is taken down, and the event is still consumed, so the view
        // does not handle it.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    default:
        return false;
    }
}

bool MCParagraphControls::ClickAt(const QPoint& point, int clickCount)
{
    auto* text = dynamic_cast<MQSPText*>(mView.GetTelaText());
    if (text == nullptr)
        return false;
    for (const Control& control : GetControls()) {
        if (!control.rect.contains(point))
            continue;
        MQSPParagraphRun* run = RunOf(control);
        if (run == nullptr)
            return false;
        // Copied because Rebuild clears the list that control refers into.
        const std::int32_t type = control.type;
        // The click may change the paragraphs: the controls are laid out
        // again before they are looked at next.
        Rebuild();
        MCRunLogged("clicking a paragraph's control", [&] { ClickMarginButton(*text, *run, type, clickCount); });
        return true;
    }
    return false;
}

void MCParagraphControls::HoverAt(const QPoint& point)
{
    int found = -1;
    const std::vector<Control>& controls = GetControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].rect.contains(point)) {
            found = static_cast<int>(i);
            break;
        }
    }
    // Moves within one control, or within empty space, change nothing and cause no repaint.
    if (found == mHovered)
        return;
    // The old hover ends before the cursor is saved; otherwise, passing straight from one control
    // to the next would save the arrow as the view's own pointer.
    Leave();
    if (found < 0)
        return;
    mHovered = found;
    // The arrow while over a control; the view's own pointer back after.
    mHadCursor = mView.testAttribute(Qt::WA_SetCursor);
    mSavedCursor = mView.cursor();
    mCursorSaved = true;
    mView.setCursor(Qt::ArrowCursor);
    const Control& control = mControls[std::size_t(found)];
    if (MQSPParagraphRun* run = RunOf(control))
        run->SetHoveredButton(control.type);
    mView.update(control.rect.adjusted(-2, -2, 2, 2));
    if (MCTelaTextPP* pane = mView.GetDisplayPane())
        pane->Redraw();
}

void MCParagraphControls::Leave()
{
    if (mHovered < 0)
        return;
    // The control is copied and the index reset before any call goes out, so a Rebuild caused by
    // one of them finds no hover and cannot invalidate what is used below.
    const Control control = mControls[std::size_t(mHovered)];
    mHovered = -1;
    if (mCursorSaved) {
        if (mHadCursor)
            mView.setCursor(mSavedCursor);
        else
            mView.unsetCursor();
        mCursorSaved = false;
    }
    // Zero stands for no button, as the types start at 1.
    if (MQSPParagraphRun* run = RunOf(control))
        run->SetHoveredButton(0);
    mView.update(control.rect.adjusted(-2, -2, 2, 2));
    if (MCTelaTextPP* pane = mView.GetDisplayPane())
        pane->Redraw();
}
