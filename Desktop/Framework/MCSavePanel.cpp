// The shared save panel.
#include "Desktop/Framework/MCSavePanel.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <unistd.h>

#include <algorithm>

namespace {

// The panel reads a name holding a quote as a list of quoted names and
// keeps only what lies between the quotes; a save has the one name typed.
QString TypedSavePath(const QFileDialog& panel, const QString& chosen)
{
    // This is the object name of the line edit inside Qt's own file dialog. If it is not found,
    // the path Qt worked out is kept.
    const auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (field == nullptr || !field->text().contains('"'))
        return chosen;
    const QString typed = field->text();
    // Typing My "big" plan in the folder /docs gives /docs/My "big" plan, quotes included.
    return QDir::isAbsolutePath(typed) ? QDir::cleanPath(typed) : panel.directory().absoluteFilePath(typed);
}

} // namespace

MCSavePanel::MCSavePanel(QWidget* parent, const QStringList& names, const QStringList& extensions)
    : QFileDialog(parent), mExtensions(extensions)
{
    // Filters and extensions share their index, which the rest of the class relies on. "Text" with
    // "txt" becomes "Text (*.txt)".
    for (qsizetype i = 0; i < names.size() && i < extensions.size(); ++i)
        mFilters << QString("%1 (*.%2)").arg(names[i], extensions[i]);
    // The name field is looked up as a child widget, which a native dialog would not offer.
    setOption(QFileDialog::DontUseNativeDialog);
    // Replacing a file is asked by the caller, through the modal stack.
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    if (mFilters.isEmpty())
        return;
    setNameFilters(mFilters);
    selectNameFilter(mFilters.front());
    setDefaultSuffix(mExtensions.front());
    QObject::connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        const qsizetype index = mFilters.indexOf(filter);
        if (index < 0)
            return;
        setDefaultSuffix(mExtensions[index]);
        // The name in the field follows the new extension at once.
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (field == nullptr || field->text().isEmpty())
            return;
        const QFileInfo typed(field->text());
        // Only the last suffix is exchanged: going to "rtf", "a.b.txt" becomes "a.b.rtf", and
        // "notes" becomes "notes.rtf".
        const QString base = typed.suffix().isEmpty() ? field->text() : typed.completeBaseName();
        field->setText(base + "." + mExtensions[index]);
    });
}

// An unknown filter gives -1 from indexOf, which is raised to 0, the first format.
qsizetype MCSavePanel::SelectedIndex() const { return std::max<qsizetype>(mFilters.indexOf(selectedNameFilter()), 0); }

QString MCSavePanel::ChosenPath(qsizetype& index) const
{
    const QStringList files = selectedFiles();
    index = SelectedIndex();
    // Without formats the index is 0 and the list is empty, so the path is empty and the caller
    // saves nothing.
    if (files.isEmpty() || index >= mExtensions.size())
        return QString();
    QString path = TypedSavePath(*this, files.front());
    if (QFileInfo(path).suffix().compare(mExtensions[index], Qt::CaseInsensitive) != 0)
        path += "." + mExtensions[index];
    return path;
}

bool MCSavePanel::IsValidFilename(const QString& name) { return !name.contains(':'); }

// Returning without the base call keeps the panel open, so the user can correct the name.
void MCSavePanel::accept()
{
    qsizetype index = 0;
    const QFileInfo file(ChosenPath(index));
    if (!IsValidFilename(file.fileName())) {
        ShowAlert(MQString(kColonMessage), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), this, "", "");
        return;
    }
    // The result is -1 when the folder has no stated limit or cannot be asked; 255 is used then.
    const long room = ::pathconf(QFile::encodeName(file.absolutePath()).constData(), _PC_NAME_MAX);
    // The limit counts encoded bytes, not characters: in UTF-8, 200 accented letters of two bytes
    // each make 400 and are refused under a limit of 255.
    if (!file.fileName().isEmpty() && !file.exists() &&
        QFile::encodeName(file.fileName()).size() > (room > 0 ? room : 255)) {
        ShowAlert("The name is too long for its folder.", "Choose a shorter name.", kMQButtonsOK,
                  MQDialogType::GetConstant(0), this, "", "");
        return;
    }
    QFileDialog::accept();
}
