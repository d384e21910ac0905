// The names database window's model.
#include "Common/Dialogs/MQCharacterNamesDialog.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQApp.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/WritingTools/MQNameDatabase.h"
#include "Common/WritingTools/MQSmartTypeMgr.h"

namespace {

// The element type of character cues, as SmartType learns them.
constexpr std::int32_t kNamesCharacterElement = 5;

} // namespace

MQCharacterNamesDialog::MQCharacterNamesDialog() : MQCharacterNamesDialog(MQNameDatabase::GetFile()) {}

MQCharacterNamesDialog::MQCharacterNamesDialog(std::filesystem::path database) : mDatabase(std::move(database)) {}

MQCharacterNamesDialog::~MQCharacterNamesDialog() = default;

// Fills two lists with matching rows: mNameList as the database spells the names and mNameArray in
// title case. Both are built in locals and moved in at the end, so a lookup that throws leaves the
// earlier results in place.
void MQCharacterNamesDialog::LookUp(const std::string& text, const std::function<void()>& beep)
{
    std::vector<std::string> names = MQNameDatabase::LookUp(mDatabase, text, beep);
    std::vector<std::string> shown;
    shown.reserve(names.size());
    // The name is taken by value so that the title casing leaves the entry in names unchanged.
    for (std::string name : names) {
        ToTitleCaseRange(name.begin(), name.end());
        shown.push_back(std::move(name));
    }
    mNameList = std::move(names);
    mNameArray = std::move(shown);
}

void MQCharacterNamesDialog::Reset()
{
    mNameList.clear();
    mNameArray.clear();
}

std::string MQCharacterNamesDialog::GetObjectFromDataID(std::int32_t row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= mNameList.size())
        return std::string();
    // Answers the database spelling, not the title-case one.
    return mNameList[static_cast<std::size_t>(row)];
}

MQSPText* MQCharacterNamesDialog::GetActiveScriptText()
{
    MQApp* app = MQApp::Instance();
    // A dynamic_cast of null gives null, so no application, no active document and a document of
    // another kind all end in the same null result.
    auto* script = dynamic_cast<MQSPDocument*>(app != nullptr ? app->GetActiveDocument() : nullptr);
    return script != nullptr ? &script->GetScript().GetText() : nullptr;
}

bool MQCharacterNamesDialog::CanAdd() const { return !mNameArray.empty() && GetActiveScriptText() != nullptr; }

bool MQCharacterNamesDialog::AddToSmartType(std::int32_t row) const
{
    // The script is looked up again here, because the active document may have changed since
    // CanAdd was asked. False means nothing was learned.
    MQSPText* text = GetActiveScriptText();
    if (text == nullptr || row < 0 || static_cast<std::size_t>(row) >= mNameList.size())
        return false;
    MQSmartTypeMgr::Get().LearnParagraph(mNameList[static_cast<std::size_t>(row)], *text, kNamesCharacterElement);
    return true;
}
