// Thresholds of the longest common subsequence, one node a drop.
#include "Common/Reports/MQCommonSubsequence.h"

#include <algorithm>
#include <unordered_map>

MQCommonSubsequence FindCommonSubsequence(const std::vector<std::string_view>& a,
                                          const std::vector<std::string_view>& b)
{
    const auto at = [](const void* items, std::size_t i) {
        return (*static_cast<const std::vector<std::string_view>*>(items))[i];
    };
    return FindCommonSubsequence(MQTextSequence{&a, a.size(), at}, MQTextSequence{&b, b.size(), at});
}

MQCommonSubsequence FindCommonSubsequence(const MQTextSequence& a, const MQTextSequence& b)
{
    MQCommonSubsequence result;
    if (a.size == 0 || b.size == 0)
        return result;

    // Classes of B's texts, numbered from 1 in order of first occurrence;
    // a text of A that B lacks is class 0 and matches nothing.
    std::unordered_map<std::string_view, std::int32_t> classes;
    std::vector<std::int32_t> bClass(b.size);
    for (std::size_t j = 0; j < b.size; ++j)
        bClass[j] = classes.try_emplace(b.at(b.items, j), static_cast<std::int32_t>(classes.size()) + 1).first->second;
    const std::size_t classCount = classes.size() + 1;

    // B's positions (from 1) of each class, ascending, in one array.
    std::vector<std::int32_t> first(classCount + 1, 0);
    for (const std::int32_t c : bClass)
        ++first[static_cast<std::size_t>(c) + 1];
    for (std::size_t c = 1; c <= classCount; ++c)
        first[c] += first[c - 1];
    std::vector<std::int32_t> positions(b.size);
    {
        std::vector<std::int32_t> next(first.begin(), first.end() - 1);
        for (std::size_t j = 0; j < b.size; ++j)
            positions[static_cast<std::size_t>(next[static_cast<std::size_t>(bClass[j])]++)] =
                static_cast<std::int32_t>(j) + 1;
    }

    std::vector<std::int32_t> aClass(a.size, 0);
    for (std::size_t i = 0; i < a.size; ++i) {
        if (const auto found = classes.find(a.at(a.items, i)); found != classes.end())
            aClass[i] = found->second;
    }
    classes = {};

    // thresholds[k]: the smallest position in B that ends a common
    // subsequence of length k + 1 within A's elements so far; rising in k.
    //
    // A position of B that is a threshold cannot move one (it finds itself),
    // and of the positions past the last threshold only the smallest can.
    // So an element of A looks only at its class's holes (positions below
    // the last threshold that are no threshold) and at that one position:
    // for two drafts of one script the holes are the few unmatched
    // elements, where looking at every position of a frequent word would
    // cost |A| x |B| / the vocabulary.
    //
    // The nodes of one element of A share its position: a group holds the
    // position and where its ranks begin in nodeRanks.
    struct Group {
        std::int32_t at;
        std::uint32_t begin;
    };
    std::vector<std::int32_t> thresholds;
    std::vector<std::int32_t> nodeRanks;
    std::vector<Group> groups;
    std::vector<std::int32_t> lastDrop; // per rank, the A position of its latest node
    std::vector<char> isThreshold(b.size + 1, 0);
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> holes;
    std::int32_t reached = 0; // the highest position the thresholds reached
    std::vector<std::int32_t> candidates;
    auto addHole = [&](std::int32_t j) {
        std::vector<std::int32_t>& list = holes[bClass[static_cast<std::size_t>(j) - 1]];
        list.insert(std::lower_bound(list.begin(), list.end(), j), j);
    };
    auto removeHole = [&](std::int32_t j) {
        const auto found = holes.find(bClass[static_cast<std::size_t>(j) - 1]);
        if (found == holes.end())
            return;
        std::vector<std::int32_t>& list = found->second;
        if (const auto at = std::lower_bound(list.begin(), list.end(), j); at != list.end() && *at == j)
            list.erase(at);
    };
    for (std::size_t i = 0; i < a.size; ++i) {
        const auto c = static_cast<std::size_t>(aClass[i]);
        if (c == 0)
            continue;
        const auto at = static_cast<std::int32_t>(i) + 1;
        // The candidates, from the back, so that each sees the thresholds
        // as they stood before this element of A.
        candidates.clear();
        const std::int32_t last = thresholds.empty() ? 0 : thresholds.back();
        const auto begin = positions.begin() + first[c];
        const auto end = positions.begin() + first[c + 1];
        const auto beyond = std::upper_bound(begin, end, last);
        if (beyond != end)
            candidates.push_back(*beyond);
        // Holes above the last threshold (it fell back since they were
        // passed) are beyond it, where only the smallest counts. Of the
        // holes in one gap between two thresholds only the smallest moves
        // the upper one for good: the others would move it in turn to it.
        if (const auto found = holes.find(static_cast<std::int32_t>(c)); found != holes.end()) {
            const std::vector<std::int32_t>& list = found->second;
            auto upTo = std::lower_bound(list.begin(), list.end(), last);
            while (upTo != list.begin()) {
                const std::int32_t j = *(upTo - 1);
                const auto k = std::lower_bound(thresholds.begin(), thresholds.end(), j) - thresholds.begin();
                const std::int32_t below = k == 0 ? 0 : thresholds[static_cast<std::size_t>(k) - 1];
                const auto smallest = std::upper_bound(list.begin(), upTo, below);
                candidates.push_back(*smallest);
                upTo = smallest;
            }
        }

        for (const std::int32_t j : candidates) {
            ++result.matches;
            const auto k = static_cast<std::size_t>(
                std::lower_bound(thresholds.begin(), thresholds.end(), j) - thresholds.begin());
            if (k == thresholds.size()) {
                thresholds.push_back(j);
                lastDrop.push_back(0);
                if (j <= reached)
                    removeHole(j);
            } else if (j < thresholds[k]) {
                const std::int32_t freed = thresholds[k];
                thresholds[k] = j;
                isThreshold[static_cast<std::size_t>(freed)] = 0;
                addHole(freed);
                removeHole(j);
            } else {
                continue;
            }
            isThreshold[static_cast<std::size_t>(j)] = 1;
            if (lastDrop[k] != at) {
                lastDrop[k] = at;
                if (groups.empty() || groups.back().at != at)
                    groups.push_back({at, static_cast<std::uint32_t>(nodeRanks.size())});
                nodeRanks.push_back(static_cast<std::int32_t>(k) + 1);
            }
        }
        // Positions the thresholds now pass that none of them holds.
        const std::int32_t top = thresholds.empty() ? 0 : thresholds.back();
        for (std::int32_t j = reached + 1; j <= top; ++j) {
            if (isThreshold[static_cast<std::size_t>(j)] == 0)
                holes[bClass[static_cast<std::size_t>(j) - 1]].push_back(j);
        }
        reached = std::max(reached, top);
    }
    result.nodes = nodeRanks.size();

    // The groups lie in rising A positions: walked from the back, each rank
    // from the longest down takes its last node before the one taken (so
    // never two of one group).
    auto rank = static_cast<std::int32_t>(thresholds.size());
    result.first.resize(static_cast<std::size_t>(rank));
    for (std::size_t g = groups.size(); g > 0 && rank > 0; --g) {
        const Group& group = groups[g - 1];
        const std::size_t end = g == groups.size() ? nodeRanks.size() : groups[g].begin;
        if (std::find(nodeRanks.begin() + static_cast<std::ptrdiff_t>(group.begin),
                      nodeRanks.begin() + static_cast<std::ptrdiff_t>(end), rank)
            != nodeRanks.begin() + static_cast<std::ptrdiff_t>(end)) {
            result.first[static_cast<std::size_t>(rank) - 1] = group.at - 1;
            --rank;
        }
    }
    return result;
}
