// Every stream form of the production state read from damaged data: each
// truncation of a good record and records with flipped bytes must either
// read or raise an MQException, never crash, assert or run away (run
// under the sanitizers).
#include "Common/ScriptModel/MQAltManager.h"
#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSPScrapNoteScrapItem.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace streambytes;

namespace {

// Pairs a way to make a good record with a way to make an empty object of the same type, so that
// one check can serve every stream form. Forms builds the table, each test damages the bytes that
// good returns, and ReadSafely reads them once into a new object and once into one that already
// holds the good record. A new entry in Forms is therefore covered by both tests at once.
struct Form {
    const char* name;
    std::function<std::string()> good;
    std::function<std::unique_ptr<MQStreamObject>()> fresh;
};

std::vector<Form> Forms()
{
    return {
        {"revision sets",
         [] {
             MQRevisionMgr mgr;
             mgr.GetActiveIndex();
             mgr.AddDefaultSet();
             return Bytes(mgr);
         },
         [] { return std::make_unique<MQRevisionMgr>(); }},
        {"deleted-text runs",
         [] {
             MQDeletionMgr mgr;
             mgr.SetDeletionRuns({{10, 1}, {20, 2}});
             return Bytes(mgr);
         },
         [] { return std::make_unique<MQDeletionMgr>(); }},
        {"page runs",
         [] {
             MQLockedPageMgr mgr;
             mgr.GetPageRuns() = {{0, 0, 0, "1"}, {100, 1, 0, "2"}, {150, 0, 1, "2A"}};
             return Bytes(mgr);
         },
         [] { return std::make_unique<MQLockedPageMgr>(); }},
        {"MORE/CONT'D",
         [] {
             MQMoreContinued settings;
             settings.SetNewScriptDefaults();
             return Bytes(settings);
         },
         [] { return std::make_unique<MQMoreContinued>(); }},
        {"scene numbers", [] { return Bytes(MQSceneNumberMgr(0, nullptr)); },
         [] { return std::make_unique<MQSceneNumberMgr>(0, nullptr); }},
        {"note types",
         [] {
             MQScriptNoteMgr mgr(nullptr);
             mgr.AddDefaultNoteTypes({"Important", "Question", "Note"});
             return Bytes(mgr);
         },
         [] { return std::make_unique<MQScriptNoteMgr>(nullptr); }},
        {"note",
         [] {
             MQScriptNote note(1);
             note.SetText("A note", MQRangeSpec(0), false, 0);
             note.SetName("Title");
             return Bytes(note);
         },
         [] { return std::make_unique<MQScriptNote>(); }},
        {"clipboard note",
         [] {
             MQScriptNote note(1);
             note.SetText("Copied", MQRangeSpec(0), false, 0);
             return Bytes(MQSPScrapNoteScrapItem(note, 1, MQRange(0, 10)));
         },
         [] { return std::make_unique<MQSPScrapNoteScrapItem>(); }},
        {"alternates",
         [] {
             MQAltManager alts;
             // The line has to be inserted before the move below, because std::move hands the text
             // to the manager and leaves this pointer null.
             auto text = std::make_unique<MQTelaText>(nullptr, nullptr);
             text->InsertText(MQString("Other line."), MQRangeSpec(0));
             alts.AddAlt(std::move(text));
             return Bytes(alts);
         },
         [] { return std::make_unique<MQAltManager>(); }},
    };
}

// Reads or raises an MQException; an internal assert or any other
// exception fails the test. A refused read leaves the object as it was,
// new or holding the good record, nothing of the damaged one read in.
void ReadSafely(const Form& form, const std::string& bytes)
{
    // A new object alone would not show a reader that clears its old content before it fails; the
    // filled one does.
    for (const bool filled : {false, true}) {
        auto object = form.fresh();
        if (filled)
            ReadBytes(*object, form.good());
        // Taken after the optional fill and before the damaged read, so that it holds exactly the
        // state a refused read must leave.
        const std::string before = Bytes(*object);
        try {
            ReadBytes(*object, bytes);
        } catch (const MQException&) {
            // Reached only on refusal. Damaged bytes can still form a readable record, so a read
            // that succeeds is not checked for its content.
            EXPECT_EQ(Hex(Bytes(*object)), Hex(before)) << (filled ? "filled" : "new") << ": a refused read changed it";
        }
    }
}

} // namespace

TEST(MQScriptModelHostileInput, TruncatedRecordsReadOrRaise)
{
    for (const Form& form : Forms()) {
        SCOPED_TRACE(form.name);
        const std::string good = form.good();
        // An empty record would let the loop below run zero times and pass without reading
        // anything.
        ASSERT_FALSE(good.empty());
        // Keeps the work to at most 200 cuts a form: under 200 bytes every length is tried, while
        // 1000 bytes give a step of 6 and 167 cuts. Zero length is included, the full length is
        // not.
        for (std::size_t n = 0; n < good.size(); n += 1 + good.size() / 200)
            ReadSafely(form, good.substr(0, n));
    }
}

// The last read of each form shifts the whole good record behind 2147483632, a positive number
// just under the signed 32-bit limit, so a check for negative counts alone would not refuse it.
TEST(MQScriptModelHostileInput, FlippedBytesReadOrRaise)
{
    // The fixed seed repeats the same damage in each run. One generator serves all forms, so
    // adding or moving an entry in Forms changes the damage done to those after it.
    std::mt19937 random(26);
    for (const Form& form : Forms()) {
        SCOPED_TRACE(form.name);
        const std::string good = form.good();
        for (int round = 0; round < 40; ++round) {
            std::string bad = good;
            // Positions may repeat and a new byte may equal the old one, so a round alters at most
            // three bytes. The modulo needs a record that is not empty.
            for (int flips = 0; flips < 3; ++flips)
                bad[random() % bad.size()] = static_cast<char>(random());
            ReadSafely(form, bad);
        }
        // A huge count in front.
        ReadSafely(form, I32(0x7FFFFFF0) + good);
    }
}
