// The installed font families, sorted without regard to case; looked up
// exactly. Filled once, on first use, from the platform's family source.
#pragma once

#include <functional>
#include <string>
#include <vector>

class MQFontTable {
public:
    using FamilySource = std::function<std::vector<std::string>()>;

    // Family names in Mac Roman, in the platform's order; they are sorted here.
    explicit MQFontTable(std::vector<std::string> families);
    virtual ~MQFontTable();

    static MQFontTable& Instance();
    // Installed by the platform layer before the first use. Installing a new
    // source drops a table already built, so that the next use rebuilds it.
    static void SetFamilySource(FamilySource source);

    // Position of the name, -1 when absent; case counts.
    int IndexOf(const std::string& name) const;
    bool HasFont(const std::string& name) const { return IndexOf(name) != -1; }
    // Null outside the table.
    const std::string* GetEntry(int index) const;
    int GetCount() const { return static_cast<int>(mFamilies.size()); }

private:
    std::vector<std::string> mFamilies;
};
