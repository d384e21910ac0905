// Scene ranges for printing.
#include "Common/Formats/MQScriptPrintOptions.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include <algorithm>
#include <set>

namespace {

// The number is empty for a scene that has none. The label is what a range may call the scene; it
// differs from the number only for unnumbered scenes.
struct Scene {
    std::string number;
    std::string label;
};

// Gives one entry per scene, in list order, so an index here is also an index in the scene list.
// With numbers "1", "", "3" the middle scene is labelled "2"; with "1", "", "2" its place is taken
// and its label stays empty.
std::vector<Scene> ScenesOf(const MQScript& script)
{
    std::vector<Scene> scenes;
    std::vector<std::int32_t> offsets;
    for (auto it = script.GetSceneListBegin(); it != script.GetSceneListEnd(); ++it)
        offsets.push_back(it->position);
    std::vector<std::string> numbers;
    // The first scene's text supplies the numbers for all of them. The check for an empty list
    // must come first, since the next test dereferences the begin iterator.
    if (!offsets.empty() && script.GetSceneListBegin()->text != nullptr)
        numbers = script.GetSceneListBegin()->text->GetSceneNumberMgr().GetSceneNumbersOfParagraphs(offsets);
    // Brings the list to one number per scene even when none were fetched; the scenes are then
    // labelled by place alone.
    numbers.resize(offsets.size());
    const std::set<std::string> taken(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        Scene scene{numbers[i], numbers[i]};
        if (scene.number.empty()) {
            const std::string place = std::to_string(i + 1);
            scene.label = taken.count(place) != 0 ? std::string() : place;
        }
        scenes.push_back(scene);
    }
    return scenes;
}

// A part that is some scene's number names that scene only.
bool Matches(const Scene& scene, const std::string& part, const std::set<std::string>& numbers)
{
    // Parts come from Tokenize and are never empty, so an unnumbered scene cannot match here.
    // Scenes that share a number all match.
    if (scene.number == part)
        return true;
    if (numbers.count(part) != 0)
        return false;
    return !scene.label.empty() && scene.label == part;
}

} // namespace

namespace MQScriptPrintOptions {

std::vector<std::string> Tokenize(const std::string& text, const std::string& separators)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : text) {
        // Spaces go before separators are tested, so a space among the separators splits nothing:
        // "1 5, 7" gives "15" and "7".
        if (c == ' ')
            continue;
        if (separators.find(c) != std::string::npos) {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
            continue;
        }
        piece.push_back(c);
    }
    // The last piece has no separator after it to push it.
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

std::vector<std::string> SceneLabels(const MQScript& script)
{
    std::vector<std::string> labels;
    for (const Scene& scene : ScenesOf(script))
        labels.push_back(scene.label);
    return labels;
}

std::vector<std::int32_t> ScenesOfRange(const std::string& text, const MQScript& script)
{
    const std::vector<Scene> scenes = ScenesOf(script);
    std::set<std::string> numbers;
    for (const Scene& scene : scenes) {
        if (!scene.number.empty())
            numbers.insert(scene.number);
    }
    const auto count = static_cast<std::int32_t>(scenes.size());
    // One end is searched from the front and the other from the back, so repeated numbers are
    // taken in. With scenes numbered 1, 2, 2, 3 the range "1-2" gives indices 0 to 2.
    auto first = [&](const std::string& part) {
        for (std::int32_t i = 0; i < count; ++i) {
            if (Matches(scenes[i], part, numbers))
                return i;
        }
        return std::int32_t{-1};
    };
    auto last = [&](const std::string& part) {
        for (std::int32_t i = count - 1; i >= 0; --i) {
            if (Matches(scenes[i], part, numbers))
                return i;
        }
        return std::int32_t{-1};
    };
    std::set<std::int32_t> named;
    for (const std::string& item : Tokenize(text, ", ")) {
        // Only the outer parts count: "1-3-5" reads as "1-5". "-5" leaves the single part "5", and
        // a lone "-" leaves none and is skipped.
        const std::vector<std::string> parts = Tokenize(item, "-");
        if (parts.empty())
            continue;
        if (parts.size() == 1) {
            for (std::int32_t i = 0; i < count; ++i) {
                if (Matches(scenes[i], parts.front(), numbers))
                    named.insert(i);
            }
            continue;
        }
        const std::int32_t from = first(parts.front());
        const std::int32_t to = last(parts.back());
        if (from >= 0 && to >= 0) {
            for (std::int32_t i = std::min(from, to); i <= std::max(from, to); ++i)
                named.insert(i);
        } else if (from >= 0 || to >= 0) {
            // The end that was not found is -1, so the larger value is the one that was: -1 and 4
            // give 4.
            named.insert(std::max(from, to));
        }
    }
    // A scene without a label is never named, whatever range reaches it.
    std::vector<std::int32_t> out;
    for (const std::int32_t i : named) {
        if (!scenes[i].label.empty())
            out.push_back(i);
    }
    return out;
}

} // namespace MQScriptPrintOptions

std::string ScenesToPageRange(const std::string& text, const MQScript& script)
{
    // Copied in list order so that the indices from ScenesOfRange fit. The set below keeps a page
    // shared by several scenes from being listed twice.
    std::vector<MQSceneRef> scenes(script.GetSceneListBegin(), script.GetSceneListEnd());
    std::set<std::string> pages;
    for (const std::int32_t index : MQScriptPrintOptions::ScenesOfRange(text, script)) {
        const std::set<std::string> labels = scenes[static_cast<std::size_t>(index)].GetPageLabels();
        pages.insert(labels.begin(), labels.end());
    }
    std::string range;
    for (const std::string& page : pages) {
        if (!range.empty())
            range += ',';
        range += page;
    }
    return range;
}
