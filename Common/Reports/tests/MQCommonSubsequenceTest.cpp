// The thresholds against the rows of dominant matches they replace: the
// dense formulation below keeps a row of |A| + 1 integers per length, so it
// serves only small inputs, but its trace-back is the reference for which
// common subsequence is chosen.
#include "Common/Reports/MQCommonSubsequence.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

std::vector<std::string_view> Views(const Texts& texts) { return {texts.begin(), texts.end()}; }

// Rows of dominant matches: row k holds at index i the smallest position in
// B ending a common subsequence of length k within A's first i elements,
// only where that position drops; the trace-back takes, from the longest
// length down, the last index of A with an entry in the row.
std::vector<std::int32_t> DenseRows(const Texts& a, const Texts& b)
{
    std::map<std::string, std::int32_t> classes;
    for (const std::string& t : b)
        classes.try_emplace(t, static_cast<std::int32_t>(classes.size()) + 1);
    const std::size_t c = classes.size();
    std::vector<std::int32_t> counts(c + 1, 0);
    std::vector<std::vector<std::int32_t>> positions(c + 1, std::vector<std::int32_t>{0});
    positions[0].push_back(0);
    for (std::size_t j = 0; j < b.size(); ++j) {
        const std::int32_t k = classes[b[j]];
        ++counts[static_cast<std::size_t>(k)];
        positions[static_cast<std::size_t>(k)].push_back(static_cast<std::int32_t>(j) + 1);
    }
    auto classOf = [&](std::size_t i) {
        const auto found = classes.find(a[i - 1]);
        return found == classes.end() ? 0 : found->second;
    };
    const std::size_t n = a.size();
    std::vector<std::vector<std::int32_t>> rows{std::vector<std::int32_t>(n + 1, 0)};
    std::size_t start = 0;
    for (std::size_t k = 1;; ++k) {
        std::vector<std::int32_t> cursor(c + 1);
        cursor[0] = 1;
        for (std::size_t x = 1; x <= c; ++x)
            cursor[x] = counts[x];
        std::vector<std::int32_t> row(n + 1, 0);
        if (n < start + 1)
            break;
        std::int32_t e = rows[k - 1][start];
        std::int32_t limit = static_cast<std::int32_t>(b.size()) + 1;
        bool found = false;
        for (std::size_t i = start + 1; i <= n; ++i) {
            const auto cls = static_cast<std::size_t>(classOf(i));
            const std::vector<std::int32_t>& p = positions[cls];
            while (cursor[cls] > 0 && e < p[static_cast<std::size_t>(cursor[cls]) - 1])
                --cursor[cls];
            const std::int32_t g = p[static_cast<std::size_t>(cursor[cls])];
            if (g < limit && e < g) {
                row[i] = g;
                limit = g;
                if (!found) {
                    start = i;
                    found = true;
                }
            }
            if (rows[k - 1][i] > 0)
                e = rows[k - 1][i];
        }
        if (!found)
            break;
        rows.push_back(std::move(row));
    }
    std::vector<std::int32_t> result;
    std::size_t m = rows.size() - 1;
    for (std::size_t i = n; m > 0; --i) {
        if (rows[m][i] > 0) {
            result.insert(result.begin(), static_cast<std::int32_t>(i) - 1);
            --m;
        }
        if (i == 0)
            break;
    }
    return result;
}

Texts Split(const std::string& letters)
{
    Texts out;
    for (const char c : letters)
        out.emplace_back(1, c);
    return out;
}

TEST(MQCommonSubsequence, TieBreaksOfTheTraceBack)
{
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        std::vector<std::int32_t> first;
    };
    const Case cases[] = {
        {"a b against b a keeps b", "ab", "ba", {1}},
        {"x y x against x keeps the first x", "xyx", "x", {0}},
        {"nothing in common", "abc", "xyz", {}},
        {"one side empty", "abc", "", {}},
        {"equal", "abcd", "abcd", {0, 1, 2, 3}},
        {"a middle element changed", "abxde", "abyde", {0, 1, 3, 4}},
        {"the later of two equal lengths", "abab", "ba", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Texts a = Split(c.a);
        const Texts b = Split(c.b);
        EXPECT_EQ(FindCommonSubsequence(Views(a), Views(b)).first, c.first);
        EXPECT_EQ(DenseRows(a, b), c.first) << "the reference agrees";
    }
}

// Small alphabets make many equal elements and many ties: every choice the
// trace-back makes must be the one the rows make.
TEST(MQCommonSubsequence, ChoosesWhatTheRowsChooseOnRandomInputs)
{
    std::mt19937 random(86);
    for (int round = 0; round < 4000; ++round) {
        const int alphabet = 1 + round % 6;
        std::uniform_int_distribution<int> letter(0, alphabet - 1);
        std::uniform_int_distribution<int> length(0, round < 3000 ? 14 : 60);
        Texts a;
        Texts b;
        for (int i = length(random); i > 0; --i)
            a.emplace_back(1, static_cast<char>('a' + letter(random)));
        for (int i = length(random); i > 0; --i)
            b.emplace_back(1, static_cast<char>('a' + letter(random)));
        const std::vector<std::int32_t> expected = DenseRows(a, b);
        const MQCommonSubsequence found = FindCommonSubsequence(Views(a), Views(b));
        ASSERT_EQ(found.first, expected) << "round " << round;
        // A common subsequence of B in order.
        std::size_t j = 0;
        for (const std::int32_t i : found.first) {
            while (j < b.size() && b[j] != a[static_cast<std::size_t>(i)])
                ++j;
            ASSERT_LT(j, b.size()) << "round " << round;
            ++j;
        }
    }
}

// Drafts of one sequence with a few elements changed, cut and added: the
// case the thresholds' holes serve.
TEST(MQCommonSubsequence, ChoosesWhatTheRowsChooseOnRevisions)
{
    std::mt19937 random(1086);
    for (int round = 0; round < 500; ++round) {
        std::uniform_int_distribution<int> letter(0, 3 + round % 5);
        Texts a;
        for (int i = 0; i < 80; ++i)
            a.emplace_back(1, static_cast<char>('a' + letter(random)));
        Texts b = a;
        std::uniform_int_distribution<int> place(0, 70);
        for (int edit = round % 6; edit > 0; --edit) {
            const auto at = static_cast<std::size_t>(place(random));
            switch (edit % 3) {
            case 0:
                b[at] = "z";
                break;
            case 1:
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), std::string(1, 'a' + letter(random)));
                break;
            }
        }
        ASSERT_EQ(FindCommonSubsequence(Views(a), Views(b)).first, DenseRows(a, b)) << "round " << round;
        ASSERT_EQ(FindCommonSubsequence(Views(b), Views(a)).first, DenseRows(b, a)) << "round " << round;
    }
}

// A changed paragraph in a long run of distinct ones keeps one node a
// paragraph: the memory follows the matches, not |A| x |B|.
TEST(MQCommonSubsequence, NodesFollowTheMatchesNotTheProduct)
{
    Texts a;
    for (int i = 0; i < 20000; ++i)
        a.push_back("paragraph " + std::to_string(i));
    Texts b = a;
    for (int i = 7; i < 20000; i += 50)
        b[static_cast<std::size_t>(i)] += " changed";
    const MQCommonSubsequence found = FindCommonSubsequence(Views(a), Views(b));
    EXPECT_EQ(found.first.size(), 20000u - 400u);
    EXPECT_LE(found.nodes, a.size());
    EXPECT_LE(found.matches, a.size());
}

} // namespace
