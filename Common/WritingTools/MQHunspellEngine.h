// The spelling engine over Hunspell and the thesaurus over MyThes. One
// Hunspell per language, loaded on first use from the program's own
// "Spelling and Thesaurus" folder, then from the system's dictionaries.
// Words cross in Mac Roman; a dictionary in another encoding gets its own
// form, and a guess with no Mac Roman form is dropped.
#pragma once

#include "Common/WritingTools/MQSpellCheckEngine.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Hunspell;
class MyThes;

// The learned words of one language: "User Dictionary.mqdct" (UTF-8, one
// word a line, sorted, each once), rewritten whole on every change.
class MQFileUserDictionary : public MQUserDictionary {
public:
    MQFileUserDictionary() = default;
    // Reads the file; a missing file is an empty list.
    void SetPath(const std::filesystem::path& path);
    const std::filesystem::path& GetPath() const { return mPath; }

    bool AddWord(const std::string& word) override;
    void SetWords(const std::vector<std::string>& words) override;
    std::vector<std::string> GetWords() const override;
    bool RemoveWord(const std::string& word) override;
    bool IsEnabled() const override { return !mPath.empty(); }
    bool HasWord(const std::string& word) const override;
    bool IsEmpty() const { return mWords.empty(); }

private:
    void Save() const;

    std::filesystem::path mPath;
    std::set<std::string> mWords;
};

class MQHunspellEngine : public MQSpellCheckEngineImp {
public:
    // The supported spelling languages, in the order they are offered.
    static const std::vector<std::string>& SupportedLanguages();
    // The dictionary file name of a language code: "en" is en_US.
    static std::string DictionaryName(const std::string& code);

    // Folders searched in order for "<name>.aff" and "<name>.dic" and the
    // thesaurus "th_<name>_v2.idx"/".dat"; the user dictionaries go to
    // "<userFolder>/<code>/User Dictionary.mqdct" (none when empty).
    MQHunspellEngine(std::vector<std::filesystem::path> dictionaryFolders, std::filesystem::path userFolder);
    // The program's folders: its own spelling folder, then the system's.
    static std::unique_ptr<MQHunspellEngine> MakeDefault();
    ~MQHunspellEngine() override;

    void CloseSpellDocument(std::int32_t tag) override;
    bool HasUserWordList() const override { return true; }
    MQUserDictionary& GetUserDictionary() override { return mDictionary; }
    bool IgnoreWord(const std::string& word, std::int32_t tag) override;
    bool IsWordIgnored(const std::string& word, std::int32_t tag) const override;
    bool UnignoreWord(const std::string& word, std::int32_t tag) override;
    void ClearIgnoredWords(std::int32_t tag) override;
    // Loads the spelling language's dictionary and user words.
    void Start() override;
    bool IsAvailable() const override;
    bool HasThesaurus() const override;
    void BeginCheck(bool, std::int32_t) override {}
    std::vector<std::string> GetLanguages() const override;
    std::vector<std::string> GetGuesses(const std::string& word, std::int32_t tag) override;
    void SetInteractive(std::int32_t) override {}
    std::int32_t CheckWord(const std::string& word, std::int32_t mode, std::int32_t tag) override;
    std::map<std::string, std::string> GetThesaurusLanguages() const override;
    MQThesaurusEntries GetThesaurusEntries(const std::string& word) override;
    std::set<std::string> GetThesaurusAlternatives(const std::string& word) override;
    std::vector<MQSpellResult> CheckText(const std::string& text, std::int32_t mode, std::int32_t tag) override;

    // Hunspell's verdict alone, without ignored or learned words.
    bool IsKnownWord(const std::string& word);

private:
    struct Dictionary;
    // A word without the punctuation around it; the full stop after it
    // is tried too.
    bool IsCorrect(const std::string& core, bool fullStopFollows, std::int32_t tag);
    struct Thesaurus;
    // The spelling language's, loaded on first use; null when not installed.
    Dictionary* CurrentDictionary();
    Thesaurus* CurrentThesaurus();
    std::filesystem::path FindFile(const std::string& name) const;

    std::vector<std::filesystem::path> mFolders;
    std::filesystem::path mUserFolder;
    std::map<std::string, std::unique_ptr<Dictionary>> mDictionaries;
    std::map<std::string, std::unique_ptr<Thesaurus>> mThesauri;
    // Lower-case Mac Roman words, per document tag.
    std::map<std::int32_t, std::set<std::string>> mIgnored;
    MQFileUserDictionary mDictionary;
    std::string mDictionaryLanguage;
    Dictionary* mCurrent = nullptr;
    bool mCurrentLoaded = false;
};
