// The sheets that start a collaboration session: the session sheet (host
// an open or recent script, or join a room by its key), the join sheet (user
// name and room key) and the host sheet (user name). Built in code; each is
// run modally through the modal stack, once.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>
#include <QValidator>

#include <functional>
#include <vector>

class MCNSDocument;
class QLineEdit;
class QListWidget;
class QPushButton;

// One entry of the session sheet's script list: an open document, or the
// file of a recent one.
class MCNSDocumentProxy {
public:
    explicit MCNSDocumentProxy(MCNSDocument* document);
    explicit MCNSDocumentProxy(QUrl url);

    MCNSDocument* document() const { return mDocument; }
    const QUrl& url() const { return mURL; }
    // The file's name; without a file the document's name.
    QString description() const;
    bool isEqual(const MCNSDocumentProxy& other) const;

private:
    MCNSDocument* mDocument = nullptr;
    QUrl mURL;
};

// The room key field: what is typed is kept in capitals.
class MCCollabSessionIDFormatter : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

class MCCollabSessionController : public QDialog {
public:
    enum Action : int { kCancel = 0, kHost = 1, kJoin = 2 };
    // The open documents and the recent files, in that order.
    using OptionSource = std::function<std::vector<MCNSDocumentProxy>()>;

    MCCollabSessionController(OptionSource options, QWidget* parent = nullptr);

    // Open documents first, then recent files that are not open.
    static std::vector<MCNSDocumentProxy> MakeOptions(const std::vector<MCNSDocument*>& open,
                                                      const QList<QUrl>& recent);
    void updateOptions();
    void setUsername(const QString& name);
    void setRoomID(const QString& roomID);
    QString username() const;
    // After join: percent-escaped.
    const QString& roomID() const { return mRoomID; }
    int action() const { return mAction; }
    const std::vector<MCNSDocumentProxy>& options() const { return mOptions; }
    // Null without a selection.
    const MCNSDocumentProxy* selection() const;
    void select(int row);

    // The buttons' actions.
    void join();
    void host();
    void cancel();
    // Set to run the application's open and new-from-template commands.
    void setDocumentCommands(std::function<void()> open, std::function<void()> create)
    {
        mOpenDocument = std::move(open);
        mNewFromTemplate = std::move(create);
    }
    void openDocument();
    void newFromTemplate();

private:
    void stopModal(int action);

    OptionSource mSource;
    std::vector<MCNSDocumentProxy> mOptions;
    QString mRoomID;
    int mAction = kCancel;
    QLineEdit* mUsername;
    QLineEdit* mRoomField;
    QListWidget* mList;
    std::function<void()> mOpenDocument;
    std::function<void()> mNewFromTemplate;
};

class MCCollabJoinController : public QDialog {
public:
    // User name, room key, accepted.
    using Handler = std::function<void(const std::string&, const std::string&, bool)>;
    explicit MCCollabJoinController(Handler handler, QWidget* parent = nullptr);

    void setUsername(const QString& name);
    QString username() const;
    QString roomID() const;
    void join();
    void cancel();

private:
    Handler mHandler;
    QLineEdit* mUsername;
    QLineEdit* mRoomField;
};

class MCCollabHostController : public QDialog {
public:
    using Handler = std::function<void(const std::string&, bool)>;
    explicit MCCollabHostController(Handler handler, QWidget* parent = nullptr);

    void setUsername(const QString& name);
    QString username() const;
    void host();
    void cancel();

private:
    Handler mHandler;
    QLineEdit* mUsername;
};
