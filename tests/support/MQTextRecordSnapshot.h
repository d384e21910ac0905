// Everything a script's text holds, taken so that two ways of building the
// same text can be compared: its bytes, every character's format, every
// paragraph's format, the paragraph data, the selection and the final
// paragraph flag.
#pragma once

#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

struct MQTextRecordSnapshot {
    std::string text;
    std::vector<std::string> characterFormats; // style and font of each character
    std::vector<std::string> paragraphFormats; // of each paragraph, by its start
    std::vector<std::string> paragraphData;    // each run's range and stored data
    MQRange selection;
    bool endsInReturn = false;

    bool operator==(const MQTextRecordSnapshot&) const = default;

    template <class T>
    static std::string BytesOf(const T& value)
    {
        return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
    }

    static MQTextRecordSnapshot Take(MQSPText& text)
    {
        MQTextRecordSnapshot s;
        s.text = text.GetText(MQDocumentRangeSpec(), false, false).str();
        const TeMemRef record = text.GetEngineRef();
        const TeDocRecord& r = TeRecordOf(record);
        for (std::int32_t i = 0; i < text.GetTextLength(); ++i) {
            TeStyleRecord style = *TeBlockPtr<TeStyleRecord>(
                r.style_records, TeBlockPtr<TeRunEntry>(r.style_runs, TeFindRun(r.style_runs, i))->index);
            const TeFontRecord font = *TeBlockPtr<TeFontRecord>(r.font_records, std::max<int>(style.font_index, 0));
            style.font_index = 0;
            style.use_count = 0;
            // An embedded object's character names its object, new for
            // every build; callers compare its content by other means.
            std::fill(std::begin(style.user_words) + 3, std::end(style.user_words), 0);
            s.characterFormats.push_back(BytesOf(style) + BytesOf(font));
        }
        for (std::int32_t p = 0; p >= 0; p = text.NextParagraphStart(p)) {
            const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.par_runs, TeFindRun(r.par_runs, p));
            TeParInfo par = *TeBlockPtr<TeParInfo>(r.par_records, run.index);
            par.use_count = 0;
            s.paragraphFormats.push_back(std::to_string(p) + ":" + BytesOf(par));
        }
        for (const MQSPParagraphRun& run : text.GetSPParagraphDataMgr().GetRuns()) {
            MQMemObject block;
            {
                MQOStream out(block);
                run.Write(out);
            }
            s.paragraphData.push_back(std::to_string(run.GetRange().start) + "-" + std::to_string(run.GetRange().end)
                                      + ":" + std::string(block.GetDataConst(), std::size_t(block.GetLength())));
        }
        s.selection = text.SelectionRange();
        s.endsInReturn = (r.attributes & kTeAttrFinalParagraph) != 0;
        return s;
    }

    // Names the first character and paragraph that differ rather than
    // printing the formats' bytes.
    static void ExpectSame(const MQTextRecordSnapshot& expected, const MQTextRecordSnapshot& actual)
    {
        EXPECT_EQ(actual.text, expected.text);
        ASSERT_EQ(actual.characterFormats.size(), expected.characterFormats.size());
        for (std::size_t i = 0; i < expected.characterFormats.size(); ++i) {
            EXPECT_TRUE(actual.characterFormats[i] == expected.characterFormats[i])
                << "character " << i << " '" << expected.text[i] << "'";
            if (actual.characterFormats[i] != expected.characterFormats[i])
                break;
        }
        EXPECT_EQ(actual.paragraphFormats.size(), expected.paragraphFormats.size());
        for (std::size_t i = 0; i < std::min(expected.paragraphFormats.size(), actual.paragraphFormats.size()); ++i) {
            EXPECT_TRUE(actual.paragraphFormats[i] == expected.paragraphFormats[i]) << "paragraph " << i;
            if (actual.paragraphFormats[i] != expected.paragraphFormats[i])
                break;
        }
        EXPECT_EQ(actual.paragraphData, expected.paragraphData);
        EXPECT_EQ(actual.selection, expected.selection);
        EXPECT_EQ(actual.endsInReturn, expected.endsInReturn);
    }
};
