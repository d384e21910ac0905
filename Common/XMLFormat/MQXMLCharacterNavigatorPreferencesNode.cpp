/*
 * Saves and restores the column setup of a script's character navigator. Write puts the sort
 * column and direction on the section as attributes and adds a Column child for each column, with
 * the name as its text. Read takes over the sort values it can use, gathers the columns in a local
 * list and hands that to the script in one call at the end.
 */
#include "Common/XMLFormat/MQXMLCharacterNavigatorPreferencesNode.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <algorithm>
#include <vector>

void MQXMLCharacterNavigatorPreferencesNode::Write()
{
    MQXMLNewNode section(mXML, "CharacterNavigatorPreferences");
    section.SetAttribute("SortColumn", MQString(mScript.GetCharacterSortColumn()));
    section.SetAttribute("IsSortAscending", MQString(FormatXMLBool(mScript.IsCharacterSortAscending())));
    for (const MQCharacterColumn& column : mScript.GetCharacterColumns()) {
        MQXMLNewNode node(mXML, "Column");
        node.SetIntAttribute("Width", column.width);
        node.SetText(MQString(column.name));
        if (!column.columnType.empty())
            node.SetAttribute("UserType", MQString(column.columnType));
    }
}

void MQXMLCharacterNavigatorPreferencesNode::Read()
{
    const MQXMLReadNode section(mXML, "CharacterNavigatorPreferences");
    if (!section.Exists())
        return;
    // An attribute that is present but empty still sets the sort column; only a missing one keeps
    // the script's value.
    if (mXML.HasAttribute("SortColumn"))
        mScript.SetCharacterSortColumn(mXML.GetAttribute("SortColumn").str());
    const std::string ascending = mXML.GetAttribute("IsSortAscending").str();
    // Text that is no boolean leaves the direction as it was, so the fallback passed to
    // ParseXMLBool doesn't decide it.
    if (IsXMLBoolText(ascending))
        mScript.SetCharacterSortAscending(ParseXMLBool(ascending, true));
    std::vector<MQCharacterColumn> columns;
    MQXMLCollectionReader::ForEach(mXML, "Column", [&] {
        MQCharacterColumn column{mXML.GetText().str(), mXML.GetIntAttribute("Width"),
                                 mXML.GetAttribute("UserType").str()};
        // The width takes no part in the comparison, so the first of two equal columns wins:
        // widths 120 and then 80 leave 120.
        if (column.name.empty() || std::any_of(columns.begin(), columns.end(), [&](const MQCharacterColumn& c) {
                return c.name == column.name && c.columnType == column.columnType;
            }))
            return;
        columns.push_back(std::move(column));
    });
    mScript.SetCharacterColumns(columns);
}
