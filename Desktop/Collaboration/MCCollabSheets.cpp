/*
 * Runs three modal dialogs that collect what a collaboration session needs: a user name, a room
 * key or a script to share. The session sheet keeps its list widget and its option vector in step
 * by index, and leaves its answer in fields to be read once the modal run is over: the action, the
 * escaped room key and the selection. The join and host sheets instead pass their answer to a
 * handler before they close. Buttons that end a sheet go through the modal stack first, fall back
 * to QDialog::done when the stack answers false, and then hide the sheet.
 */
#include "Desktop/Collaboration/MCCollabSheets.h"

#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSDocument.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The button is made without a parent; it gets one when the row's layout is put into the dialog's
// layout. Auto-default is turned off because QDialog would otherwise let Return in a text field
// click one of these buttons.
QPushButton* AddButton(QBoxLayout* row, const QString& title, const QString& name)
{
    auto* button = new QPushButton(title);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// The validator is a child of the field, so it is deleted with it.
QLineEdit* RoomKeyField(QWidget* owner)
{
    auto* field = new QLineEdit(owner);
    field->setObjectName(QStringLiteral("roomID"));
    field->setValidator(new MCCollabSessionIDFormatter(field));
    return field;
}

} // namespace

// The URL is copied when the proxy is made. A document saved under another name later keeps its
// old URL here until the options are built again.
MCNSDocumentProxy::MCNSDocumentProxy(MCNSDocument* document)
    : mDocument(document), mURL(document != nullptr ? document->fileURL() : QUrl())
{
}

MCNSDocumentProxy::MCNSDocumentProxy(QUrl url) : mURL(std::move(url)) {}

// A URL that is not a local file has an empty local path, so its description is empty too.
QString MCNSDocumentProxy::description() const
{
    if (!mURL.isEmpty())
        return QFileInfo(mURL.toLocalFile()).fileName();
    return mDocument != nullptr ? mDocument->displayName() : QString();
}

// Two open documents are compared by identity, even if both have the same file. When at least one
// side is only a file, the URLs decide, and an empty URL equals nothing, so two untitled entries
// are not merged.
bool MCNSDocumentProxy::isEqual(const MCNSDocumentProxy& other) const
{
    if (mDocument != nullptr && other.mDocument != nullptr)
        return mDocument == other.mDocument;
    return !mURL.isEmpty() && !other.mURL.isEmpty() && mURL == other.mURL;
}

// Rewrites the text instead of refusing it: "ab1" becomes "AB1", and QLineEdit takes over the
// changed string. As the answer is Acceptable for every input, length and characters are not
// checked here.
QValidator::State MCCollabSessionIDFormatter::validate(QString& input, int&) const
{
    input = input.toUpper();
    return Acceptable;
}

MCCollabSessionController::MCCollabSessionController(OptionSource options, QWidget* parent)
    : QDialog(parent), mSource(std::move(options)), mUsername(new QLineEdit(this)), mRoomField(RoomKeyField(this)),
      mList(new QListWidget(this))
{
    setObjectName(QStringLiteral("CollabSession"));
    setWindowTitle(QStringLiteral("Collaborate"));
    mUsername->setObjectName(QStringLiteral("username"));
    mList->setObjectName(QStringLiteral("options"));
    auto* layout = new QVBoxLayout(this);
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Your name:"), mUsername);
    layout->addLayout(names);
    layout->addWidget(new QLabel(QStringLiteral("Host a script:")));
    layout->addWidget(mList);
    auto* scripts = new QHBoxLayout;
    connect(AddButton(scripts, QStringLiteral("Open\u2026"), QStringLiteral("open")), &QPushButton::clicked, this,
            [this] { openDocument(); });
    connect(AddButton(scripts, QStringLiteral("New from Template\u2026"), QStringLiteral("newFromTemplate")),
            &QPushButton::clicked, this, [this] { newFromTemplate(); });
    scripts->addStretch();
    connect(AddButton(scripts, QStringLiteral("Host"), QStringLiteral("host")), &QPushButton::clicked, this,
            [this] { host(); });
    layout->addLayout(scripts);
    auto* rooms = new QFormLayout;
    rooms->addRow(QStringLiteral("Room key:"), mRoomField);
    layout->addLayout(rooms);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    connect(AddButton(buttons, QStringLiteral("Cancel"), QStringLiteral("cancel")), &QPushButton::clicked, this,
            [this] { cancel(); });
    connect(AddButton(buttons, QStringLiteral("Join"), QStringLiteral("join")), &QPushButton::clicked, this,
            [this] { join(); });
    layout->addLayout(buttons);
    // Comes last because it calls the option source and fills mList, so the source already runs
    // during construction.
    updateOptions();
}

// The first of two equal entries wins, so the open documents must be added before the recent
// files. With a.txt open and a.txt and b.txt recent, the result is the open document followed by
// b.txt, and the a.txt entry still carries its document pointer.
std::vector<MCNSDocumentProxy> MCCollabSessionController::MakeOptions(const std::vector<MCNSDocument*>& open,
                                                                      const QList<QUrl>& recent)
{
    std::vector<MCNSDocumentProxy> options;
    const auto add = [&options](MCNSDocumentProxy proxy) {
        for (const MCNSDocumentProxy& listed : options)
            if (listed.isEqual(proxy))
                return;
        options.push_back(std::move(proxy));
    };
    for (MCNSDocument* document : open)
        add(MCNSDocumentProxy(document));
    for (const QUrl& url : recent)
        add(MCNSDocumentProxy(url));
    return options;
}

void MCCollabSessionController::updateOptions()
{
    const MCNSDocumentProxy* chosen = selection();
    // Copied because chosen points into mOptions, which the next statement replaces. After that
    // chosen may only be tested for null, not followed.
    const MCNSDocumentProxy kept = chosen != nullptr ? *chosen : MCNSDocumentProxy(QUrl());
    mOptions = mSource ? mSource() : std::vector<MCNSDocumentProxy>();
    mList->clear();
    int row = -1;
    for (std::size_t i = 0; i < mOptions.size(); ++i) {
        mList->addItem(mOptions[i].description());
        // The choice is found again by equality, not by row. If the second of two entries was
        // chosen and a new document now comes first, the row moves from 1 to 2.
        if (row < 0 && chosen != nullptr && mOptions[i].isEqual(kept))
            row = int(i);
    }
    // The front document is the one to host unless the user chose another.
    if (row < 0 && !mOptions.empty() && mOptions.front().document() != nullptr)
        row = 0;
    // Row -1 leaves the list without a current item. That happens when nothing was kept and the
    // first entry is a mere file, or when there are no entries.
    mList->setCurrentRow(row);
}

void MCCollabSessionController::setUsername(const QString& name) { mUsername->setText(name); }
void MCCollabSessionController::setRoomID(const QString& roomID) { mRoomField->setText(roomID.toUpper()); }
QString MCCollabSessionController::username() const { return mUsername->text(); }

// The pointer leads into mOptions and is valid until the next updateOptions().
const MCNSDocumentProxy* MCCollabSessionController::selection() const
{
    const int row = mList->currentRow();
    return row >= 0 && row < int(mOptions.size()) ? &mOptions[std::size_t(row)] : nullptr;
}

void MCCollabSessionController::select(int row) { mList->setCurrentRow(row); }

void MCCollabSessionController::join()
{
    if (username().isEmpty())
        return;
    // Percent-encoding leaves plain ASCII, so the Latin-1 conversion loses nothing: "A B/1"
    // becomes "A%20B%2F1". An empty name or key keeps the sheet open.
    mRoomID = QString::fromLatin1(QUrl::toPercentEncoding(mRoomField->text()));
    if (!mRoomID.isEmpty())
        stopModal(kJoin);
}

void MCCollabSessionController::host()
{
    const MCNSDocumentProxy* chosen = selection();
    if (username().isEmpty() || chosen == nullptr)
        return;
    // A recent file has no document to show. The sheet still ends with kHost, and selection()
    // still gives the entry with its URL.
    if (MCNSDocument* document = chosen->document())
        document->showWindows();
    stopModal(kHost);
}

void MCCollabSessionController::cancel() { stopModal(kCancel); }

void MCCollabSessionController::openDocument()
{
    if (mOpenDocument)
        mOpenDocument();
    // The command may have changed the set of open documents, so the list is read again, and the
    // sheet is raised above any window that came up.
    updateOptions();
    raise();
}

void MCCollabSessionController::newFromTemplate()
{
    if (mNewFromTemplate)
        mNewFromTemplate();
    updateOptions();
    raise();
}

void MCCollabSessionController::stopModal(int action)
{
    // Set before the modal run is stopped, so that action() is already right for whoever continues
    // after it.
    mAction = action;
    if (!MCModalStack::Stop(*this, action))
        done(action);
    // QDialog::done hides the sheet itself; this call covers the case where the stack took the
    // stop.
    hide();
}

MCCollabJoinController::MCCollabJoinController(Handler handler, QWidget* parent)
    : QDialog(parent), mHandler(std::move(handler)), mUsername(new QLineEdit(this)), mRoomField(RoomKeyField(this))
{
    setObjectName(QStringLiteral("CollabJoin"));
    setWindowTitle(QStringLiteral("Join a Session"));
    mUsername->setObjectName(QStringLiteral("username"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Your name:"), mUsername);
    fields->addRow(QStringLiteral("Room key:"), mRoomField);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    connect(AddButton(buttons, QStringLiteral("Cancel"), QStringLiteral("cancel")), &QPushButton::clicked, this,
            [this] { cancel(); });
    connect(AddButton(buttons, QStringLiteral("Join"), QStringLiteral("join")), &QPushButton::clicked, this,
            [this] { join(); });
    layout->addLayout(buttons);
}

void MCCollabJoinController::setUsername(const QString& name) { mUsername->setText(name); }
QString MCCollabJoinController::username() const { return mUsername->text(); }
QString MCCollabJoinController::roomID() const { return mRoomField->text(); }

void MCCollabJoinController::join()
{
    // A room is found by its key: without one there is nothing to join.
    if (roomID().trimmed().isEmpty())
        return;
    // The trimmed name is written back so that username() agrees with what the handler gets. An
    // empty name is let through, and the key is passed as it stands in the field, not
    // percent-encoded as in the session sheet.
    const QString name = username().trimmed();
    mUsername->setText(name);
    if (mHandler)
        mHandler(name.toStdString(), roomID().toStdString(), true);
    if (!MCModalStack::Stop(*this, QDialog::Accepted))
        done(QDialog::Accepted);
    hide();
}

void MCCollabJoinController::cancel()
{
    // Cancelling is reported too, with empty strings and false, so the handler hears of either
    // button.
    if (mHandler)
        mHandler({}, {}, false);
    if (!MCModalStack::Stop(*this, QDialog::Rejected))
        done(QDialog::Rejected);
    hide();
}

MCCollabHostController::MCCollabHostController(Handler handler, QWidget* parent)
    : QDialog(parent), mHandler(std::move(handler)), mUsername(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CollabHost"));
    setWindowTitle(QStringLiteral("Host a Session"));
    mUsername->setObjectName(QStringLiteral("username"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Your name:"), mUsername);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    connect(AddButton(buttons, QStringLiteral("Cancel"), QStringLiteral("cancel")), &QPushButton::clicked, this,
            [this] { cancel(); });
    connect(AddButton(buttons, QStringLiteral("Host"), QStringLiteral("host")), &QPushButton::clicked, this,
            [this] { host(); });
    layout->addLayout(buttons);
}

void MCCollabHostController::setUsername(const QString& name) { mUsername->setText(name); }
QString MCCollabHostController::username() const { return mUsername->text(); }

void MCCollabHostController::host()
{
    // Unlike the session sheet, this one accepts an empty name; a name of blanks reaches the
    // handler as "".
    const QString name = username().trimmed();
    mUsername->setText(name);
    if (mHandler)
        mHandler(name.toStdString(), true);
    if (!MCModalStack::Stop(*this, QDialog::Accepted))
        done(QDialog::Accepted);
    hide();
}

void MCCollabHostController::cancel()
{
    if (mHandler)
        mHandler({}, false);
    if (!MCModalStack::Stop(*this, QDialog::Rejected))
        done(QDialog::Rejected);
    hide();
}
