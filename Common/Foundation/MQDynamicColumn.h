// One cell of a dynamic table row, and the look-ups tables make on a row.
#pragma once

#include <string>
#include <vector>

class MQDynamicColumn {
public:
    // A number of -1 marks a cell without one.
    MQDynamicColumn(std::string name, std::string text, float number);

    const std::string& GetName() const { return mName; }
    const std::string& GetText() const { return mText; }
    float GetNumber() const { return mNumber; }

    friend bool operator==(const MQDynamicColumn&, const MQDynamicColumn&) = default;

private:
    std::string mName;
    std::string mText;
    float mNumber = -1.0f;
};

using MQDynamicRow = std::vector<MQDynamicColumn>;

// Names compare byte for byte and the first matching cell answers.
MQDynamicColumn GetCell(const MQDynamicRow& row, const std::string& name);
std::string GetCellText(const MQDynamicRow& row, const std::string& name);
double GetCellNumber(const MQDynamicRow& row, const std::string& name);
// Same names and texts position by position; numbers are not compared.
bool RowsEqual(const MQDynamicRow& a, const MQDynamicRow& b);
