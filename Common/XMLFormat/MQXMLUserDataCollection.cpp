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

void MQXMLUserDataCollection::Install()
{
    InstallMaker([]() -> std::shared_ptr<MQAbstractUserDataCollection> {
        return std::make_shared<MQXMLUserDataCollection>();
    });
}

MQXMLUserDataCollection& MQXMLUserDataCollection::Of(MQDocument& document)
{
    if (!document.GetUserData())
        document.SetUserData(std::make_shared<MQXMLUserDataCollection>());
    return *document.GetUserData();
}

MQXMLUserDataCollection::Item MQXMLUserDataCollection::FromBytes(const std::string& bytes)
{
    Item item = MQXMLFactory::Get().NewXML();
    MQMemObject block(0, 256);
    block.Write(bytes.data(), int32_t(bytes.size()));
    block.SetPosition(0);
    item->Parse(block);
    return item;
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

void MQXMLUserDataCollection::Read(MQIStream& stream)
{
    int count = 0;
    stream >> count;
    if (count < 0)
        MQIStream::ThrowCorruptedFile();
    std::vector<Item> items;
    std::vector<std::optional<std::string>> stored;
    if (count > 0) {
        // Every fragment takes at least its 4-byte length.
        stream.CheckCount(count, 4);
        for (int i = 0; i < count; ++i) {
            std::string bytes;
            stream.ReadString(bytes);
            items.push_back(FromBytes(bytes));
            stored.emplace_back(std::move(bytes));
        }
    }
    mItems = std::move(items);
    mStored = std::move(stored);
}

void MQXMLUserDataCollection::Write(MQOStream& stream) const
{
    const std::vector<std::string> fragments = GetFragments();
    stream << int(fragments.size());
    for (const std::string& fragment : fragments)
        stream.WriteString(fragment);
}

void MQXMLUserDataCollection::Append(std::string fragment)
{
    mItems.push_back(FromBytes(fragment));
    mStored.emplace_back(std::move(fragment));
}

void MQXMLUserDataCollection::Append(Item item)
{
    mItems.push_back(std::move(item));
    mStored.emplace_back();
}

std::vector<std::string> MQXMLUserDataCollection::GetFragments() const
{
    std::vector<std::string> fragments;
    fragments.reserve(mItems.size());
    for (std::size_t i = 0; i < mItems.size(); ++i)
        fragments.push_back(mStored[i] ? *mStored[i] : ToBytes(mItems[i]));
    return fragments;
}

void MQXMLUserDataCollection::AdjustOffsets(int delta, int position, int limit)
{
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (!mItems[i] || !mItems[i]->GetRootNode())
            continue;
        mItems[i]->SetCurrentNode(mItems[i]->GetRootNode());
        if (AdjustOffsets(*mItems[i], delta, position, limit))
            mStored[i].reset();
    }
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

bool AdjustOne(MQXML& node, int delta, int position, int limit)
{
    if (!node.HasAttribute("Offset") || node.GetAttribute("Offset").str().empty())
        return false;
    int offset = StringToInt(node.GetAttribute("Offset").str());
    if (delta < 0 && position <= offset && offset <= position - delta) {
        node.RemoveAttribute("Offset");
        return true;
    }
    bool changed = false;
    if (offset > position) {
        offset = std::max(offset + delta, position);
        node.SetIntAttribute("Offset", offset);
        changed = delta != 0;
    }
    if (offset > limit) {
        node.RemoveAttribute("Offset");
        changed = true;
    }
    return changed;
}

} // namespace

bool MQXMLUserDataCollection::AdjustOffsets(MQXML& item, int delta, int position, int limit)
{
    const MQXMLNodeHandle start = item.GetCurrentNode();
    if (!start)
        return false;
    // The walk climbs one level per step; a full pre-order walk is used so
    // that no nested offset is missed.
    bool changed = AdjustOne(item, delta, position, limit);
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
        changed = AdjustOne(item, delta, position, limit) || changed;
    }
    item.SetCurrentNode(start);
    return changed;
}
