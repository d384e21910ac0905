/*
 * Looks words up in the thesaurus, lists their meanings as HTML and puts a chosen word into the
 * front text. The word field is the hub: typing, the history menu, a click in the results and the
 * front text's own word all fill it, and LookUp reads it back, records it and redraws the results.
 * A double click also stores a replacement, which DoReplace may prefer to the field.
 * SharedInstance keeps its window in a pointer that clears itself once closing has deleted the
 * dialog.
 */
#include "Desktop/Shell/MCThesaurusDialog.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Foundation/MQStringResourceMgr.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/MQUserLiason.h"
#include "Common/WritingTools/MQSpellCheckEngine.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>

namespace {

constexpr std::int32_t kNoneEntry = 400;
constexpr std::int32_t kReplaceUndo = 18;

QPointer<MCThesaurusDialog> gThesaurus;

// Escaped, as the result is put straight into the HTML that LookUp builds.
QString Text(std::int32_t id)
{
    return StringWithStdString(MQStringResource(id).GetString()).toHtmlEscaped();
}

QString Escaped(const std::string& text)
{
    return StringWithStdString(text).toHtmlEscaped();
}

// The set brings the words sorted and without duplicates, so "large" and "big" come out as "big,
// large".
QString Joined(const std::set<std::string>& words)
{
    QStringList list;
    for (const std::string& word : words)
        list << Escaped(word);
    return list.join(", ");
}

MQTextDisplay* FrontDisplay()
{
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    return displays ? displays->GetActiveTextDisplay() : nullptr;
}

// The results, whose clicks pick words once the browser has placed the caret
// or selected the word.
class MCThesaurusResults : public QTextBrowser {
public:
    explicit MCThesaurusResults(MCThesaurusDialog* dialog) : QTextBrowser(dialog), mDialog(dialog) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Qt sends a double click as press, release, double click, release. The second press
        // doesn't come through here, so the flag set by the double click lasts through the final
        // release and is cleared by the next ordinary press.
        mAfterDoubleClick = false;
        QTextBrowser::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTextBrowser::mouseReleaseEvent(event);
        // The release ending a double click comes after its look-up.
        if (event->button() == Qt::LeftButton && !mAfterDoubleClick && !textCursor().hasSelection())
            MCRunGuarded([this] { mDialog->PickPhraseAtResultsCaret(); });
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QTextBrowser::mouseDoubleClickEvent(event);
        mAfterDoubleClick = true;
        if (event->button() == Qt::LeftButton && textCursor().hasSelection())
            MCRunGuarded([this] { mDialog->PickResultsSelection(); });
    }

private:
    MCThesaurusDialog* mDialog;
    bool mAfterDoubleClick = false;
};

} // namespace

MCThesaurusDialog& MCThesaurusDialog::SharedInstance()
{
    // Closing hides the window at once but deletes it later, from the event loop. A request in
    // between would find the hidden one, so it is deleted here; the guarded pointer turns null and
    // the next test makes a new window.
    if (gThesaurus && !gThesaurus->isVisible())
        delete gThesaurus.data();
    if (!gThesaurus)
        gThesaurus = new MCThesaurusDialog();
    return *gThesaurus;
}

void MCThesaurusDialog::ShowThesaurus()
{
    // Making the window may already run a look-up from the constructor, so that happens inside the
    // guard too.
    MCRunGuarded([] {
        MCThesaurusDialog& dialog = SharedInstance();
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
    });
}

MCThesaurusDialog::MCThesaurusDialog()
    : QDialog(nullptr, Qt::Window), mHistory(MQStringResourceMgr::LookUp(MQNamedId("Additional Strings", kNoneEntry)))
{
    setObjectName("ThesaurusDialog");
    setWindowTitle(tr("Thesaurus"));
    setAttribute(Qt::WA_DeleteOnClose);
    mWord = new QLineEdit(this);
    mHistoryMenu = new QComboBox(this);
    mLanguages = new QComboBox(this);
    mResults = new MCThesaurusResults(this);
    mReplace = new QPushButton(tr("Replace"), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(mWord, 0, 0);
    layout->addWidget(mHistoryMenu, 0, 1);
    layout->addWidget(mLanguages, 0, 2);
    layout->addWidget(mResults, 1, 0, 1, 3);
    layout->addWidget(mReplace, 2, 2);
    connect(mWord, &QLineEdit::returnPressed, this, [this] {
        if (!mWord->text().isEmpty())
            MCRunGuarded([this] { LookUp(); });
    });
    // QComboBox emits activated when the user chooses, not when code changes the index. That lets
    // LookUp rebuild this menu without starting another look-up.
    connect(mHistoryMenu, &QComboBox::activated, this, [this](int index) {
        SetSuggestWord(StdString(mHistoryMenu->itemText(index)));
        if (!mWord->text().isEmpty())
            MCRunGuarded([this] { LookUp(); });
    });
    // The language is set before the look-up so that the word in the field is answered from the
    // new thesaurus.
    connect(mLanguages, &QComboBox::activated, this, [this](int index) {
        MCRunGuarded([this, index] {
            SetThesaurusLanguage(StdString(mLanguages->itemText(index)));
            LookUp();
        });
    });
    connect(mReplace, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { DoReplace(); }); });
    // Both menus are filled before the first look-up, which starts from the front text's word if
    // there is one. Without an available thesaurus the window opens with no results.
    RebuildHistoryMenu();
    RebuildLanguageMenu();
    if (IsThesaurusAvailable()) {
        const std::string word = GetSelectedWordFromCurrentText();
        if (!word.empty()) {
            SetSuggestWord(word);
            LookUp();
        }
    }
}

MCThesaurusDialog::~MCThesaurusDialog() = default;

std::string MCThesaurusDialog::GetSelectedWordFromCurrentText()
{
    MQTextDisplay* display = FrontDisplay();
    MQTextInterface* text = display ? display->GetTextInterface() : nullptr;
    if (text == nullptr)
        return std::string();
    const auto [start, end] = display->GetCachedSelection();
    // A caret or selection is widened to its word. An empty range means there is no word to take.
    const MQRange word = text->ResolveRange(MQWordRangeSpec(MQRangeSpec(start, end), false));
    if (word.start >= word.end)
        return std::string();
    return text->GetText(MQRangeSpec(word.start, word.end), false, true).str();
}

void MCThesaurusDialog::SetSuggestWord(const std::string& word)
{
    mWord->setText(StringWithStdString(word));
}

std::string MCThesaurusDialog::GetSuggestWord() const
{
    return StdString(mWord->text());
}

QString MCThesaurusDialog::GetResults() const
{
    return mResults->toPlainText();
}

void MCThesaurusDialog::PickPhraseAtResultsCaret()
{
    const QString shown = mResults->toPlainText();
    // The caret counts UTF-16 units, while the picker gets a std::string and needs an offset in
    // its bytes. Converting the text before the caret and taking its size gives that offset: were
    // the string UTF-8, the caret after "café" would be 4 in the QString and 5 in bytes.
    const std::string caretPrefix = StdString(shown.left(mResults->textCursor().position()));
    SetSuggestWord(SelectWordOnMouseDown(StdString(shown), caretPrefix.size()));
    mWord->setFocus();
}

void MCThesaurusDialog::PickResultsSelection()
{
    const std::string picked = StdString(mResults->textCursor().selectedText());
    SetSuggestWord(picked);
    // Stored apart from the field, so DoReplace can still use the picked word when the field has
    // lost the focus.
    SetReplaceWord(picked);
    LookUp();
}

void MCThesaurusDialog::RebuildHistoryMenu()
{
    mHistoryMenu->clear();
    for (const std::string& item : mHistory.GetItems())
        mHistoryMenu->addItem(StringWithStdString(item));
    mHistoryMenu->setCurrentIndex(0);
}

void MCThesaurusDialog::RebuildLanguageMenu()
{
    mLanguages->clear();
    for (const auto& [name, path] : GetThesaurusLanguages())
        mLanguages->addItem(StringWithStdString(name));
    // The current text is matched against the names just added; a language that isn't in the list
    // leaves the choice as it was.
    mLanguages->setCurrentText(StringWithStdString(GetThesaurusLanguage()));
}

void MCThesaurusDialog::LookUp()
{
    const std::string word = GetSuggestWord();
    // The word enters the history whether or not the thesaurus knows it, and the menu is rebuilt
    // at once to show it.
    mHistory.Add(word);
    RebuildHistoryMenu();
    QString html;
    if (!word.empty()) {
        const MQThesaurusEntries entries = GetThesaurusEntries(word);
        // With no entries the page says so and offers alternatives, or a message in their place
        // when there are none either. The numbered loop below then has nothing to add.
        if (entries.empty()) {
            html += "<p><u>" + Text(65012) + "</u></p><p>" + Text(65013) + Text(65016);
            const std::set<std::string> alternatives = GetThesaurusAlternatives(word);
            html += alternatives.empty() ? Text(65014) : Joined(alternatives);
            html += "</p>";
        }
        int n = 1;
        for (const MQThesaurusEntry& entry : entries) {
            html += "<p><b>" + QString::number(n++) + ") </b>";
            if (!entry.label.empty())
                html += "<span style=\"color:#00009c\">" + Escaped(entry.label).toUpper() + ": </span>";
            if (!entry.note.empty())
                html += "(" + Escaped(entry.note) + ") ";
            if (!entry.gloss.empty())
                html += "<u style=\"color:#9c0000\">" + Escaped(entry.gloss) + "</u>";
            html += "</p>";
            // The lists are shown in the order 1, 5, 3, 4, 2, each with its own label. Pointers
            // avoid copying the sets, and an empty set gets no line.
            const std::pair<const std::set<std::string>*, std::int32_t> sets[] = {
                {&entry.wordSet1, 65017}, {&entry.wordSet5, 65020}, {&entry.wordSet3, 65018},
                {&entry.wordSet4, 65019}, {&entry.wordSet2, 65021}};
            for (const auto& [set, label] : sets)
                if (!set->empty())
                    html += "<p style=\"margin-left:40px\"><b>" + Text(label) + Text(65016) + "</b>" + Joined(*set) + "</p>";
        }
    }
    mResults->setHtml(html);
    mWord->setFocus();
}

void MCThesaurusDialog::DoReplace()
{
    MQTextDisplay* display = FrontDisplay();
    if (display == nullptr)
        return;
    // The field's text is used while the field has the focus, or when no replacement was stored.
    // Otherwise the stored word goes in: after a double click on "large", with the focus on the
    // button, that is "large".
    const std::string word = mWord->hasFocus() || mReplaceWord.empty() ? GetSuggestWord() : mReplaceWord;
    if (word.empty())
        return;
    MQTextInterface* text = display->GetTextInterface();
    const auto [start, end] = display->GetCachedSelection();
    // Without a text the range is 0 to 0, which takes the same path as a caret with no word: a
    // beep and no change.
    const MQRange range = text ? text->ResolveRange(MQWordRangeSpec(MQRangeSpec(start, end), false)) : MQRange{0, 0};
    if (range.start < range.end) {
        SendUsageEvent(MQString("Thesaurus Replace"));
        // The group is opened before the first change and ends with this block, so the selecting
        // and replacing all fall within it. The cast hands it null if the text isn't an
        // MQTelaText.
        MQUndoGroup group(dynamic_cast<MQTelaText*>(text), kReplaceUndo, false);
        display->SetSelection(MQRangeSpec(range.start, range.end), true);
        display->ReplaceSelectionText(MQString(word), true);
        display->SetSelection(MQRangeSpec(range.start, range.start + static_cast<std::int32_t>(word.size())), true);
    } else {
        MQBeep();
    }
    // The window closes after the beep as well; only the early returns, for no display or no word,
    // leave it open. The deletion comes later from the event loop, so the running click handler
    // still has its dialog.
    close();
}
