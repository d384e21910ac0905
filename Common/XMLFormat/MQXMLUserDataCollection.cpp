#include "Common/XMLFormat/MQXMLUserDataCollection.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQDocument.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"

#include <algorithm>
#include <string>

MQXMLUserDataCollection& MQXMLUserDataCollection::Of(MQDocument& document)
{
    if (!document.GetUserData())
        document.SetUserData(std::make_shared<MQXMLUserDataCollection>());
    return *document.GetUserData();
}

void MQXMLUserDataCollection::Read(MQIStream& stream)
{
    int count = 0;
    stream >> count;
    if (count < 0)
        throw MQException("Corrupted file");
    mItems.clear();
    for (int i = 0; i < count; ++i) {
        std::string bytes;
        stream.ReadString(bytes);
        mItems.push_back(FromBytes(bytes));
    }
}

void MQXMLUserDataCollection::Write(MQOStream& stream) const
{
    stream << int(mItems.size());
    for (const Item& item : mItems)
        stream.WriteString(ToBytes(item));
}

std::string MQXMLUserDataCollection::ToBytes(const Item& item)
{
    MQMemObject block(0, 256);
    if (item && item->GetRootNode()) {
        MQOStream out(block);
        item->AppendToStream(out);
    }
    return std::string(block.GetDataConst() ? block.GetDataConst() : "", std::size_t(block.GetLength()));
}

MQXMLUserDataCollection::Item MQXMLUserDataCollection::FromBytes(const std::string& bytes)
{
    MQMemObject block(0, 256);
    block.Write(bytes.data(), int32_t(bytes.size()));
    block.SetPosition(0);
    Item item = MQXMLFactory::Get().NewXML();
    item->Parse(block);
    return item;
}

MQXMLUserDataCollection::Item MQXMLUserDataCollection::KeepCurrentNode(const MQXML& source)
{
    return Item(source.Clone());
}

void MQXMLUserDataCollection::WriteInto(MQXML& item, MQXML& target)
{
    const MQXMLNodeHandle root = item.GetRootNode();
    if (!root)
        return;
    item.SetCurrentNode(root);
    if (item.GoToFirstChild()) {
        do {
            target.ImportNode(item);
        } while (item.GoToNextSibling());
    }
    item.SetCurrentNode(root);
}

namespace {

void AdjustOne(MQXML& node, int delta, int position, int limit)
{
    if (!node.HasAttribute("Offset") || node.GetAttribute("Offset").str().empty())
        return;
    int offset = StringToInt(node.GetAttribute("Offset").str());
    if (delta < 0 && position <= offset && offset <= position - delta) {
        node.RemoveAttribute("Offset");
        return;
    }
    if (offset > position) {
        offset = std::max(offset + delta, position);
        node.SetIntAttribute("Offset", offset);
    }
    if (offset > limit)
        node.RemoveAttribute("Offset");
}

} // namespace

void MQXMLUserDataCollection::AdjustOffsets(MQXML& item, int delta, int position, int limit)
{
    const MQXMLNodeHandle start = item.GetCurrentNode();
    if (!start)
        return;
    // The walk climbs one level per step; a full pre-order walk is used so
    // that no nested offset is missed.
    AdjustOne(item, delta, position, limit);
    int depth = 0;
    while (true) {
        if (item.GoToFirstChild()) {
            ++depth;
        } else {
            while (depth > 0 && !item.GoToNextSibling()) {
                item.GoToParent();
                --depth;
            }
            if (depth == 0)
                break;
        }
        AdjustOne(item, delta, position, limit);
    }
    item.SetCurrentNode(start);
}
