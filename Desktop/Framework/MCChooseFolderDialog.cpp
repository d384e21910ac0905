// The choose-folder dialog.
#include "Desktop/Framework/MCChooseFolderDialog.h"

#include "Common/Foundation/MQDirectorySpec.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QFileDialog>
#include <QStringList>

// mDirectory serves twice: it is the folder to start in until Run, and the answer after it. A
// second Run therefore starts from the previous result.
MCChooseFolderDialog::MCChooseFolderDialog(const MQDirectory& start, const MQString& title)
    : mTitle(title), mDirectory(start)
{
}

MCChooseFolderDialog::~MCChooseFolderDialog() = default;

int MCChooseFolderDialog::Run()
{
    QFileDialog panel;
    panel.setWindowTitle(StringWithMQString(mTitle));
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
    // Our own panel runs through the modal stack like every other dialog.
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    const std::string start = mDirectory.GetDirectorySpec().GetNativePath();
    // With no path, as after a cancel, the panel keeps its own default folder.
    if (!start.empty())
        panel.setDirectory(MCPathFromNative(start));

    const bool chosen = MCModalStack::RunModal(panel) == QDialog::Accepted;
    const QStringList selected = chosen ? panel.selectedFiles() : QStringList();
    // An accepted panel that names no folder is treated as a cancel, which also protects the
    // front() below from an empty list.
    if (selected.isEmpty()) {
        mDirectory = MQDirectory(MQDirectorySpec());
        return kCancelled;
    }
    // Directory mode selects a single folder, so the first entry is the whole answer.
    mDirectory = MQDirectory(MQDirectorySpec::FromNativePath(MCNativePath(selected.front())));
    return kChosen;
}
