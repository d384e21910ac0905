/*
 * Turns bytes into a document object in two stages: LoadAndCheck parses them and checks the root,
 * then CreateFromXML picks the script or text class by DocumentType. Files and strings share that
 * path and differ in how the bytes are obtained, while saving picks the class from the live
 * document's type. Opening answers a refusal with null; only LoadAndCheck and WhyRefused tell the
 * reasons apart. The yes-or-no questions open the whole document each time, so asking two of them
 * about one file parses it twice.
 */
#include "Common/XMLFormat/MQXMLDocumentFactory.h"

#include "TelaText/Common/MQTelaDocument.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/XMLFormat/MQSPXMLDocument.h"
#include "Common/XMLFormat/MQTextXMLDocument.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLFactory.h"
#include "Common/XMLFormat/MQXercesXML.h"

#include <algorithm>
#include <new>
#include <string_view>

MQXMLDocumentFactory::~MQXMLDocumentFactory() = default;

MQXMLDocumentFactory& MQXMLDocumentFactory::Get()
{
    if (!GetInstance())
        SetInstance(std::make_unique<MQXMLDocumentFactory>());
    return *GetInstance();
}

std::unique_ptr<MQXMLDocument> MQXMLDocumentFactory::CreateForDocument(MQDocument& document)
{
    auto* text = dynamic_cast<MQTelaDocument*>(&document);
    if (!text || !text->GetMultiPageText())
        return nullptr;
    // Scripts are tested first, because the general case below would give a script the plain text
    // writer.
    if (dynamic_cast<MQSPDocument*>(text))
        return std::make_unique<MQSPXMLDocument>(*text);
    return std::make_unique<MQTextXMLDocument>(*text);
}

namespace {

// Bytes that start as one of our files (an XML declaration or our root
// near the top) and still fail were ours once: cut short or changed.
bool LooksLikeOurs(const char* bytes, std::size_t length)
{
    const std::string_view top(bytes, std::min<std::size_t>(length, 1024));
    // The argument is a set of single bytes, so white space and the three bytes of a UTF-8 mark
    // are skipped in any order: EF BB BF followed by "<?xml" gives 3. Empty input gives npos.
    const std::size_t first = top.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first == std::string_view::npos || top[first] != '<')
        return false;
    return top.find("<Marrowquill") != std::string_view::npos;
}

} // namespace

std::shared_ptr<MQXML> MQXMLDocumentFactory::LoadAndCheck(const char* bytes, std::size_t length, Refusal* why)
{
    Refusal refusal = Refusal::kNotNative;
    // Records the reason and yields the null result in one expression, so no exit can refuse
    // without a reason.
    const auto refuse = [&](Refusal reason) {
        refusal = reason;
        return nullptr;
    };
    std::shared_ptr<MQXML> xml = [&]() -> std::shared_ptr<MQXML> {
        try {
            // Checked before the bytes are copied and before the length is narrowed to int32_t.
            if (length > MQXercesXML::kMaxInputBytes)
                return refuse(Refusal::kTooLarge);
            std::shared_ptr<MQXML> parsed = MQXMLFactory::Get().NewXML();
            MQMemObject block(0, 256);
            block.Write(bytes, int32_t(length));
            // A file cut short after "<Marrowquill Version" is reported as damaged; a plain text
            // that does not start with "<" is simply not native.
            if (!parsed->Parse(block))
                return refuse(LooksLikeOurs(bytes, length) ? Refusal::kDamaged : Refusal::kNotNative);
            if (parsed->GetNodeName() != "Marrowquill")
                return refuse(Refusal::kNotNative);
            const std::string type = parsed->GetAttribute("DocumentType").str();
            if (type != "Script" && type != "Text")
                return refuse(Refusal::kNotNative);
            // The name and type already match here, so a Version that is absent (-1) or 0 counts
            // as damage, not as a foreign file. There is no upper bound: with kCurrentVersion at
            // 3, a 4 passes.
            if (parsed->GetIntAttribute("Version") <= 0)
                return refuse(Refusal::kDamaged);
            return parsed;
        } catch (const MQException&) {
            return refuse(Refusal::kDamaged);
        } catch (const std::bad_alloc&) {
            // Running out of memory while parsing is reported as a matter of size, not of damage.
            return refuse(Refusal::kTooLarge);
        }
    }();
    // The parsing lambda brings its exits together here, so why is set on success and on refusal
    // alike.
    if (why != nullptr)
        *why = xml ? Refusal::kNone : refusal;
    return xml;
}

MQXMLDocumentFactory::Refusal MQXMLDocumentFactory::WhyRefused(const std::string& text)
{
    if (text.empty())
        return Refusal::kNotNative;
    Refusal why = Refusal::kNone;
    // The parsed tree is dropped at once; only the reason is kept.
    LoadAndCheck(text.data(), text.size(), &why);
    return why;
}

std::unique_ptr<MQXMLDocument> MQXMLDocumentFactory::OpenFile(const MQFileSpec& file)
{
    std::string bytes;
    try {
        MQFileStream in(file.GetNativePath(), MQFileStream::kRead);
        if (in.GetOpenError() != 0)
            return nullptr;
        const int32_t length = in.GetLength();
        // The sign is tested before the cast, which would turn -1 into a huge size. An oversized
        // file is turned away before memory is set aside for it.
        if (length < 0 || std::size_t(length) > MQXercesXML::kMaxInputBytes)
            return nullptr;
        bytes.resize(std::size_t(length));
        // A short read counts as failure, so a partly read file is never parsed.
        if (length > 0 && in.Read(bytes.data(), length) != length)
            return nullptr;
    } catch (const MQException&) {
        return nullptr;
    }
    std::shared_ptr<MQXML> xml = LoadAndCheck(bytes.data(), bytes.size());
    return xml ? CreateFromXML(std::move(xml)) : nullptr;
}

std::unique_ptr<MQXMLDocument> MQXMLDocumentFactory::CreateFromXML(std::shared_ptr<MQXML> xml)
{
    if (!xml)
        return nullptr;
    // The reading constructors take the Template flag from the node under the cursor, so it has to
    // be the root.
    xml->SetCurrentNode(xml->GetRootNode());
    const std::string type = xml->GetAttribute("DocumentType").str();
    if (type == "Script")
        return std::make_unique<MQSPXMLDocument>(std::move(xml));
    if (type == "Text")
        return std::make_unique<MQTextXMLDocument>(std::move(xml));
    // XML that passed LoadAndCheck does not get here; this answers callers that bring a tree of
    // their own.
    return nullptr;
}

std::unique_ptr<MQXMLDocument> MQXMLDocumentFactory::OpenString(const std::string& text)
{
    if (text.empty())
        return nullptr;
    std::shared_ptr<MQXML> xml = LoadAndCheck(text.data(), text.size());
    return xml ? CreateFromXML(std::move(xml)) : nullptr;
}

bool MQXMLDocumentFactory::CanOpen(const MQFileSpec& file) { return OpenFile(file) != nullptr; }

bool MQXMLDocumentFactory::IsTemplateFile(const MQFileSpec& file)
{
    const std::unique_ptr<MQXMLDocument> document = OpenFile(file);
    return document && document->IsTemplate();
}

namespace {

bool IsOfType(const std::unique_ptr<MQXMLDocument>& document, const char* type)
{
    return document && document->GetDocumentType() == type;
}

} // namespace

bool MQXMLDocumentFactory::IsScriptFile(const MQFileSpec& file) { return IsOfType(OpenFile(file), "Script"); }

bool MQXMLDocumentFactory::IsScriptData(const std::string& text) { return IsOfType(OpenString(text), "Script"); }

bool MQXMLDocumentFactory::IsTextFile(const MQFileSpec& file) { return IsOfType(OpenFile(file), "Text"); }

bool MQXMLDocumentFactory::IsTextData(const std::string& text) { return IsOfType(OpenString(text), "Text"); }
