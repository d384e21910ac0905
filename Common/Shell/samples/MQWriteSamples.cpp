// Writes the Help menu's three sample scripts ("Airship - Outline",
// "Airship - Script", "Airship - Shooting Script") as templates into the
// folder given, with the program's own template writer, so that the
// samples always read in the version that ships.
//
//   MQWriteSamples <resources folder> <output folder>
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/Shell/MQHelpCommands.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Paragraphs = std::vector<std::pair<std::int32_t, std::string>>;

// The tables below pair these type numbers with paragraph texts. TemplateBytes looks each number
// up in the new script's element table before applying it.
constexpr std::int32_t kHeading = MQElement::kSceneHeadingType;
constexpr std::int32_t kAction = MQElement::kActionType;
constexpr std::int32_t kCharacter = MQElement::kCharacterType;
constexpr std::int32_t kParenthetical = MQElement::kParentheticalType;
constexpr std::int32_t kDialogue = MQElement::kDialogueType;
constexpr std::int32_t kTransition = MQElement::kTransitionType;
// The act breaks of the outline: the screenplay table has no Act element.
constexpr std::int32_t kActBreak = MQElement::kGeneralType;

// The story, scene by scene: the outline tells each scene in a line, the
// script plays it.
const Paragraphs kOutline = {
    {kActBreak, "ACT ONE"},
    {kHeading, "EXT. MOORING FIELD - DAWN"},
    {kAction, "Wren, a young rigger, patches the airship Kestrel's torn envelope before the race."},
    {kHeading, "INT. KESTREL - GONDOLA - DAY"},
    {kAction, "Captain Hale tells the crew the race is their last chance to keep the ship."},
    {kActBreak, "ACT TWO"},
    {kHeading, "EXT. SKY OVER THE ESTUARY - DAY"},
    {kAction, "A storm front splits the fleet; Wren climbs the rigging to free a jammed vent."},
    {kActBreak, "ACT THREE"},
    {kHeading, "EXT. FINISH TOWER - DUSK"},
    {kAction, "The Kestrel limps in second, and Hale gives Wren the ship's old compass."},
};

// The four scene headings are word for word those of kOutline and kShootingScript. Reword one here
// and the other two tables need the same change, or the samples stop telling the same story.
const Paragraphs kScript = {
    {kHeading, "EXT. MOORING FIELD - DAWN"},
    {kAction, "Mist over wet grass. The airship KESTREL strains at her ropes, a long scar down her envelope."},
    {kAction, "WREN (19), sailmaker's needle in her teeth, hangs from a harness and stitches the tear."},
    {kCharacter, "HALE"},
    {kParenthetical, "(from below)"},
    {kDialogue, "Will she hold?"},
    {kCharacter, "WREN"},
    {kDialogue, "She'll hold if you don't race her into a storm."},
    {kTransition, "CUT TO:"},
    {kHeading, "INT. KESTREL - GONDOLA - DAY"},
    {kAction, "Brass dials, a chart pinned flat with mugs. CAPTAIN HALE (60) faces the crew."},
    {kCharacter, "HALE"},
    {kDialogue, "Win, and the bank forgets what we owe. Lose, and she's sold for her silk."},
    {kHeading, "EXT. SKY OVER THE ESTUARY - DAY"},
    {kAction, "Black cloud rolls in from the sea. The fleet scatters. A vent on the Kestrel's crown jams open."},
    {kAction, "Wren clips on and climbs into the wind."},
    {kHeading, "EXT. FINISH TOWER - DUSK"},
    {kAction, "The Kestrel drifts in, second, patched and whole. Hale presses an old brass compass into Wren's hand."},
    {kCharacter, "HALE"},
    {kDialogue, "She's yours to steer now."},
    {kTransition, "FADE OUT."},
};

// The shooting script breaks the scenes into shots.
const Paragraphs kShootingScript = {
    {kHeading, "EXT. MOORING FIELD - DAWN"},
    {kAction, "WIDE - the Kestrel in the mist, straining at her ropes."},
    {kAction, "CLOSE ON WREN's needle working through the torn silk."},
    {kCharacter, "HALE (O.S.)"},
    {kDialogue, "Will she hold?"},
    {kCharacter, "WREN"},
    {kDialogue, "She'll hold if you don't race her into a storm."},
    {kTransition, "CUT TO:"},
    {kHeading, "INT. KESTREL - GONDOLA - DAY"},
    {kAction, "PUSH IN on Hale as he faces the crew."},
    {kCharacter, "HALE"},
    {kDialogue, "Win, and the bank forgets what we owe."},
    {kHeading, "EXT. SKY OVER THE ESTUARY - DAY"},
    {kAction, "AERIAL - the fleet scatters before the storm front."},
    {kAction, "ANGLE ON the jammed vent; Wren's gloved hand reaches into frame."},
    {kHeading, "EXT. FINISH TOWER - DUSK"},
    {kAction, "LOW ANGLE - the Kestrel drifts past the tower, second."},
    {kAction, "INSERT - the brass compass in Wren's palm."},
    {kTransition, "FADE OUT."},
};

// Joins the paragraphs into one string, inserts it in a single step, then gives each paragraph its
// element type through the start offset recorded while joining. Throws MQException, before
// anything is serialized, when the script lacks one of the types.
std::string TemplateBytes(const Paragraphs& paragraphs)
{
    MQSPDocument document;
    document.SetTemplateOut(true);
    MQScript& script = document.GetScript();
    MQSPText& text = script.GetText();
    std::string all;
    std::vector<std::int32_t> starts;
    for (const auto& [type, content] : paragraphs) {
        // The separator goes in front of every paragraph but the first, so the text does not end
        // in an empty paragraph. An empty starts marks the first one, which is why this test comes
        // before the push_back.
        if (!starts.empty())
            all += "\r";
        // In kOutline "ACT ONE" starts at 0 and is 7 long, the separator takes position 7, and the
        // first heading starts at 8. That heading is 25 long, so the third paragraph starts at 34.
        // The offsets count bytes, which equal characters only while the sample texts stay plain
        // ASCII.
        starts.push_back(static_cast<std::int32_t>(all.size()));
        all += content;
    }
    // The recorded offsets count from 0 of an otherwise empty text, so whatever the new document
    // holds is deleted before the insert.
    text.DeleteRange(MQDocumentRangeSpec());
    text.InsertText(MQString(all), MQRangeSpec(0));
    // Types are applied only after the whole text is in place. The offsets were computed
    // beforehand, so the loop relies on an applied type not shifting the text that follows.
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // A sample paragraph of an element the new script's table lacks
        // would silently take another.
        if (FindElementByType(script.GetElements().GetItems(), paragraphs[i].first) == nullptr)
            throw MQException("The script table has no element of type " + std::to_string(paragraphs[i].first));
        script.ApplyElementType(paragraphs[i].first, MQRangeSpec(starts[i]), true, false);
    }
    text.SetSelection(MQRangeSpec(0), 0);
    return MQXMLDocumentFactory::Get().CreateForDocument(document)->WriteToMemory();
}

// Whole or not at all: a build stopped halfway leaves no short sample.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    // The suffix goes after the full file name, and the partial file lies in the same folder as
    // the final one, so the rename stays within one file system.
    const fs::path part = path.string() + ".part";
    {
        // Binary mode keeps the bytes as they were serialized, with no line-end translation, and
        // trunc discards a partial file left by a stopped run. The enclosing block closes the
        // stream before the rename below.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The stream keeps its failed state, so this one test catches a file that could not be
        // opened, a failed write and a failed flush. Throwing here skips the rename, and an
        // earlier sample of that name stays as it was.
        if (!out.flush())
            throw MQFileException("Cannot write " + part.string());
    }
    // Replaces an existing file of that name. A failure throws a std::filesystem error, which main
    // reports through its std::exception handler.
    fs::rename(part, path);
}

} // namespace

// Exit status 0 means that all three samples were written, 1 that one failed and 2 that the
// arguments were wrong. Samples finished before a failure stay in the output folder.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: MQWriteSamples <resources folder> <output folder>\n");
        return 2;
    }
    // The directory factory, the periodic actions and the text engine are all set up before
    // TemplateBytes makes its first document.
    MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(fs::path(argv[1])));
    MQManualPeriodicActionFactory::Install();
    MQTextEngine::Start(&TeNullPlatform::Instance());
    int status = 0;
    // Both handlers set the status instead of returning, so the engine is stopped after a failure
    // too. The documents are local to TemplateBytes and are gone by then.
    try {
        const fs::path folder(argv[2]);
        fs::create_directories(folder);
        // The command number picks the file name through SampleFileName, so the names are not
        // spelled a second time here. The paragraph tables are held by pointer to avoid copying
        // them.
        const std::pair<std::int32_t, const Paragraphs*> samples[] = {
            {MQHelpCommands::kSampleOutline, &kOutline},
            {MQHelpCommands::kSampleScript, &kScript},
            {MQHelpCommands::kSampleShootingScript, &kShootingScript},
        };
        for (const auto& [command, paragraphs] : samples)
            WriteFile(folder / MQTutorialCommand::SampleFileName(command), TemplateBytes(*paragraphs));
    } catch (const MQException& e) {
        std::fprintf(stderr, "MQWriteSamples: %s\n", e.GetMessage().c_str());
        status = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "MQWriteSamples: %s\n", e.what());
        status = 1;
    }
    // The engine stops before the platform's statics go.
    MQTextEngine::Stop();
    return status;
}
