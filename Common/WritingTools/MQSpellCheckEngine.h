// The one spelling engine of the process and the free functions through
// which everything else reaches it. The engine keeps the three spelling
// options and stores them in the preferences under "SpeL" whenever one
// changes (not only at exit, so a crash loses none); the spelling and thesaurus languages are plain preferences.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

// One finding of a check; positions relative to the checked text.
struct MQSpellResult {
    enum Kind : std::int32_t { kMisspelled = 0, kRepeated = 1, kCapitalization = 2, kNoFinding = 3 };
    std::int32_t kind = kNoFinding;
    MQGenericRange<int> range{2147483647, 0};

    static MQSpellResult None() { return MQSpellResult{}; }
    bool IsFinding() const { return kind != kNoFinding; }
    friend bool operator==(const MQSpellResult&, const MQSpellResult&) = default;
};

// For test failures: "kind@(start,end)".
std::string ToString(const MQSpellResult& result);

// One meaning of a word in the thesaurus: a label (the part of speech), a
// note, a gloss, and five sets of words: synonyms, antonyms, generic,
// similar and related terms.
struct MQThesaurusEntry {
    std::string label;
    std::string note;
    std::string gloss;
    std::set<std::string> wordSet1;
    std::set<std::string> wordSet2;
    std::set<std::string> wordSet3;
    std::set<std::string> wordSet4;
    std::set<std::string> wordSet5;
};
using MQThesaurusEntries = std::deque<MQThesaurusEntry>;

// The words the user taught the checker.
class MQUserDictionary {
public:
    virtual ~MQUserDictionary();
    virtual bool AddWord(const std::string& word) = 0;
    virtual void SetWords(const std::vector<std::string>& words) = 0;
    virtual std::vector<std::string> GetWords() const = 0;
    virtual bool RemoveWord(const std::string& word) = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool HasWord(const std::string& word) const = 0;
};

enum class MQSpellCheckOption { kAutoCheck, kCheckRepeat, kCheckCap };

inline constexpr const char* kSpellingOptionsChanged = "Spelling Options Changed";
inline constexpr const char* kSpellingOptionsKey = "SpeL";
inline constexpr const char* kSpellingLanguagePref = "Spelling Language";
inline constexpr const char* kThesaurusLanguagePref = "Thesaurus Language";

class MQSpellCheckEngineImp : public MQAbstractSingleton<MQSpellCheckEngineImp>, public MQStreamObject {
public:
    // Loads the options; the defaults (all true) stay when none are stored.
    MQSpellCheckEngineImp();
    ~MQSpellCheckEngineImp() override;

    virtual void CloseSpellDocument(std::int32_t /*tag*/) {}
    virtual bool HasUserWordList() const = 0;
    virtual MQUserDictionary& GetUserDictionary() = 0;
    virtual bool IgnoreWord(const std::string& word, std::int32_t tag) = 0;
    virtual bool IsWordIgnored(const std::string& word, std::int32_t tag) const = 0;
    virtual bool UnignoreWord(const std::string& word, std::int32_t tag) = 0;
    virtual void ClearIgnoredWords(std::int32_t tag) = 0;
    virtual void Start() {}
    virtual void Stop() {}
    virtual bool IsAvailable() const = 0;
    virtual bool HasThesaurus() const = 0;
    virtual void BeginCheck(bool fromStart, std::int32_t mode) = 0;
    virtual std::vector<std::string> GetLanguages() const = 0;
    virtual std::vector<std::string> GetGuesses(const std::string& word, std::int32_t tag) = 0;
    virtual void SetInteractive(std::int32_t interactive) = 0;
    virtual std::int32_t CheckWord(const std::string& word, std::int32_t mode, std::int32_t tag) = 0;
    virtual std::map<std::string, std::string> GetThesaurusLanguages() const = 0;
    virtual MQThesaurusEntries GetThesaurusEntries(const std::string& word) = 0;
    virtual std::set<std::string> GetThesaurusAlternatives(const std::string& word) = 0;
    virtual std::vector<MQSpellResult> CheckText(const std::string& text, std::int32_t mode, std::int32_t tag) = 0;

    // An empty string, then checkCap, checkRepeat and autoCheck.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    bool GetOption(MQSpellCheckOption option) const;
    // Stores the options at once: a crash must not lose a change.
    void SetOption(MQSpellCheckOption option, bool value);

private:
    void LoadOptions();
    void SaveOptions() const;

    bool mAutoCheck = true;
    bool mCheckRepeat = true;
    bool mCheckCap = true;
};

// The handle the start gives: its only use is to prove the start happened.
struct MQSpellCheckEngineHandle {
    MQSpellCheckEngineImp* engine = nullptr;
};

// Starts the installed engine once in the process; an empty handle when no
// engine is installed.
MQSpellCheckEngineHandle StartSpellCheckEngine();
// Tests install engine after engine: the next start starts the new one.
void ResetSpellCheckEngineStart();

// A tag no document of this run has had; never 0.
std::int32_t NewSpellDocumentTag();
void CloseSpellDocument(std::int32_t tag);
MQUserDictionary* GetUserDictionary();
bool HasUserWordList();
bool IgnoreWordInSpellDocument(const std::string& word, std::int32_t tag);
void ClearIgnoredWords(std::int32_t tag);
bool IsSpellCheckEngineAvailable();
bool IsThesaurusAvailable();
void BeginSpellCheck(bool fromStart, std::int32_t mode);
std::vector<std::string> GetSpellCheckLanguages();
std::vector<std::string> GetSpellingGuesses(const std::string& word, std::int32_t tag);
void SetInteractiveSpellCheck(std::int32_t interactive);
std::int32_t CheckWordSpelling(const std::string& word, std::int32_t mode, std::int32_t tag);
std::vector<MQSpellResult> CheckTextSpelling(const std::string& text, std::int32_t mode, std::int32_t tag);
std::map<std::string, std::string> GetThesaurusLanguages();
MQThesaurusEntries GetThesaurusEntries(const std::string& word);
std::set<std::string> GetThesaurusAlternatives(const std::string& word);
// True for every option without an engine.
bool GetSpellCheckOption(MQSpellCheckOption option);
// Posts "Spelling Options Changed" on every call.
void SetSpellCheckOption(MQSpellCheckOption option, bool value);
// The preference, else the default language of the string resources
// (65009), else "en".
std::string GetSpellingLanguage();
// The same code restarts nothing and posts nothing.
void SetSpellingLanguage(const std::string& code);
std::string GetThesaurusLanguage();
void SetThesaurusLanguage(const std::string& name);
