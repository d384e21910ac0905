/*
 * Checks spelling with Hunspell and looks up synonyms with MyThes, for text held in Mac Roman.
 * Words are converted to the encoding of the dictionary or thesaurus on the way in and back on the
 * way out. Dictionaries and thesauri are opened on first use and kept by name, and Start chooses
 * the language along with the user's own word list. CheckText splits a text into tokens and passes
 * each through IsCorrect, which asks the ignored words of the document's tag, the learned words
 * and then Hunspell.
 */
#include "Common/WritingTools/MQHunspellEngine.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"

// MyThes uses FILE without including its header.
#include <cstdio>
#include <mythes.hxx>

#include <hunspell/hunspell.hxx>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Read and write for the owner alone.
constexpr int kUserDictionaryMode = 0600;

// Works in place byte for byte, so the length stays the same and offsets into the result also hold
// in the original. CheckText depends on this.
std::string Straightened(std::string word)
{
    StraightenQuotesRange(word.begin(), word.end());
    return word;
}

// Lowers through the Mac Roman table, so accented letters are covered too, and keeps the length.
std::string Lowered(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(MQMacRoman::ToLower(static_cast<unsigned char>(c)));
    return word;
}

bool HasLetter(const std::string& word)
{
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return MQMacRoman::IsLetter(static_cast<unsigned char>(c)); });
}

// Line ends are left out on purpose: they part words like any separator, but a word repeated
// across a line end is not reported as a repeat.
bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t';
}

bool IsSeparator(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Opening marks before a word: quotes and brackets, never an apostrophe
// ('tis is a word).
bool IsOpening(unsigned char c)
{
    return c == '"' || c == '(' || c == '[' || c == '{' || c == 0xD2 || c == 0xD4 || c == 0xC7;
}

// Steps back over closing quotes and brackets to the last real character: a token such as done.)
// ends a sentence because the bracket is skipped and the full stop found. A token made only of
// closing marks does not.
bool EndsSentence(const std::string& token)
{
    std::size_t end = token.size();
    while (end > 0) {
        const unsigned char c = static_cast<unsigned char>(token[end - 1]);
        if (c == '"' || c == ')' || c == ']' || c == '\'' || c == 0xD3 || c == 0xD5 || c == 0xC8)
            --end;
        else
            break;
    }
    if (end == 0)
        return false;
    const char last = token[end - 1];
    return last == '.' || last == '!' || last == '?';
}

// Conversion between UTF-8 and another encoding; the same bytes for UTF-8.
std::string Recode(const std::string& text, const std::string& from, const std::string& to, bool* ok)
{
    *ok = true;
    if (from == to)
        return text;
    iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        *ok = false;
        return std::string();
    }
    // Sized so that one iconv call is enough: a character takes at most four bytes in UTF-8, so 3
    // input bytes get 3 * 4 + 16 = 28.
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (::iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        *ok = false;
    ::iconv_close(cd);
    // Cuts off the unused tail. After a failed conversion this is the part done so far, so callers
    // have to look at ok.
    out.resize(out.size() - outLeft);
    return out;
}

// Brings the names found in dictionaries to one spelling: utf8 becomes UTF-8, which lets Recode
// skip the conversion, iso88591 becomes ISO8859-1, and an empty name is taken as ISO-8859-1.
std::string NormalEncoding(std::string encoding)
{
    std::transform(encoding.begin(), encoding.end(), encoding.begin(), [](unsigned char c) {
        return static_cast<char>(std::toupper(c));
    });
    if (encoding == "UTF8")
        encoding = "UTF-8";
    if (encoding.rfind("ISO8859", 0) == 0 && encoding.size() > 7 && encoding[7] != '-')
        encoding.insert(7, "-");
    return encoding.empty() ? std::string("ISO-8859-1") : encoding;
}

// A token of a checked text: where it lies and its word without the
// punctuation around it.
struct Token {
    // The whole run between separators, punctuation included. EndsSentence needs it, since the
    // core has lost its full stop.
    std::string text;
    std::int32_t start = 0;
    std::string core;
    // Like start, a byte offset into the checked text, not into the token.
    std::int32_t coreStart = 0;

    // Looks at the character right after the core. For the token (etc.) at 10 the core etc starts
    // at 11, so after is 1 + 3 = 4, where the full stop stands.
    bool FullStopFollows() const
    {
        const std::size_t after = static_cast<std::size_t>(coreStart - start) + core.size();
        return after < text.size() && text[after] == '.';
    }
};

// Splits at separators and strips each token at both ends. Both loops leave at least one
// character, so a core is not empty even for a lone bracket. Punctuation inside a word stays:
// well-known is one token.
std::vector<Token> Tokens(const std::string& text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSeparator(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsSeparator(static_cast<unsigned char>(text[i])))
            ++i;
        // Only separators were left at the end of the text.
        if (i == start)
            break;
        Token token;
        token.text = text.substr(start, i - start);
        token.start = static_cast<std::int32_t>(start);
        std::size_t from = 0;
        while (from + 1 < token.text.size() && IsOpening(static_cast<unsigned char>(token.text[from])))
            ++from;
        std::string core = token.text.substr(from);
        while (core.size() >= 2 && MQMacRoman::IsPunct(static_cast<unsigned char>(core.back())))
            core.pop_back();
        token.core = core;
        token.coreStart = static_cast<std::int32_t>(start + from);
        tokens.push_back(std::move(token));
    }
    return tokens;
}

} // namespace

// A loaded dictionary with the encoding its files use. Callers deal in Mac Roman and leave the
// conversion to the methods here.
struct MQHunspellEngine::Dictionary {
    std::unique_ptr<Hunspell> hunspell;
    std::string encoding;

    // The dictionary's form of a Mac Roman word; false when it has none.
    bool ToDictionary(const std::string& word, std::string& out) const
    {
        bool ok = true;
        out = Recode(MQMacRoman::ToUtf8(word), "UTF-8", encoding, &ok);
        return ok;
    }
    // False when the word has no exact Mac Roman form, and also when the result is empty.
    bool FromDictionary(const std::string& word, std::string& out) const
    {
        bool ok = true;
        const std::string utf8 = Recode(word, encoding, "UTF-8", &ok);
        if (!ok)
            return false;
        out = MQMacRoman::FromUtf8Strict(utf8, &ok);
        return ok && !out.empty();
    }
    // A word that cannot be written in the dictionary's encoding counts as not found.
    bool Spell(const std::string& word) const
    {
        std::string form;
        return ToDictionary(word, form) && hunspell->spell(form);
    }
    // Keeps the order and drops words without a Mac Roman form, so the result may be shorter than
    // the input.
    std::vector<std::string> Convert(const std::vector<std::string>& words) const
    {
        std::vector<std::string> out;
        for (const std::string& word : words) {
            std::string converted;
            if (FromDictionary(word, converted))
                out.push_back(converted);
        }
        return out;
    }
};

// The encoding is the thesaurus's own and may differ from that of the spelling dictionary.
struct MQHunspellEngine::Thesaurus {
    std::unique_ptr<MyThes> thes;
    std::string encoding;
};

// Replaces the words in memory with those of the file, one per line. A file that cannot be opened
// gives an empty list. Carriage returns before the line end are dropped, so files with Windows
// line ends load as well.
void MQFileUserDictionary::SetPath(const fs::path& path)
{
    mPath = path;
    mWords.clear();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string word = MQMacRoman::FromUtf8Lossy(line);
        if (!word.empty())
            mWords.insert(word);
    }
}

// False for an empty word or one already there; the file is written only when the list has
// changed.
bool MQFileUserDictionary::AddWord(const std::string& word)
{
    if (word.empty() || !mWords.insert(word).second)
        return false;
    Save();
    return true;
}

// Replaces the whole list, drops empty words, and writes the file once at the end rather than per
// word.
void MQFileUserDictionary::SetWords(const std::vector<std::string>& words)
{
    mWords.clear();
    for (const std::string& word : words)
        if (!word.empty())
            mWords.insert(word);
    Save();
}

std::vector<std::string> MQFileUserDictionary::GetWords() const
{
    return std::vector<std::string>(mWords.begin(), mWords.end());
}

bool MQFileUserDictionary::RemoveWord(const std::string& word)
{
    if (mWords.erase(word) == 0)
        return false;
    Save();
    return true;
}

// Compares exactly, case included. IsCorrect therefore asks a second time with the lowered word.
bool MQFileUserDictionary::HasWord(const std::string& word) const
{
    return mWords.count(word) != 0;
}

// Rewrites the whole file from memory. Without a path the words live in memory only.
void MQFileUserDictionary::Save() const
{
    if (mPath.empty())
        return;
    std::error_code error;
    fs::create_directories(mPath.parent_path(), error);
    // Sorted as UTF-8 bytes, the order a reader of the file expects.
    std::vector<std::string> lines;
    for (const std::string& word : mWords)
        lines.push_back(MQMacRoman::ToUtf8(word));
    std::sort(lines.begin(), lines.end());
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\n";
    MQAtomicFileWriter::WriteFile(mPath.string(), bytes, kUserDictionaryMode);
}

const std::vector<std::string>& MQHunspellEngine::SupportedLanguages()
{
    static const std::vector<std::string> languages{"en", "en_AU", "en_GB", "en_CA", "en_IN", "da",   "de",
                                                    "es", "fr",    "it",    "nb",    "pt_BR", "pt_PT", "sv"};
    return languages;
}

// Short codes get their country, so en becomes en_US. A code outside the table, such as en_GB or
// pt_BR, already is the file name and comes back unchanged.
std::string MQHunspellEngine::DictionaryName(const std::string& code)
{
    static const std::map<std::string, std::string> names{{"en", "en_US"}, {"da", "da_DK"}, {"de", "de_DE"},
                                                          {"es", "es_ES"}, {"fr", "fr_FR"}, {"it", "it_IT"},
                                                          {"nb", "nb_NO"}, {"sv", "sv_SE"}};
    const auto found = names.find(code);
    return found == names.end() ? code : found->second;
}

MQHunspellEngine::MQHunspellEngine(std::vector<fs::path> dictionaryFolders, fs::path userFolder)
    : mFolders(std::move(dictionaryFolders)), mUserFolder(std::move(userFolder))
{
}

// Folder order is search order: the spelling folder from the factory comes before the system's.
// Without a factory the user folder is empty, and learned words are then not saved.
std::unique_ptr<MQHunspellEngine> MQHunspellEngine::MakeDefault()
{
    std::vector<fs::path> folders;
    fs::path user;
    if (MQDirectoryFactory* factory = MQDirectoryFactory::GetInstance()) {
        folders.emplace_back(factory->GetSpellingDirectorySpec().GetNativePath());
        user = factory->GetApplicationSupportSubdirectory().GetDirectorySpec().GetNativePath();
    }
    folders.emplace_back("/usr/share/hunspell");
    folders.emplace_back("/usr/share/mythes");
    return std::make_unique<MQHunspellEngine>(std::move(folders), std::move(user));
}

MQHunspellEngine::~MQHunspellEngine() = default;

// The first folder that has the file wins, and an empty path means not found. Empty folders are
// skipped because the name alone would be looked up in the working directory. The error argument
// keeps an unreadable folder from throwing.
fs::path MQHunspellEngine::FindFile(const std::string& name) const
{
    for (const fs::path& folder : mFolders) {
        std::error_code error;
        const fs::path candidate = folder / name;
        if (!folder.empty() && fs::is_regular_file(candidate, error))
            return candidate;
    }
    return fs::path();
}

// Returns null when the language has no dictionary files. The pointer stays owned by mDictionaries
// and outlives a change of language, since entries are not removed here.
MQHunspellEngine::Dictionary* MQHunspellEngine::CurrentDictionary()
{
    // The language is read when the engine starts: a preference read for
    // every word would cost a file open each.
    if (mDictionaryLanguage.empty())
        Start();
    // Asked for every word: the language's dictionary is kept at hand.
    if (mCurrentLoaded)
        return mCurrent;
    const std::string name = DictionaryName(mDictionaryLanguage);
    auto found = mDictionaries.find(name);
    if (found == mDictionaries.end()) {
        std::unique_ptr<Dictionary> made;
        const fs::path aff = FindFile(name + ".aff");
        const fs::path dic = FindFile(name + ".dic");
        if (!aff.empty() && !dic.empty()) {
            made = std::make_unique<Dictionary>();
            made->hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
            made->encoding = NormalEncoding(made->hunspell->get_dict_encoding());
        }
        // A missing dictionary is stored too, as null, so the folders are not searched again for
        // it.
        found = mDictionaries.emplace(name, std::move(made)).first;
    }
    mCurrent = found->second.get();
    mCurrentLoaded = true;
    return mCurrent;
}

// Does nothing when the language is the same as before. Otherwise it points the learned words at
// the new language's file and clears mCurrentLoaded, so that the next CurrentDictionary picks
// again; dictionaries already loaded stay in the map. The user's folder is named by the language
// code, en, not by the dictionary, en_US.
void MQHunspellEngine::Start()
{
    const std::string code = GetSpellingLanguage();
    if (code == mDictionaryLanguage)
        return;
    mDictionaryLanguage = code;
    mCurrentLoaded = false;
    mDictionary.SetPath(mUserFolder.empty() ? fs::path()
                                            : mUserFolder / code / kUserDictionaryFileName);
}

void MQHunspellEngine::CloseSpellDocument(std::int32_t tag)
{
    mIgnored.erase(tag);
}

// Strips one closing sentence mark, then one apostrophe at each end, and files the rest
// straightened and in lower case. For 'Tis! the mark goes first, then the leading apostrophe, and
// tis is stored. The order matters: in 'dogs'. the apostrophe is last only once the full stop is
// gone. An empty word is accepted and adds nothing.
bool MQHunspellEngine::IgnoreWord(const std::string& word, std::int32_t tag)
{
    if (word.empty())
        return true;
    std::string copy = word;
    if (copy.back() == '!' || copy.back() == '.' || copy.back() == '?')
        copy.pop_back();
    if (!copy.empty() && copy.back() == '\'')
        copy.pop_back();
    if (!copy.empty() && copy.front() == '\'')
        copy.erase(0, 1);
    if (!copy.empty())
        mIgnored[tag].insert(Lowered(Straightened(copy)));
    return true;
}

// Looks up the same straightened, lowered form that IgnoreWord stores, so ignoring ROMEO also
// covers Romeo. An unknown tag is simply not ignored and gets no entry.
bool MQHunspellEngine::IsWordIgnored(const std::string& word, std::int32_t tag) const
{
    const auto found = mIgnored.find(tag);
    return found != mIgnored.end() && !found->second.empty() && found->second.count(Lowered(Straightened(word))) != 0;
}

// Answers true whether or not the word was there. It looks the tag up with find, so an unknown tag
// does not gain an empty set.
bool MQHunspellEngine::UnignoreWord(const std::string& word, std::int32_t tag)
{
    if (word.empty())
        return true;
    if (auto found = mIgnored.find(tag); found != mIgnored.end())
        found->second.erase(Lowered(Straightened(word)));
    return true;
}

// The tag can be used again afterwards; IgnoreWord makes a new set when it needs one.
void MQHunspellEngine::ClearIgnoredWords(std::int32_t tag)
{
    mIgnored.erase(tag);
}

// Though const, this may load the dictionary on the first call, hence the cast.
bool MQHunspellEngine::IsAvailable() const
{
    return const_cast<MQHunspellEngine*>(this)->CurrentDictionary() != nullptr;
}

// Tells by the files alone, without opening a dictionary. Both the .aff and the .dic must be
// found.
std::vector<std::string> MQHunspellEngine::GetLanguages() const
{
    std::vector<std::string> languages;
    for (const std::string& code : SupportedLanguages()) {
        const std::string name = DictionaryName(code);
        if (!FindFile(name + ".aff").empty() && !FindFile(name + ".dic").empty())
            languages.push_back(code);
    }
    return languages;
}

// The word keeps its capitals here, unlike in the thesaurus lookups. The guesses come in
// Hunspell's order, less those without a Mac Roman form.
std::vector<std::string> MQHunspellEngine::GetGuesses(const std::string& word, std::int32_t)
{
    Dictionary* dictionary = CurrentDictionary();
    std::string form;
    if (dictionary == nullptr || word.empty() || !dictionary->ToDictionary(Straightened(word), form))
        return {};
    return dictionary->Convert(dictionary->hunspell->suggest(form));
}

// Asks the dictionary alone, without ignored or learned words. With no dictionary the answer is
// false, where IsCorrect answers true.
bool MQHunspellEngine::IsKnownWord(const std::string& word)
{
    Dictionary* dictionary = CurrentDictionary();
    return dictionary != nullptr && dictionary->Spell(word);
}

// The tests run from cheap to costly, and the first that accepts the word ends them. A core
// without a letter, such as 1234, is correct. With no dictionary every word passes, so a missing
// file does not mark the whole text. A learned foo also accepts Foo and FOO, while a learned Foo
// does not accept foo.
bool MQHunspellEngine::IsCorrect(const std::string& core, bool fullStopFollows, std::int32_t tag)
{
    if (core.empty() || !HasLetter(core))
        return true;
    Dictionary* dictionary = CurrentDictionary();
    if (dictionary == nullptr || IsWordIgnored(core, tag))
        return true;
    // A learned word also passes with a capital first letter (a sentence's
    // first word) or all in capitals.
    if (!mDictionary.IsEmpty() && (mDictionary.HasWord(core) || mDictionary.HasWord(Lowered(core))))
        return true;
    if (dictionary->Spell(core))
        return true;
    // "etc." and "Mr." are words with their full stop.
    return fullStopFollows && dictionary->Spell(core + ".");
}

// The text may hold several tokens; one bad token is enough. Repeats and capital letters are not
// looked at here.
std::int32_t MQHunspellEngine::CheckWord(const std::string& word, std::int32_t, std::int32_t tag)
{
    for (const Token& token : Tokens(Straightened(word)))
        if (!IsCorrect(token.core, token.FullStopFollows(), tag))
            return MQSpellResult::kMisspelled;
    return MQSpellResult::kNoFinding;
}

// Each token is tested for spelling, then for repetition, then for a capital at the start of a
// sentence. A misspelled word gets no further findings, while a correct one can get both others.
// Ranges cover the core without its punctuation and are offsets into the text as passed in.
std::vector<MQSpellResult> MQHunspellEngine::CheckText(const std::string& text, std::int32_t, std::int32_t tag)
{
    std::vector<MQSpellResult> findings;
    const std::vector<Token> tokens = Tokens(Straightened(text));
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.core.empty())
            continue;
        const auto range = MQGenericRange<int>(token.coreStart, token.coreStart + static_cast<int>(token.core.size()));
        if (!IsCorrect(token.core, token.FullStopFollows(), tag)) {
            findings.push_back(MQSpellResult{MQSpellResult::kMisspelled, range});
            continue;
        }
        // A word said twice with only blanks between.
        if (i + 1 < tokens.size() && HasLetter(token.core)
            && token.text.size() == token.core.size() + static_cast<std::size_t>(token.coreStart - token.start)) {
            const Token& next = tokens[i + 1];
            const std::int32_t gapStart = token.start + static_cast<std::int32_t>(token.text.size());
            bool blanks = true;
            for (std::int32_t p = gapStart; p < next.start; ++p)
                blanks = blanks && IsBlank(static_cast<unsigned char>(text[static_cast<std::size_t>(p)]));
            if (blanks && next.coreStart == next.start && Lowered(token.core) == Lowered(next.core))
                findings.push_back(MQSpellResult{MQSpellResult::kRepeated, range});
        }
        // A sentence that starts in lower case.
        const bool sentenceStart = i == 0 || EndsSentence(tokens[i - 1].text);
        if (sentenceStart && MQMacRoman::IsLower(static_cast<unsigned char>(token.core.front())))
            findings.push_back(MQSpellResult{MQSpellResult::kCapitalization, range});
    }
    // Stable, so findings on the same word keep their order: the repeat before the capital letter.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const MQSpellResult& a, const MQSpellResult& b) { return a.range.start < b.range.start; });
    return findings;
}

// Falls back to the first installed thesaurus in name order when the chosen one is not there, and
// returns null when there is none. The list of installed files is gathered anew on each call, but
// an opened thesaurus is kept by name.
MQHunspellEngine::Thesaurus* MQHunspellEngine::CurrentThesaurus()
{
    const std::map<std::string, std::string> languages = GetThesaurusLanguages();
    if (languages.empty())
        return nullptr;
    std::string name = GetThesaurusLanguage();
    if (languages.find(name) == languages.end())
        name = languages.begin()->first;
    auto found = mThesauri.find(name);
    if (found == mThesauri.end()) {
        auto made = std::make_unique<Thesaurus>();
        // A path without its extension; MyThes is given the index and the data file made from it.
        const std::string base = languages.at(name);
        made->thes = std::make_unique<MyThes>((base + ".idx").c_str(), (base + ".dat").c_str());
        const char* encoding = made->thes->get_th_encoding();
        made->encoding = NormalEncoding(encoding ? encoding : "");
        found = mThesauri.emplace(name, std::move(made)).first;
    }
    return found->second.get();
}

bool MQHunspellEngine::HasThesaurus() const
{
    return !GetThesaurusLanguages().empty();
}

// Maps a dictionary name such as en_US to the path of its files without the extension. Both files
// must lie in the same folder, because one path stands for the pair.
std::map<std::string, std::string> MQHunspellEngine::GetThesaurusLanguages() const
{
    std::map<std::string, std::string> languages;
    for (const std::string& code : SupportedLanguages()) {
        const std::string name = DictionaryName(code);
        const fs::path idx = FindFile("th_" + name + "_v2.idx");
        const fs::path dat = FindFile("th_" + name + "_v2.dat");
        if (!idx.empty() && !dat.empty() && idx.parent_path() == dat.parent_path())
            languages.emplace(name, (idx.parent_path() / ("th_" + name + "_v2")).string());
    }
    return languages;
}

// Makes one entry per meaning, with its synonyms sorted into five sets by the tag at their end.
// The word is looked up in lower case with straight quotes. Without a thesaurus, for an empty word
// or for one the thesaurus's encoding cannot hold, the result is empty.
MQThesaurusEntries MQHunspellEngine::GetThesaurusEntries(const std::string& word)
{
    MQThesaurusEntries entries;
    Thesaurus* thesaurus = CurrentThesaurus();
    if (thesaurus == nullptr || word.empty())
        return entries;
    bool ok = true;
    const std::string form = Recode(MQMacRoman::ToUtf8(Lowered(Straightened(word))), "UTF-8", thesaurus->encoding, &ok);
    if (!ok)
        return entries;
    mentry* meanings = nullptr;
    const int count = thesaurus->thes->Lookup(form.c_str(), static_cast<int>(form.size()), &meanings);
    // Back to Mac Roman; nothing for a word without a Mac Roman form.
    const auto macRoman = [thesaurus](const char* bytes, std::string& out) {
        bool converted = true;
        const std::string utf8 = Recode(bytes ? bytes : "", thesaurus->encoding, "UTF-8", &converted);
        out = MQMacRoman::FromUtf8Strict(utf8, &converted);
        return converted && !out.empty();
    };
    // A synonym with none of these endings goes to set 1. One reading cold (antonym) becomes cold
    // in set 2.
    static const std::pair<const char*, int> kTags[] = {
        {" (antonym)", 2}, {" (generic term)", 3}, {" (similar term)", 4}, {" (related term)", 5}};
    for (int m = 0; m < count; ++m) {
        const mentry& meaning = meanings[m];
        MQThesaurusEntry entry;
        // The definition is the part of speech, a space and the first synonym.
        std::string label = meaning.defn ? meaning.defn : "";
        if (meaning.count > 0 && meaning.psyns[0] != nullptr) {
            // For the definition (noun) dog with the first synonym dog, the last four characters
            // go, space included, and the brackets come off next, leaving noun.
            const std::string first = std::string(" ") + meaning.psyns[0];
            if (label.size() >= first.size() && label.compare(label.size() - first.size(), first.size(), first) == 0)
                label.erase(label.size() - first.size());
        }
        if (label.size() >= 2 && label.front() == '(' && label.back() == ')')
            label = label.substr(1, label.size() - 2);
        macRoman(label.c_str(), entry.label);
        for (int s = 0; s < meaning.count; ++s) {
            std::string synonym;
            // Skipped synonyms leave no gap in the sets, but if the first one is skipped the gloss
            // stays empty.
            if (!macRoman(meaning.psyns[s], synonym))
                continue;
            int set = 1;
            for (const auto& [suffix, number] : kTags) {
                const std::string tag(suffix);
                // The strict comparison leaves at least one character once the tag is cut off.
                if (synonym.size() > tag.size() && synonym.compare(synonym.size() - tag.size(), tag.size(), tag) == 0) {
                    synonym.erase(synonym.size() - tag.size());
                    set = number;
                    break;
                }
            }
            if (s == 0)
                entry.gloss = synonym;
            std::set<std::string>* sets[] = {&entry.wordSet1, &entry.wordSet2, &entry.wordSet3, &entry.wordSet4,
                                             &entry.wordSet5};
            // The set numbers run from 1 to 5 and the array from 0 to 4.
            sets[set - 1]->insert(synonym);
        }
        entries.push_back(std::move(entry));
    }
    // Frees what Lookup allocated. The entries hold copies by now, and a return added between the
    // two calls would leak the meanings.
    thesaurus->thes->CleanUpAfterLookup(&meanings, count);
    return entries;
}

// Draws on the spelling dictionary, not the thesaurus: first the stems of the word, then
// Hunspell's suggestions. Running is asked for as running, so run can come back as its stem. The
// set merges duplicates, and the word itself is left out as the caller wrote it, case included.
std::set<std::string> MQHunspellEngine::GetThesaurusAlternatives(const std::string& word)
{
    std::set<std::string> alternatives;
    Dictionary* dictionary = CurrentDictionary();
    std::string form;
    if (dictionary == nullptr || word.empty() || !dictionary->ToDictionary(Lowered(Straightened(word)), form))
        return alternatives;
    for (const std::string& stem : dictionary->Convert(dictionary->hunspell->stem(form)))
        if (stem != word)
            alternatives.insert(stem);
    for (const std::string& guess : dictionary->Convert(dictionary->hunspell->suggest(form)))
        if (guess != word)
            alternatives.insert(guess);
    return alternatives;
}
