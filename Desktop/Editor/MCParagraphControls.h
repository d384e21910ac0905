// The small controls beside script paragraphs (the ScriptNote marker and
// the alternates' buttons) as a text view shows them: each visible control
// of the visible paragraphs has a tool tip, shows the arrow pointer while
// the mouse is over it and tells its paragraph run that it is hovered, so
// that it draws highlighted; a click on it runs it (the ScriptNote marker
// shows the note in the navigator, a double click goes to it). It watches
// the view as an event filter.
#pragma once

#include <QCursor>
#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class MCTelaTextView;
class MQSPParagraphRun;
class MQSPText;

class MCParagraphControls : public QObject {
    Q_OBJECT

public:
    // One control of one paragraph run, in view coordinates.
    struct Control {
        QRect rect;
        std::int32_t type = 0;
        // The start of the run's paragraph.
        std::int32_t offset = 0;
    };
    // Where the visible runs' shown controls stand; the view's default puts
    // them in a column left of each paragraph's first line.
    using Layout = std::function<std::vector<Control>(MCTelaTextView& view, MQSPText& text)>;

    // Installs itself on the view (and turns its mouse tracking on).
    explicit MCParagraphControls(MCTelaTextView& view);
    ~MCParagraphControls() override;

    // Types 1 to 7: "Show ScriptNote Text", "Add New Alt", "Show Current
    // Alts", "Delete Current Alt", "Show Next Alt", "Show Previous Alt",
    // "Show Current Alts"; empty for any other.
    static QString ToolTipFor(std::int32_t type);
    static std::vector<Control> DefaultLayout(MCTelaTextView& view, MQSPText& text);

    void SetLayout(Layout layout)
    {
        mLayout = std::move(layout);
        Rebuild();
    }
    // After scrolling, resizing, zooming or editing: the controls are laid
    // out again when next looked at (a scroll reports its position more
    // than once, and the layout reads every visible paragraph).
    void Rebuild();
    // The controls of the paragraphs now visible; none for a text that is
    // not a script.
    const std::vector<Control>& GetControls() const;
    // The hovered control's type, 0 for none.
    std::int32_t GetHoveredType() const { return mHovered >= 0 ? mControls[std::size_t(mHovered)].type : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HoverAt(const QPoint& point);
    // A press on a control runs it; true when one was there.
    bool ClickAt(const QPoint& point, int clickCount);
    void Leave();
    MQSPParagraphRun* RunOf(const Control& control) const;

    MCTelaTextView& mView;
    Layout mLayout;
    mutable std::vector<Control> mControls;
    mutable bool mStale = true;
    int mHovered = -1;
    bool mCursorSaved = false;
    bool mHadCursor = false;
    QCursor mSavedCursor;
};
