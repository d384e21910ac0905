// The names database window's model: the names that begin with the typed
// letters, as the database holds them and as the table shows them, and
// the chosen one handed to the front script's SmartType characters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class MQDocument;
class MQSPText;

class MQCharacterNamesDialog {
public:
    // Over the application's names database.
    MQCharacterNamesDialog();
    explicit MQCharacterNamesDialog(std::filesystem::path database);
    virtual ~MQCharacterNamesDialog();

    // Every database name that begins with the text, ignoring case, in
    // database order; a text not starting with a letter beeps. The file's
    // failures pass out, the last names kept.
    void LookUp(const std::string& text, const std::function<void()>& beep = {});
    void Reset();

    // As stored: what SmartType is given.
    const std::vector<std::string>& GetNameList() const { return mNameList; }
    // Title case: what the table shows, row for row.
    const std::vector<std::string>& GetNameArray() const { return mNameArray; }
    // Empty outside the list.
    std::string GetObjectFromDataID(std::int32_t row) const;

    // The application's active document, when it is a script.
    static MQSPText* GetActiveScriptText();
    // There is something to add and a script to add it to.
    bool CanAdd() const;
    // The row's stored name becomes a character of the active script's
    // SmartType list; false without a script or a row.
    bool AddToSmartType(std::int32_t row) const;

private:
    std::filesystem::path mDatabase;
    std::vector<std::string> mNameList;
    std::vector<std::string> mNameArray;
};
