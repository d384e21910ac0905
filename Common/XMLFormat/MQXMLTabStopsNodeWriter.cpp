/*
 * Writes one element per tab stop and holds the table of kind names that both writing and reading
 * use. Kind n stands at index n - 1, which leaves 0 free to mean an unknown name.
 */
#include "Common/XMLFormat/MQXMLTabStopsNodeWriter.h"

#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"
#include "TelaText/Common/MQTabStop.h"

#include <array>
#include <string>

namespace {
constexpr std::array<const char*, 4> kKindNames{"Left", "Center", "Right", "Decimal"};
} // namespace

const char* FormatTabStopKind(int kind)
{
    // Kind 2 gives index 1, "Center"; 0 or 5 gives the empty string instead of an index outside
    // the table.
    return kind >= 1 && kind <= int(kKindNames.size()) ? kKindNames[std::size_t(kind - 1)] : "";
}

int ParseTabStopKind(const std::string& text)
{
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (text == kKindNames[i])
            return int(i) + 1;
    return 0;
}

void MQXMLTabStopsNodeWriter::Write()
{
    for (const MQTabStop& stop : mStops) {
        MQXMLNewNode node(mXML, "Tabstop");
        node.SetAttribute("Position", MQString(FormatXMLLength(stop.GetPosition())));
        node.SetAttribute("Type", MQString(FormatTabStopKind(stop.GetKind())));
    }
}
