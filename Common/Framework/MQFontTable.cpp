// The installed font families.
#include "Common/Framework/MQFontTable.h"

#include "Common/Foundation/MQMacRoman.h"

#include <algorithm>
#include <memory>

namespace {

// Upper-cased bytes compared over the shorter length; a shorter name that
// agrees that far comes first.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    // Plain char may be signed, so bytes above 0x7F are cast to unsigned before they are
    // upper-cased.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return MQMacRoman::ToUpper(static_cast<unsigned char>(x)) < MQMacRoman::ToUpper(static_cast<unsigned char>(y));
    });
}

struct TableState {
    MQFontTable::FamilySource source;
    std::unique_ptr<MQFontTable> table;
};

TableState& State()
{
    static TableState state;
    return state;
}

} // namespace

MQFontTable::MQFontTable(std::vector<std::string> families) : mFamilies(std::move(families))
{
    // IndexOf searches by halves with this same comparison, so the order must hold for the table's
    // whole life. The stable sort keeps names that differ only in case in the platform's order.
    std::stable_sort(mFamilies.begin(), mFamilies.end(), LessIgnoringCase);
}

MQFontTable::~MQFontTable() = default;

MQFontTable& MQFontTable::Instance()
{
    TableState& state = State();
    // Without a source an empty table is built and kept, and HasFont is then false for every name.
    if (!state.table)
        state.table = std::make_unique<MQFontTable>(state.source ? state.source() : std::vector<std::string>());
    return *state.table;
}

void MQFontTable::SetFamilySource(FamilySource source)
{
    TableState& state = State();
    state.source = std::move(source);
    // References from Instance and pointers from GetEntry do not outlive this.
    state.table.reset();
}

int MQFontTable::IndexOf(const std::string& name) const
{
    // Names that differ only in case sit together in the sorted table.
    auto [first, last] = std::equal_range(mFamilies.begin(), mFamilies.end(), name, LessIgnoringCase);
    // With "Arial", "ARIAL" and "Courier" in the table, "ARIAL" narrows to the first two and is
    // found at 1; "arial" narrows to the same two but matches neither, giving -1.
    auto found = std::find(first, last, name);
    return found == last ? -1 : static_cast<int>(found - mFamilies.begin());
}

const std::string* MQFontTable::GetEntry(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &mFamilies[static_cast<std::size_t>(index)];
}
