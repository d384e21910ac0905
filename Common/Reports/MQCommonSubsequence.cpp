// Thresholds of the longest common subsequence, one node a drop.
#include "Common/Reports/MQCommonSubsequence.h"

#include <algorithm>
#include <unordered_map>

MQCommonSubsequence FindCommonSubsequence(const std::vector<std::string_view>& a,
                                          const std::vector<std::string_view>& b)
{
    MQCommonSubsequence result;
    if (a.empty() || b.empty())
        return result;

    // Classes of B's texts, numbered from 1 in order of first occurrence;
    // a text of A that B lacks is class 0 and matches nothing.
    std::unordered_map<std::string_view, std::int32_t> classes;
    classes.reserve(b.size());
    std::vector<std::int32_t> bClass(b.size());
    for (std::size_t j = 0; j < b.size(); ++j)
        bClass[j] = classes.try_emplace(b[j], static_cast<std::int32_t>(classes.size()) + 1).first->second;
    const std::size_t classCount = classes.size() + 1;

    // B's positions (from 1) of each class, ascending, in one array.
    std::vector<std::int32_t> first(classCount + 1, 0);
    for (const std::int32_t c : bClass)
        ++first[static_cast<std::size_t>(c) + 1];
    for (std::size_t c = 1; c <= classCount; ++c)
        first[c] += first[c - 1];
    std::vector<std::int32_t> positions(b.size());
    {
        std::vector<std::int32_t> next(first.begin(), first.end() - 1);
        for (std::size_t j = 0; j < b.size(); ++j)
            positions[static_cast<std::size_t>(next[static_cast<std::size_t>(bClass[j])]++)] =
                static_cast<std::int32_t>(j) + 1;
    }
    std::vector<std::int32_t>().swap(bClass);

    std::vector<std::int32_t> aClass(a.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (const auto found = classes.find(a[i]); found != classes.end())
            aClass[i] = found->second;
    }
    classes = {};

    // thresholds[k]: the smallest position in B that ends a common
    // subsequence of length k + 1 within A's elements so far; rising in k.
    struct Node {
        std::int32_t rank;
        std::int32_t at;
    };
    std::vector<std::int32_t> thresholds;
    std::vector<Node> nodes;
    std::vector<std::int32_t> lastDrop; // per rank, the A position of its latest node
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto c = static_cast<std::size_t>(aClass[i]);
        if (c == 0)
            continue;
        const auto at = static_cast<std::int32_t>(i) + 1;
        // From the back, so that each position sees the thresholds as they
        // stood before this element of A.
        for (std::int32_t p = first[c + 1] - 1; p >= first[c]; --p) {
            const std::int32_t j = positions[static_cast<std::size_t>(p)];
            ++result.matches;
            const auto k = static_cast<std::size_t>(
                std::lower_bound(thresholds.begin(), thresholds.end(), j) - thresholds.begin());
            if (k == thresholds.size()) {
                thresholds.push_back(j);
                lastDrop.push_back(0);
            } else if (j < thresholds[k]) {
                thresholds[k] = j;
            } else {
                continue;
            }
            if (lastDrop[k] != at) {
                lastDrop[k] = at;
                nodes.push_back({static_cast<std::int32_t>(k) + 1, at});
            }
        }
    }
    result.nodes = nodes.size();

    // The nodes lie in rising A positions: walked from the back, each rank
    // from the longest down takes its last node before the one taken.
    auto rank = static_cast<std::int32_t>(thresholds.size());
    result.first.resize(static_cast<std::size_t>(rank));
    std::int32_t bound = static_cast<std::int32_t>(a.size());
    for (auto node = nodes.rbegin(); node != nodes.rend() && rank > 0; ++node) {
        if (node->rank == rank && node->at <= bound) {
            result.first[static_cast<std::size_t>(rank) - 1] = node->at - 1;
            bound = node->at - 1;
            --rank;
        }
    }
    return result;
}
