// A script or text document as RTF: a header with the fonts in use and,
// for a script, one style per element, then a group for every style run of
// the text, each with its paragraph and character format in full.
#pragma once

#include "Common/Formats/MQExportObject.h"

#include "TelaText/Common/MQTelaRunIterator.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

class MQElement;
class MQFontSpec;
class MQFontTable;
class MQOStream;

class MQRTFExportObject : public MQExportObject {
public:
    // What the export measures with; a test gives its own.
    struct Measures {
        // The program's fonts: a font's number is its place + 1, 0 when absent.
        const MQFontTable* fonts = nullptr;
        // Ascent plus descent of the font, in points.
        std::function<std::int32_t(const MQFontSpec&)> lineHeight;
        // The width of the printable page, in points.
        std::int32_t pageWidth = 0;
    };
    // The installed fonts, a measuring graphics and a new print area.
    static Measures ProgramMeasures();

    // The header's default font and the font of the style "Normal".
    static constexpr int kDefaultFontNumber = 22;

    // The stream takes the bytes as they are.
    MQRTFExportObject(MQTextInterface* text, std::unique_ptr<MQOStream> stream, const MQString& outputName,
                      Measures measures, MQMemObject* memory = nullptr);
    ~MQRTFExportObject() override;

    // Header, every character, end: the text length + 2.
    int GetTotalSteps() override;
    // The header at 0, then the runs of about a chunk of characters a step
    // (the position is the next character + 1), "}" past the text.
    bool TakeStep(int* progress) override;
    void OnStopped() override;

    // Mac Roman text as RTF under \ansi: Latin-1 letters as their bytes,
    // the rest of Windows-1252 as \'hh, anything else as \uN?; CR, LF and
    // FF as \par, \line and \pagebb; braces and backslashes escaped. At
    // the end of the text a last "\par " closes the paragraph.
    static std::string EscapeText(const std::string& macRoman, bool atEnd);

    // \sl with \slmult0 (an at-least distance), so double spacing holds.
    static std::string LineSpacing(std::int32_t lineHeight, std::int32_t spacing);

private:
    void WriteHeader();
    void WriteFontTable();
    void WriteStyleEntry(std::size_t index, const MQElement& element);
    // Adds the piece's group to mOut; answers its length.
    std::int32_t WriteRunParagraph(const MQTelaRun& run);
    // The group's opening up to its first character.
    const std::string& GroupStart(const MQTelaRun& run);
    std::string MakeGroupStart(const MQTelaRun& run);
    void Write(const std::string& bytes);
    int FontNumber(std::string_view name);

    // Characters written in one step at most, roughly.
    static constexpr std::int32_t kChunk = 1024;

    Measures mMeasures;
    std::map<std::string, int, std::less<>> mFontNumbers;
    // A script has a few formats and many runs: each group opening is made
    // once, by what it is made of.
    using GroupKey = std::array<std::int64_t, 12>;
    std::map<GroupKey, std::string> mGroupStarts;
    std::map<std::tuple<std::string, std::int32_t, std::uint32_t>, std::int32_t, std::less<>> mLineHeights;
    std::unique_ptr<MQTelaParagraphRunIterator> mPieces;
    // A step's groups, written at its end.
    std::string mOut;
};
