/*
 * Fetches two versions of one project file, parses each reply into its own slot and opens the
 * comparison as a new document. Run creates the object and StartDownloads sends two commands that
 * call back into it through a captured this. A readable reply goes through Arrived, a failed one
 * through OnDownloadFailed, and both paths meet in DownloadEnded, which waits for the second
 * ending. It then calls ShowComparison if both slots are filled, and last the completion, which
 * may delete the object. The object must therefore outlive both downloads, and each download must
 * be counted exactly once.
 */
#include "Common/Cloud/MQCorvelCompareVersions.h"

#include "Common/Cloud/MQCorvelLocalCopy.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQPlatformDocument.h"
#include "Common/Framework/MQWindow.h"
#include "Common/Reports/MQCompareDocument.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"

#include <exception>
#include <iostream>

// Nobody keeps the pointer: DeleteCompareVersions, handed over as the completion, is what frees
// the object, so it has to live on the heap.
void MQCorvelCompareVersions::Run(const std::string& fileName, const MQCorvelVersion& first,
                                  const MQCorvelVersion& second)
{
    (new MQCorvelCompareVersions(fileName, first, second, DeleteCompareVersions))->StartDownloads();
}

MQCorvelCompareVersions::MQCorvelCompareVersions(std::string fileName, MQCorvelVersion first,
                                                 MQCorvelVersion second, Completion completion)
    : mFileName(std::move(fileName)), mFirstVersion(std::move(first)), mSecondVersion(std::move(second)),
      mCompletion(std::move(completion))
{
}

MQCorvelCompareVersions::~MQCorvelCompareVersions() = default;

// One ending cannot finish the comparison, because the count must reach two. The members are thus
// still there for building the second command even if the first one ended inside its Send.
void MQCorvelCompareVersions::StartDownloads()
{
    // Both are in flight together; their replies come in either order.
    (new MQCorvelCompareVersionDownload(
         mFileName, mFirstVersion, [this](const std::string& text) { return OnFirstVersionDownloaded(text); },
         [this] { OnDownloadFailed(); }))
        ->Send();
    (new MQCorvelCompareVersionDownload(
         mFileName, mSecondVersion, [this](const std::string& text) { return OnSecondVersionDownloaded(text); },
         [this] { OnDownloadFailed(); }))
        ->Send();
}

std::unique_ptr<MQXMLDocument> MQCorvelCompareVersions::ParseXMLText(const std::string& text)
{
    // The native reader refuses any DOCTYPE and resolves no entity; only a
    // script can be compared.
    std::unique_ptr<MQXMLDocument> document = MQXMLDocumentFactory::Get().OpenString(text);
    // A document that parses but has another type, such as Text, is turned into null here, so
    // Arrived treats it like unreadable text.
    if (!document || document->GetDocumentType() != "Script")
        return nullptr;
    return document;
}

// False is returned without counting an ending, because the command then reports the failure
// through OnDownloadFailed, which counts it. Counting here as well would bring mEnded to two while
// the other download is still running.
bool MQCorvelCompareVersions::Arrived(std::unique_ptr<MQXMLDocument>& slot, const std::string& text)
{
    try {
        slot = ParseXMLText(text);
    } catch (const std::exception& error) {
        std::cerr << "A version of \"" << mFileName << "\" could not be read: " << error.what() << '\n';
        // A throw skips the assignment above, so the slot is emptied explicitly and the test below
        // sees a failed read.
        slot.reset();
    }
    if (!slot)
        return false;
    // The completion may delete this object inside the call, so nothing after it may touch a
    // member.
    DownloadEnded();
    return true;
}

bool MQCorvelCompareVersions::OnFirstVersionDownloaded(const std::string& text) { return Arrived(mFirst, text); }

bool MQCorvelCompareVersions::OnSecondVersionDownloaded(const std::string& text) { return Arrived(mSecond, text); }

void MQCorvelCompareVersions::OnDownloadFailed() { DownloadEnded(); }

void MQCorvelCompareVersions::DownloadEnded()
{
    // If the first version fails and the second arrives, mEnded goes 1, then 2; mFirst is null, so
    // no comparison is shown, but the completion still runs.
    if (++mEnded < 2)
        return;
    if (mFirst && mSecond) {
        try {
            // An exception from here is caught and logged so that the completion below is still
            // reached; without it an object made by Run would never be freed.
            ShowComparison();
        } catch (const std::exception& error) {
            std::cerr << "The versions of \"" << mFileName << "\" could not be compared: " << error.what() << '\n';
        }
    }
    if (mCompletion)
        mCompletion(this);
}

std::string MQCorvelCompareVersions::GetTitle() const { return mFileName + " version comparison"; }

// Both versions are read into scratch documents, Compare fills the text of a third, and that one
// is written to XML and opened through the application. Each step that yields nothing ends the
// method without a window.
void MQCorvelCompareVersions::ShowComparison()
{
    MQApp* app = MQApp::Instance();
    if (!app)
        return;
    // Scratch scripts without windows; the platform documents outlive them.
    MQNullPlatformDocument firstPlatform;
    MQNullPlatformDocument secondPlatform;
    MQNullPlatformDocument resultPlatform;
    auto first = std::make_unique<MQSPDocument>(&firstPlatform);
    auto second = std::make_unique<MQSPDocument>(&secondPlatform);
    auto result = std::make_unique<MQSPDocument>(&resultPlatform);
    mFirst->ReadInto(*first);
    mSecond->ReadInto(*second);
    MQSPText& output = result->GetScript().GetText();
    output.DeleteRange(MQDocumentRangeSpec());
    {
        // The first version given is the first script, whatever came first.
        MQCompareDocument compare(&first->GetScript(), &second->GetScript(), &output);
        if (!compare.Compare())
            return;
    }
    const std::unique_ptr<MQXMLDocument> writer = MQXMLDocumentFactory::Get().CreateForDocument(*result);
    if (!writer)
        return;
    // Only the XML text is handed on, so the opened document does not depend on the scratch
    // documents, which are destroyed on return.
    MQPlatformDocument* opened = app->OpenDocumentFromXML(writer->WriteToMemory());
    if (!opened)
        return;
    opened->SetTitle(MQString(GetTitle()));
    if (MQWindow* window = opened->GetWindow())
        window->Show();
}

void DeleteCompareVersions(MQCorvelCompareVersions* comparison) { delete comparison; }

MQCorvelCompareVersionDownload::MQCorvelCompareVersionDownload(std::string fileName, MQCorvelVersion version,
                                                               Arrival onDownloaded, Failure onFailed)
    : MQCorvelDownloadVersionCommand(MQCorvel::kDownloadingProject, std::move(fileName), std::move(version)),
      mOnDownloaded(std::move(onDownloaded)), mOnFailed(std::move(onFailed))
{
}

std::string MQCorvelCompareVersionDownload::GetFailureStatus() const { return MQCorvel::kErrorDownloading; }

void MQCorvelCompareVersionDownload::OnFileDownloaded(const std::string& text)
{
    // Set first: the comparison may run and end inside the call.
    mDelivered = true;
    if (mOnDownloaded && mOnDownloaded(text)) {
        SetStatus(MQCorvel::kProjectDownloaded);
        return;
    }
    // The text was refused, so the flag is taken back and AfterReply will report this download as
    // failed.
    mDelivered = false;
    SetStatus(GetFailureStatus());
}

// mDelivered starts false, so a reply that never got to OnFileDownloaded counts as a failure too.
// After a delivery the callback must not run: the ending is already counted and the comparison may
// be gone.
void MQCorvelCompareVersionDownload::AfterReply()
{
    if (!mDelivered && mOnFailed)
        mOnFailed();
}
