// Autosave's recovery copy of a document.
#include "Desktop/Framework/MCRecoveryCopy.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Desktop/Framework/MCNSDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The writer's work is for this user's eyes only.
constexpr int kCopyMode = 0600;
// Names another program takes in the moment between the look and the claim.
constexpr int kNameAttempts = 20;
constexpr int kDuplicateName = -48;

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

QString MCRecoveryCopy::FolderPath()
{
    MQDirectoryFactory* factory = MQDirectoryFactory::GetInstance();
    const std::string path =
        factory->GetApplicationSupportSubdirectory().CreateSubdirectory(kFolderName).GetDirectorySpec().GetNativePath();
    if (path.empty())
        throw MQPathNotFoundException("The folder for autosaved documents could not be made");
    return QFile::decodeName(QByteArray::fromStdString(path));
}

void MCRecoveryCopy::Write(const QString& name, const QString& extension, std::string_view bytes)
{
    if (IsKept()) {
        MQAtomicFileWriter::WriteFile(Native(mPath), bytes, kCopyMode);
        return;
    }
    const QDir folder(FolderPath());
    QStringList taken;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        taken << (entry.suffix() == extension ? entry.completeBaseName() : entry.fileName());
    for (int attempt = 0;; ++attempt) {
        const QString path = folder.filePath(MCNSDocument::CreateUniqueName(taken, name) + "." + extension);
        try {
            MQAtomicFileWriter writer(Native(path), kCopyMode);
            writer.Write(bytes);
            writer.Commit(false);
            mPath = path;
            return;
        } catch (const MQFileException& failure) {
            if (failure.GetCode() != kDuplicateName || attempt + 1 == kNameAttempts)
                throw;
            taken << QFileInfo(path).completeBaseName();
        }
    }
}

void MCRecoveryCopy::Discard()
{
    if (!IsKept())
        return;
    QFile::remove(mPath);
    mPath.clear();
}
