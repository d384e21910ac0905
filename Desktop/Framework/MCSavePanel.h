// The save panel every save offers: Qt's own panel (a native one would
// escape the modal stack), one "<name> (*.<ext>)" filter per format whose
// suffix the name follows, and names refused with an alert when the disk
// could not take them (too long for the folder, or holding a colon).
#pragma once

#include <QFileDialog>
#include <QStringList>

class MCSavePanel : public QFileDialog {
public:
    // The two lists are index for index.
    MCSavePanel(QWidget* parent, const QStringList& names, const QStringList& extensions);

    // The file chosen with its format's extension; index is the format's.
    QString ChosenPath(qsizetype& index) const;
    // The format of the selected filter, 0 when none is.
    qsizetype SelectedIndex() const;

    // A name with a colon is refused: the Finder shows a colon as a slash,
    // and the file would not be where the user looks for it.
    static bool IsValidFilename(const QString& name);
    // In Mac Roman, as the core's alerts carry their text.
    static constexpr const char* kColonMessage = "A file name cannot contain a colon (\xD2:\xD3).";

    void accept() override;

private:
    QStringList mFilters;
    QStringList mExtensions;
};
