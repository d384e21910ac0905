// The longest common subsequence of two sequences of texts, by thresholds
// (Hunt and Szymanski): one hash pass numbers B's distinct texts, every
// element of A walks the positions of its text in B that can still move a
// threshold, from the back, with a binary search of the thresholds, and
// each threshold that drops leaves one node (rank, position in A). Time
// grows with those positions (for two drafts of a script, about the
// unmatched elements), not with |A| x |B|, and memory with the nodes.
//
// The trace-back takes, for each rank from the longest down, the last
// position in A (below the one taken before) at which that rank's
// threshold dropped. Of several subsequences of one length it so finds the
// one that ends latest in A, and of equal elements repeated in A it keeps
// the earliest: a, b against b, a gives b; x, y, x against x the first x.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct MQCommonSubsequence {
    // Positions in A (from 0, ascending) of the common elements.
    std::vector<std::int32_t> first;
    // The threshold drops the trace-back chose from.
    std::size_t nodes = 0;
    // Pairs of equal elements (one of A, one of B) looked at.
    std::size_t matches = 0;
};

// A sequence of texts read through a function, so that none is copied.
struct MQTextSequence {
    const void* items = nullptr;
    std::size_t size = 0;
    std::string_view (*at)(const void* items, std::size_t index) = nullptr;
};

MQCommonSubsequence FindCommonSubsequence(const MQTextSequence& a, const MQTextSequence& b);
MQCommonSubsequence FindCommonSubsequence(const std::vector<std::string_view>& a,
                                          const std::vector<std::string_view>& b);

// The same over element sequences, by their texts.
template <class Element>
MQCommonSubsequence FindCommonSubsequence(const std::vector<Element>& a, const std::vector<Element>& b)
{
    const auto at = [](const void* items, std::size_t i) -> std::string_view {
        return (*static_cast<const std::vector<Element>*>(items))[i].GetText();
    };
    return FindCommonSubsequence(MQTextSequence{&a, a.size(), at}, MQTextSequence{&b, b.size(), at});
}
