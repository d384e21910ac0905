// Reading the other script, and the result of a comparison.
#include "Common/Reports/MQScriptCompareController.h"

#include "Common/Reports/MQCompareDocument.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include <exception>

namespace {

// The file types of the two script formats.
constexpr int kCompareLegacyScriptType = 5;
constexpr int kCompareXMLScriptType = 6;
// "Additional Strings": the chosen file is no script.
constexpr std::int32_t kCompareNotAScript = 367;

// The single route to the screen for this code's own messages: one button and no second text, so
// the user has nothing to decide.
void ShowCompareAlert(const std::string& message)
{
    ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(1), nullptr, MQString(),
              MQString());
}

} // namespace

MQScriptCompareController::MQScriptCompareController(MQSPDocument* front) : mFront(front) {}

MQScriptCompareController::~MQScriptCompareController() = default;

// "Night.Draft.mqx" becomes "Night.Draft Changes": just the last extension goes.
std::string MQScriptCompareController::ResultTitle(const std::string& frontTitle)
{
    return MQDocument::RemoveExtension(MQString(frontTitle)).str() + " Changes";
}

// The file type picks the reader. A wrong type, a failed probe and an exception while reading all
// come back as null, so a caller can't tell them apart.
std::unique_ptr<MQSPDocument> MQScriptCompareController::ReadScript(const MQFile& file)
{
    try {
        switch (file.GetFileType()) {
        case kCompareLegacyScriptType: {
            MQFileStream stream(file, MQFileStream::kRead);
            MQIDataStream data(stream);
            if (!MQSPDocument::ProbeFile(data))
                return nullptr;
            // MakeDocument may give null; that null is then returned as the result without
            // reading.
            std::unique_ptr<MQSPDocument> document = MakeDocument();
            if (document != nullptr)
                document->Read(data);
            return document;
        }
        case kCompareXMLScriptType: {
            const MQFileSpec spec = MQFileSpec::FromNativePath(file.GetNativePath());
            MQXMLDocumentFactory& factory = MQXMLDocumentFactory::Get();
            if (!factory.IsScriptFile(spec))
                return nullptr;
            std::unique_ptr<MQXMLDocument> reader = factory.OpenFile(spec);
            // The factory accepting the file isn't enough: the opened document must also name
            // itself "Script" before anything is read into a new document.
            if (reader == nullptr || reader->GetDocumentType() != "Script")
                return nullptr;
            std::unique_ptr<MQSPDocument> document = MakeDocument();
            if (document != nullptr)
                reader->ReadInto(*document);
            return document;
        }
        default:
            return nullptr;
        }
    } catch (const MQException&) {
    } catch (const std::exception&) {
    }
    // The document being read goes with the failure.
    return nullptr;
}

std::string MQScriptCompareController::GetFrontTitle() const
{
    return mFront != nullptr ? mFront->GetTitle().str() : std::string();
}

// Leaves by three ways: true once the result is shown, false for a missing script, no result
// document or an incomplete comparison, and an exception passed on after the result is closed.
// CompareWithFile turns that exception into an alert.
bool MQScriptCompareController::CompareDocuments(MQSPDocument* front, MQSPDocument* other)
{
    if (front == nullptr || other == nullptr) {
        ShowCompareAlert(AdditionalString(kCompareNotAScript));
        return false;
    }
    // GetFrontTitle can be overridden to give the window's title, which fits only the document
    // held in mFront; any other front gives its own title.
    MQSPDocument* result = MakeResultDocument(ResultTitle(front == mFront ? GetFrontTitle() : front->GetTitle().str()));
    if (result == nullptr)
        return false;
    try {
        bool complete = false;
        {
            // The inner block destroys the comparison, which was handed the result's text, before
            // the result is shown or closed.
            MQCompareDocument compare(&front->GetScript(), &other->GetScript(), &result->GetScript().GetText());
            complete = compare.Compare();
        }
        if (!complete) {
            CloseResultDocument(*result);
            return false;
        }
        // Still inside the try, so a result that fails while being shown is closed too.
        ShowResultDocument(*result);
    } catch (...) {
        // Never a half-made result on screen.
        CloseResultDocument(*result);
        throw;
    }
    return true;
}

bool MQScriptCompareController::CompareWithFile(const MQFile& file)
{
    try {
        // The other script is owned here: it outlasts the comparison but not the shown result.
        // When ReadScript gives null, CompareDocuments raises the alert.
        const std::unique_ptr<MQSPDocument> other = ReadScript(file);
        return CompareDocuments(mFront, other.get());
    } catch (const MQException& failure) {
        ShowCompareAlert(failure.GetMessage());
    } catch (const std::exception& failure) {
        ShowCompareAlert(failure.what());
    }
    return false;
}

