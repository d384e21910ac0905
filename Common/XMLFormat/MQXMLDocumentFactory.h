// Makes the native document object for a document being saved, and for the
// bytes of a file or a text being opened, after checking its root.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>
#include <string>

class MQDocument;
class MQFileSpec;
class MQXML;
class MQXMLDocument;

class MQXMLDocumentFactory : public MQAbstractSingleton<MQXMLDocumentFactory> {
public:
    ~MQXMLDocumentFactory() override;

    // The installed factory; this one is installed on first use.
    static MQXMLDocumentFactory& Get();

    // The writer of a text document; null for any other document.
    virtual std::unique_ptr<MQXMLDocument> CreateForDocument(MQDocument& document);
    // Null when the file cannot be read or is no native document.
    virtual std::unique_ptr<MQXMLDocument> OpenFile(const MQFileSpec& file);
    // By the root's DocumentType ("Script", "Text"); null for any other.
    virtual std::unique_ptr<MQXMLDocument> CreateFromXML(std::shared_ptr<MQXML> xml);
    // Null for an empty text and for a text that is no native document.
    virtual std::unique_ptr<MQXMLDocument> OpenString(const std::string& text);

    bool CanOpen(const MQFileSpec& file);
    bool IsTemplateFile(const MQFileSpec& file);
    bool IsScriptFile(const MQFileSpec& file);
    bool IsScriptData(const std::string& text);
    bool IsTextFile(const MQFileSpec& file);
    bool IsTextData(const std::string& text);

    // Why bytes are no native document, as a writer is told it.
    enum class Refusal {
        kNone,
        kNotNative,
        kDamaged,
        kTooLarge,
    };

    // Parses the bytes and checks the root: named "Marrowquill", of type
    // "Script" or "Text", of a Version above 0. Null otherwise, with the
    // reason in why when given.
    static std::shared_ptr<MQXML> LoadAndCheck(const char* bytes, std::size_t length, Refusal* why = nullptr);
    // kNone for the bytes of a native document.
    static Refusal WhyRefused(const std::string& text);
};
