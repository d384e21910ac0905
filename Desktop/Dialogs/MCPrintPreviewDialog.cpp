/*
 * Shows a document's pages on screen as they will print and lets the user leaf through them, print
 * or close. The window owns a page source and a model over it; the slider, the page field and the
 * two-pages box change the model and then ask the view to repaint, and the view draws whatever
 * page the model holds as current. Pages are counted from 0 in the model and the slider, while the
 * field shows numbers from 1. The model is opened in the constructor and closed on every way out,
 * before printing in particular.
 */
#include "Desktop/Dialogs/MCPrintPreviewDialog.h"

#include "Desktop/Framework/MCGraphicsImp.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQUserLiason.h"

#include "TelaText/Common/MQTelaDocument.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The shadow: offset (-1.9, 0.5), blur 3.5, black at 30 percent, drawn as
// rings fading outwards.
void DrawPreviewShadow(QPainter& painter, const QRectF& page)
{
    constexpr double kBlur = 3.5;
    constexpr int kRings = 4;
    const QRectF shadow = page.translated(-1.9, 0.5);
    painter.setPen(Qt::NoPen);
    // From the widest ring inwards, growing by 3.5, 2.625, 1.75 and 0.875. Each is filled at 0.075
    // alpha, so the fills add up where they overlap: the middle lies under all four and comes to
    // about 0.27, the outer edge under one.
    for (int ring = kRings; ring >= 1; --ring) {
        const double grow = kBlur * ring / kRings;
        QColor colour(0, 0, 0);
        colour.setAlphaF(0.3 / kRings);
        painter.setBrush(colour);
        painter.drawRoundedRect(shadow.adjusted(-grow, -grow, grow, grow), grow, grow);
    }
}

void DrawPreviewHoles(QPainter& painter, int width, int height)
{
    const QColor dark(64, 64, 64);
    const QColor mid(128, 128, 128);
    for (const MQRect& hole : PreviewPaperHoles(width, height)) {
        const QRect circle(hole.origin.x, hole.origin.y, hole.size.width, hole.size.height);
        painter.setPen(Qt::black);
        painter.setBrush(dark);
        painter.drawEllipse(circle);
        painter.setPen(mid);
        painter.setBrush(mid);
        // The lighter disc lies one pixel right and up, leaving a dark sliver at the lower left
        // that makes the hole look sunken.
        painter.drawEllipse(circle.translated(1, -1));
    }
}

} // namespace

// ---- The view

MCPrintPreviewDialogView::MCPrintPreviewDialogView(MQPrintPreviewModel& model, QWidget* parent)
    : QWidget(parent), mModel(model)
{
    setObjectName(QStringLiteral("previewView"));
}

MQRect MCPrintPreviewDialogView::PageRectIn(const QRect& area)
{
    const MQRect paper = mModel.GetSource().GetPaperRect();
    return FitPreviewPage(paper.size.width, paper.size.height,
                          MQRect(area.x(), area.y(), area.width(), area.height()));
}

// Draws the page at one pixel to a paper unit, whatever the window's size; DrawPage then scales
// the picture to fit. It is drawn anew at each call.
QImage MCPrintPreviewDialogView::PagePicture(std::int32_t page)
{
    const MQRect paper = mModel.GetSource().GetPaperRect();
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    QImage picture(std::max(paper.size.width, 1), std::max(paper.size.height, 1), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    {
        // The inner block ends the graphics object while the painter it was given is still active;
        // the holes then go on top of the page's content.
        MQGraphics graphics(new MCGraphicsImp(&painter, paper));
        // A page at or past the count draws nothing: blank paper.
        mModel.GetSource().DrawPage(graphics, page);
    }
    DrawPreviewHoles(painter, paper.size.width, paper.size.height);
    painter.end();
    return picture;
}

void MCPrintPreviewDialogView::DrawPage(QPainter& painter, const QRect& area, std::int32_t page)
{
    const MQRect fitted = PageRectIn(area);
    const QRect pageRect(fitted.origin.x, fitted.origin.y, fitted.size.width, fitted.size.height);
    // The save and restore keep the shadow's and the outline's pen, brush and antialiasing from
    // reaching the next page drawn with the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    DrawPreviewShadow(painter, pageRect);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(pageRect);
    painter.restore();
    // The count itself is let through for the facing page. With 5 pages and page 4 at the left,
    // the right side asks for page 5 and gets blank paper with holes. Anything further out, or
    // negative, gets only the white sheet drawn above.
    if (page >= 0 && page <= mModel.GetPageCount()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pageRect, PagePicture(page));
        // Reached only when the picture was made without an exception; a blank facing page counts
        // too.
        ++mPagesPainted;
    }
}

void MCPrintPreviewDialogView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(130));
    // A page the document cannot draw leaves its paper blank: a paint
    // event must not throw.
    try {
        if (mModel.IsTwoPageMode()) {
            const int half = width() / 2;
            DrawPage(painter, QRect(0, 0, half, height()), mModel.GetCurrentPage());
            // The right side takes what the division leaves over: a width of 801 gives 400 and
            // 401, so no column stays unpainted.
            DrawPage(painter, QRect(half, 0, width() - half, height()), mModel.GetCurrentPage() + 1);
        } else
            DrawPage(painter, rect(), mModel.GetCurrentPage());
    } catch (const std::exception&) {
    }
}

// ---- The window

MCPrintPreviewDialogWindowController::MCPrintPreviewDialogWindowController(MQTelaDocument& document,
                                                                           const QString& windowTitle,
                                                                           std::function<bool()> print,
                                                                           QWidget* parent)
    : QDialog(parent), mSource(MakePrintPreviewSource(document, std::move(print))), mModel(*mSource)
{
    setObjectName(QStringLiteral("PrintPreviewDialog"));
    setWindowTitle(windowTitle);
    mView = new MCPrintPreviewDialogView(mModel, this);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("controls"));
    auto* layout = new QVBoxLayout(strip);
    mTextField = new QLineEdit(strip);
    mTextField->setObjectName(QStringLiteral("textField"));
    mTextField->installEventFilter(this);
    mSlider = new QSlider(Qt::Vertical, strip);
    mSlider->setObjectName(QStringLiteral("slider"));
    // The first page at the top.
    mSlider->setInvertedAppearance(true);
    // Makes Page Up and the wheel's upward turn lower the value, in line with the first page being
    // at the top.
    mSlider->setInvertedControls(true);
    mSinglePageView = new QCheckBox(QStringLiteral("Two Pages"), strip);
    mSinglePageView->setObjectName(QStringLiteral("singlePageView"));
    mPrintButton = new QPushButton(QStringLiteral("Print"), strip);
    mCloseButton = new QPushButton(QStringLiteral("Close"), strip);
    layout->addWidget(mTextField);
    layout->addWidget(mSlider, 1);
    layout->addWidget(mSinglePageView);
    layout->addWidget(mPrintButton);
    layout->addWidget(mCloseButton);
    strip->setFixedWidth(kPreviewControlStripWidth);

    mSlider->setValue(1);
    mTextField->setText(QStringLiteral("1"));
    // Open comes before the controls are filled, as they take their state from the model. The
    // signals are connected only afterwards, so filling the controls does not run the handlers.
    mModel.Open();
    mSinglePageView->setChecked(mModel.IsTwoPageMode());
    // The range goes before the value: a new slider ends at 99, so page index 150 would otherwise
    // be held at 99. A last index below 0 gives the range 0 to 0.
    mSlider->setRange(0, mModel.GetLastIndex());
    mSlider->setValue(mModel.GetCurrentPage());
    mTextField->setText(QString::number(mModel.GetCurrentPage() + 1));

    connect(mSlider, &QSlider::valueChanged, this, [this] { MCRunGuarded([this] { changeSliderText(); }); });
    connect(mTextField, &QLineEdit::returnPressed, this,
            [this] { MCRunGuarded([this] { textFieldTextChanged(); }); });
    connect(mSinglePageView, &QCheckBox::toggled, this, [this] { singleView(); });
    connect(mPrintButton, &QPushButton::clicked, this, [this] { this->print(); });
    connect(mCloseButton, &QPushButton::clicked, this, [this] { close(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Places the children now, since a window not yet shown gets its resize event only later.
    LayOutView();
}

// Covers a window destroyed without done having run. After print and done this can be a further
// Close, so the model's Close has to bear repeated calls.
MCPrintPreviewDialogWindowController::~MCPrintPreviewDialogWindowController()
{
    mModel.Close();
}

void MCPrintPreviewDialogWindowController::LayOutView()
{
    // There is no layout manager on the window itself; the view gets what the strip leaves, and
    // never a negative width.
    mView->setGeometry(0, 0, std::max(width() - kPreviewControlStripWidth, 0), height());
    // The strip has no member of its own and is found by the object name set in the constructor,
    // so the two names must agree.
    if (QWidget* strip = findChild<QWidget*>(QStringLiteral("controls")))
        strip->setGeometry(width() - kPreviewControlStripWidth, 0, kPreviewControlStripWidth, height());
}

void MCPrintPreviewDialogWindowController::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOutView();
}

// Escape and the window's close box arrive here through QDialog::reject, without passing through
// close below.
void MCPrintPreviewDialogWindowController::done(int code)
{
    // The script's hiding ends with the preview, however it closes.
    mModel.Close();
    QDialog::done(code);
}

void MCPrintPreviewDialogWindowController::print()
{
    MCRunGuarded([this] {
        // The model is closed before printing, so that the preview's hiding is over when the
        // document prints.
        mModel.Close();
        mSource->Print();
    });
    hide();
    // When the modal stack does not stop this window, it ends itself through done.
    if (!MCModalStack::Stop(*this, QDialog::Accepted))
        done(QDialog::Accepted);
}

// Hides QWidget::close, which is not virtual, so a call through a QWidget pointer does not come
// here.
void MCPrintPreviewDialogWindowController::close()
{
    hide();
    if (!MCModalStack::Stop(*this, QDialog::Rejected))
        done(QDialog::Rejected);
}

// A checked box means two pages, whatever the names of the box and the method suggest.
void MCPrintPreviewDialogWindowController::singleView()
{
    mModel.SetTwoPageMode(mSinglePageView->isChecked());
    mView->update();
}

// Slider value 4 is shown as "5".
void MCPrintPreviewDialogWindowController::changeSliderText()
{
    mModel.SetCurrentPage(mSlider->value());
    mTextField->setText(QString::number(mSlider->value() + 1));
    mView->update();
}

// The field's text is looked up as a page label, not read as a number. Empty text does nothing; an
// unknown label beeps and leaves the typed text in place.
void MCPrintPreviewDialogWindowController::textFieldTextChanged()
{
    const std::string label = mTextField->text().toStdString();
    if (label.empty())
        return;
    if (!mModel.GoToLabel(label)) {
        MQBeep();
        return;
    }
    // Without the blocker, moving the slider would run changeSliderText and replace the typed
    // label with the slider's value plus one: a label found at index 13 would turn into "14".
    const QSignalBlocker quiet(mSlider);
    mSlider->setValue(mModel.GetCurrentPage());
    mView->update();
}

// Lets the field's keys turn the pages while it has the focus. Returning true keeps the line edit
// from also moving its cursor on Home or End; other keys go on to it as usual.
bool MCPrintPreviewDialogWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mTextField || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int value = mSlider->value();
    switch (key->key()) {
    case Qt::Key_Up: case Qt::Key_PageUp: value -= 1; break;
    case Qt::Key_Down: case Qt::Key_PageDown: value += 1; break;
    case Qt::Key_Home: value = mSlider->minimum(); break;
    case Qt::Key_End: value = mSlider->maximum(); break;
    default: return QDialog::eventFilter(watched, event);
    }
    mSlider->setValue(std::clamp(value, mSlider->minimum(), mSlider->maximum()));
    // Called directly because setValue sends no signal when the value stays the same. Pressing
    // Down on the last page after typing something still puts the page's number back in the field.
    changeSliderText();
    return true;
}

void RunPrintPreviewDialog(MQTelaDocument& document, const QString& title, std::function<bool()> print)
{
    // On the stack, so the destructor closes the model even if the modal run ends with an
    // exception.
    MCPrintPreviewDialogWindowController controller(document, title, std::move(print));
    MCModalStack::RunModal(controller);
}
