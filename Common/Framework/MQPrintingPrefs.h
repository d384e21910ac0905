// The choices of the script print dialog's options and the two Format
// Assistant switches of printing, kept in the application preferences.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kPrefPrintBackwards = "Print Backwards";
inline constexpr const char* kPrefPrintColoredRevisions = "Print Colored Revisions";
inline constexpr const char* kPrefPrintWhichPages = "Print Which Pages";
inline constexpr const char* kPrefPrintRevisionSet = "Print Revision Set";
inline constexpr const char* kPrefPrintTitlePage = "Print Title Page";
inline constexpr const char* kPrefPrintColoredText = "Print Colored Text";
inline constexpr const char* kPrefPrintCharacterSides = "Print Character Sides";
inline constexpr const char* kPrefPrintRunFormatAssistant = "Print Run Format Assistant";
inline constexpr const char* kPrefPrintRunFormatAssistantAsk = "Print Run Format Assistant Ask";

class MQPrintingPrefs {
public:
    // Reset, then loaded from the preferences.
    MQPrintingPrefs();

    // Made and loaded on first use.
    static MQPrintingPrefs& Instance();

    // Every flag false, both numbers 0, both texts empty.
    void Reset();
    // Reset, then the seven stored values; a key with nothing stored keeps
    // its reset value.
    void Load();
    void Save() const;

    // The odd-or-even choice: 1 and 2 stay, anything else is 0.
    static int32_t WhichPagesFromCode(int32_t code);

    // The stored "text in colour" switch alone (false when nothing is
    // stored): every printed page asks it, and a whole Load reads every
    // print setting from the file. While a job's scope stands, the value
    // read when the job began.
    static bool GetPrintColoredText();
    class ColoredTextForJob {
    public:
        ColoredTextForJob();
        ~ColoredTextForJob();
        ColoredTextForJob(const ColoredTextForJob&) = delete;
        ColoredTextForJob& operator=(const ColoredTextForJob&) = delete;

    private:
        int mOuter;
    };

    // Both default to true when nothing is stored; each write goes to the
    // preferences at once.
    static bool GetRunFormatAssistant();
    static void SetRunFormatAssistant(bool run);
    static bool GetAskRunFormatAssistant();
    static void SetAskRunFormatAssistant(bool ask);

    const std::string& GetCharacterSides() const { return mCharacterSides; }
    void SetCharacterSides(const std::string& name) { mCharacterSides = name; }
    bool IsRangeScenes() const { return mRangeIsScenes; }
    void SetRangeIsScenes(bool scenes) { mRangeIsScenes = scenes; }

    bool mPrintBackwards = false;
    bool mPrintColoredRevisions = false;
    int32_t mWhichPages = 0;
    int32_t mRevisionSet = 0;
    std::string mSelectedRevisionName; // not stored
    bool mPrintTitlePage = false;
    bool mPrintColoredText = false;
    bool mTopOfPage = false; // not stored

private:
    std::string mCharacterSides;
    bool mRangeIsScenes = false; // not stored
};
