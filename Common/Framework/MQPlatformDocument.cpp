// The platform document's own behaviour: the Save command, the close test,
// the project-copy test and the safe write.
#include "Common/Framework/MQPlatformDocument.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQDocClosePreventer.h"
#include "Common/Framework/MQDocument.h"

// Carries the behaviour that platform documents share, on top of the virtual methods they supply.
// Saving and closing are passed on to the core document, which may be absent. The safe write
// leaves the bytes to WriteToFile and handles only the temporary file and its renaming.
MQPlatformDocument::MQPlatformDocument() = default;

MQPlatformDocument::~MQPlatformDocument() = default;

void MQPlatformDocument::SetDocument(std::shared_ptr<MQDocument> document) { mDocument = std::move(document); }

void MQPlatformDocument::SaveThroughCommand()
{
    if (!mDocument)
        return;
    mDocument->CreateCommand(MQCommandIDs::kSave).Execute();
}

bool MQPlatformDocument::IsCorvelProjectCopy()
{
    if (!mDocument)
        return false;
    // The cheaper answers come first: a file must exist and have a stored project record before
    // its directory is compared.
    const MQFileSpec file = mDocument->GetFileSpec();
    if (!file.Exists())
        return false;
    // A record never stored reads "0": the file is no project.
    if (CorvelProjectPrefs(file.GetName()).GetFileID() == "0")
        return false;
    MQDirectoryFactory* factory = MQDirectoryFactory::GetInstance();
    if (!factory)
        return false;
    return file.GetDirectorySpec() == factory->GetCorvelDirectory().GetDirectorySpec();
}

bool MQPlatformDocument::CanClose()
{
    if (!mDocument)
        return true;
    // The preventers are asked only once the core document has agreed.
    return mDocument->CanClose() && MQDocClosePreventer::IsCloseAllowed(mDocument.get());
}

void MQPlatformDocument::WriteToFileSafely(const MQFileSpec& target)
{
    if (target.IsEmpty())
        throw MQPathNotFoundException("No file to write");
    // Declared before the file, so an exception destroys the file object first and the writer
    // after it.
    MQAtomicFileWriter writer(target.GetNativePath());
    MQFile file(MQFileSpec::FromNativePath(writer.GetTemporaryPath()));
    WriteToFile(file);
    // Closing can report a failed write, so it comes before the commit; a nonzero result throws
    // and the target is never replaced.
    if (const int result = file.CloseDataFork(); result != 0)
        throw MQFileException(result);
    writer.Commit();
}

MQPrintSpec MQPlatformDocument::GetPrintSpec() { return MQPrintSpec(); }
