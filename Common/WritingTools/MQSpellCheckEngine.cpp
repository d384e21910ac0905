/*
 * Forwards spelling and thesaurus requests to the one installed engine and looks after its options
 * and languages. The forwarding functions fetch the engine through Engine(), which starts it on
 * first use, and give a neutral answer when none is installed. The option functions take the
 * instance directly, so reading or setting an option starts nothing. Options travel as one block
 * through the preferences store by way of Read and Write, while a language change stops the
 * engine, stores the preference and starts the engine again.
 */
#include "Common/WritingTools/MQSpellCheckEngine.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringResource.h"

#include <atomic>
#include <mutex>

namespace {

constexpr std::int32_t kDefaultLanguageResource = 65009;

// The engine the last start started: a new engine installed later (tests)
// is started on its first use.
std::atomic<MQSpellCheckEngineImp*> gStarted{nullptr};
std::mutex gStartMutex;

// Null when no engine is installed, so callers test the pointer before they use it.
MQSpellCheckEngineImp* Engine()
{
    return StartSpellCheckEngine().engine;
}

std::string DefaultLanguage()
{
    std::string language = MQStringResource(kDefaultLanguageResource).GetString();
    return language.empty() ? std::string("en") : language;
}

// The fallback goes into value before the lookup, so it is what comes back if the lookup leaves
// value untouched.
std::string StringPreference(const char* key, const std::string& fallback)
{
    MQString value(fallback);
    MQPreference().GetString(MQString(key), value);
    return value.str();
}

void PostOptionsChanged()
{
    MQNotificationCenter::GetInstance().PostNotification(kSpellingOptionsChanged);
}

} // namespace

// A repeat at 4 to 7 gives "1@(4,7)"; the default result gives "3@(2147483647,0)".
std::string ToString(const MQSpellResult& result)
{
    return std::to_string(result.kind) + "@(" + std::to_string(result.range.start) + ","
        + std::to_string(result.range.end) + ")";
}

MQUserDictionary::~MQUserDictionary() = default;

MQSpellCheckEngineImp::MQSpellCheckEngineImp()
{
    // While this constructor runs, virtual calls on the object reach this class's own Read, so an
    // override in a derived engine takes no part in this load.
    LoadOptions();
}

MQSpellCheckEngineImp::~MQSpellCheckEngineImp()
{
    // Nothing is stored here: every change was stored when it was made,
    // and at exit the preferences may be gone before the engine.
    MQSpellCheckEngineImp* self = this;
    // Clears the record only if it still names this engine: when a newer engine has been started
    // meanwhile, its record stays. A record left behind would make an engine later built at the
    // same address look started.
    gStarted.compare_exchange_strong(self, nullptr);
}

void MQSpellCheckEngineImp::Read(MQIStream& stream)
{
    std::string unused;
    // The string has no use here but must be consumed, or the three flags would be read from the
    // wrong place.
    stream.ReadString(unused);
    char cap = 1;
    char repeat = 1;
    char autoCheck = 1;
    // The order is that of Write: cap, repeat, auto check. The members are set only after all
    // three reads, so an exception on the way leaves the options as they were.
    stream >> cap >> repeat >> autoCheck;
    mCheckCap = cap != 0;
    mCheckRepeat = repeat != 0;
    mAutoCheck = autoCheck != 0;
}

void MQSpellCheckEngineImp::Write(MQOStream& stream) const
{
    stream.WriteString(std::string());
    stream << static_cast<char>(mCheckCap ? 1 : 0) << static_cast<char>(mCheckRepeat ? 1 : 0)
           << static_cast<char>(mAutoCheck ? 1 : 0);
}

bool MQSpellCheckEngineImp::GetOption(MQSpellCheckOption option) const
{
    switch (option) {
    case MQSpellCheckOption::kAutoCheck:
        return mAutoCheck;
    case MQSpellCheckOption::kCheckRepeat:
        return mCheckRepeat;
    case MQSpellCheckOption::kCheckCap:
        return mCheckCap;
    }
    // Reached only by a value outside the three enumerators.
    return true;
}

void MQSpellCheckEngineImp::SetOption(MQSpellCheckOption option, bool value)
{
    switch (option) {
    case MQSpellCheckOption::kAutoCheck:
        mAutoCheck = value;
        break;
    case MQSpellCheckOption::kCheckRepeat:
        mCheckRepeat = value;
        break;
    case MQSpellCheckOption::kCheckCap:
        mCheckCap = value;
        break;
    }
    SaveOptions();
}

void MQSpellCheckEngineImp::LoadOptions()
{
    // A damaged block leaves the defaults (the store says so itself).
    MQPrefsDataStore::GetInstance()->Load(*this, MQString(kSpellingOptionsKey));
}

void MQSpellCheckEngineImp::SaveOptions() const
{
    MQPrefsDataStore::GetInstance()->Save(*this, MQString(kSpellingOptionsKey));
}

MQSpellCheckEngineHandle StartSpellCheckEngine()
{
    MQSpellCheckEngineImp* engine = MQSpellCheckEngineImp::GetInstance();
    if (engine == nullptr)
        return {};
    if (gStarted.load(std::memory_order_acquire) != engine) {
        std::lock_guard<std::mutex> lock(gStartMutex);
        // Tested again under the lock, since another thread may have started the engine while this
        // one waited.
        if (gStarted.load(std::memory_order_relaxed) != engine) {
            // The record is set only after Start returns: a thread that sees the pointer also sees
            // what Start did, and a Start that throws is tried again on the next call. Start must
            // not call the functions that go through Engine(), because the record is not yet set
            // and the mutex cannot be locked twice by one thread.
            engine->Start();
            gStarted.store(engine, std::memory_order_release);
        }
    }
    return MQSpellCheckEngineHandle{engine};
}

void ResetSpellCheckEngineStart()
{
    // Only the record is dropped; Stop is not called, and the next start calls Start again even on
    // the same engine.
    gStarted.store(nullptr, std::memory_order_release);
}

std::int32_t NewSpellDocumentTag()
{
    static std::atomic<std::int32_t> last{0};
    // Incremented before it is returned, so the first tag is 1; the atomic keeps two threads from
    // getting the same one.
    return ++last;
}

void CloseSpellDocument(std::int32_t tag)
{
    if (MQSpellCheckEngineImp* engine = Engine())
        engine->CloseSpellDocument(tag);
}

MQUserDictionary* GetUserDictionary()
{
    MQSpellCheckEngineImp* engine = Engine();
    // The dictionary belongs to the engine: callers must not delete it or keep the pointer beyond
    // the engine's life.
    return engine ? &engine->GetUserDictionary() : nullptr;
}

bool HasUserWordList()
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine != nullptr && engine->HasUserWordList();
}

bool IgnoreWordInSpellDocument(const std::string& word, std::int32_t tag)
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine != nullptr && engine->IgnoreWord(word, tag);
}

void ClearIgnoredWords(std::int32_t tag)
{
    if (MQSpellCheckEngineImp* engine = Engine())
        engine->ClearIgnoredWords(tag);
}

bool IsSpellCheckEngineAvailable()
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine != nullptr && engine->IsAvailable();
}

bool IsThesaurusAvailable()
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine != nullptr && engine->HasThesaurus();
}

void BeginSpellCheck(bool fromStart, std::int32_t mode)
{
    if (MQSpellCheckEngineImp* engine = Engine())
        engine->BeginCheck(fromStart, mode);
}

std::vector<std::string> GetSpellCheckLanguages()
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine ? engine->GetLanguages() : std::vector<std::string>{};
}

std::vector<std::string> GetSpellingGuesses(const std::string& word, std::int32_t tag)
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine ? engine->GetGuesses(word, tag) : std::vector<std::string>{};
}

void SetInteractiveSpellCheck(std::int32_t interactive)
{
    if (MQSpellCheckEngineImp* engine = Engine())
        engine->SetInteractive(interactive);
}

std::int32_t CheckWordSpelling(const std::string& word, std::int32_t mode, std::int32_t tag)
{
    MQSpellCheckEngineImp* engine = Engine();
    // The answer without an engine has to be kNoFinding, which is 3; a plain 0 would mean
    // kMisspelled.
    return engine ? engine->CheckWord(word, mode, tag) : MQSpellResult::kNoFinding;
}

std::vector<MQSpellResult> CheckTextSpelling(const std::string& text, std::int32_t mode, std::int32_t tag)
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine ? engine->CheckText(text, mode, tag) : std::vector<MQSpellResult>{};
}

std::map<std::string, std::string> GetThesaurusLanguages()
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine ? engine->GetThesaurusLanguages() : std::map<std::string, std::string>{};
}

MQThesaurusEntries GetThesaurusEntries(const std::string& word)
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine ? engine->GetThesaurusEntries(word) : MQThesaurusEntries{};
}

std::set<std::string> GetThesaurusAlternatives(const std::string& word)
{
    MQSpellCheckEngineImp* engine = Engine();
    return engine ? engine->GetThesaurusAlternatives(word) : std::set<std::string>{};
}

bool GetSpellCheckOption(MQSpellCheckOption option)
{
    MQSpellCheckEngineImp* engine = MQSpellCheckEngineImp::GetInstance();
    return engine == nullptr || engine->GetOption(option);
}

void SetSpellCheckOption(MQSpellCheckOption option, bool value)
{
    if (MQSpellCheckEngineImp* engine = MQSpellCheckEngineImp::GetInstance())
        engine->SetOption(option, value);
    // Posted after the engine has the new value, so a listener that asks for the option at once
    // gets it. Without an engine the value is dropped, yet the notification still goes out.
    PostOptionsChanged();
}

std::string GetSpellingLanguage()
{
    return StringPreference(kSpellingLanguagePref, DefaultLanguage());
}

void SetSpellingLanguage(const std::string& code)
{
    // Compares with the language in effect, default included: with nothing stored and a default of
    // "en", setting "en" stores nothing.
    if (code == GetSpellingLanguage())
        return;
    MQSpellCheckEngineImp* engine = MQSpellCheckEngineImp::GetInstance();
    if (engine)
        engine->Stop();
    // Stored between Stop and Start, so an engine that reads the preference when it starts finds
    // the new code.
    MQPreference().SetString(MQString(kSpellingLanguagePref), MQString(code));
    if (engine)
        engine->Start();
    PostOptionsChanged();
}

std::string GetThesaurusLanguage()
{
    const std::string stored = StringPreference(kThesaurusLanguagePref, DefaultLanguage());
    const std::map<std::string, std::string> languages = GetThesaurusLanguages();
    // A stored name the engine does not offer is replaced by the first key in map order: "en"
    // against the keys "English" and "French" gives "English". The preference itself is not
    // rewritten, and with no languages at all the stored name is returned as it is.
    if (!languages.empty() && languages.find(stored) == languages.end())
        return languages.begin()->first;
    return stored;
}

void SetThesaurusLanguage(const std::string& name)
{
    // This comparison asks the engine for its languages, so an installed engine has been started
    // before Stop below is reached. Unlike SetSpellingLanguage, this function posts no
    // notification.
    if (name == GetThesaurusLanguage())
        return;
    MQSpellCheckEngineImp* engine = MQSpellCheckEngineImp::GetInstance();
    if (engine)
        engine->Stop();
    MQPreference().SetString(MQString(kThesaurusLanguagePref), MQString(name));
    if (engine)
        engine->Start();
}
