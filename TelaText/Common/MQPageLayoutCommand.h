// The document commands of page layout and the watermark: on for a document
// that is not secure. The page layout sheet is the platform's, reached
// through its factory.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Framework/MQCommandImp.h"

#include <cstdint>

class MQTelaDocument;

// The File menu's Page Layout item.
inline constexpr std::int32_t kMQPageLayoutCommand = 1205;

class MQDocumentCommand : public MQCommandImp {
public:
    // Not owned; may be null.
    explicit MQDocumentCommand(MQTelaDocument* document) : mDocument(document) {}
    ~MQDocumentCommand() override;

    // Enabled for a document that is not secure; always handled.
    bool Update(const MQCommandUIObject& item) override;

    MQTelaDocument* GetDocument() const { return mDocument; }

protected:
    virtual bool IsAvailable() const;

private:
    MQTelaDocument* mDocument;
};

class MQPageLayoutCommand : public MQDocumentCommand {
public:
    using MQDocumentCommand::MQDocumentCommand;
    ~MQPageLayoutCommand() override;

    // Sends its usage event and opens the factory's sheet; true.
    bool Execute() override;
};

// A script's: off too while a collaboration session shares the script.
class MQScriptPageLayoutCommand : public MQPageLayoutCommand {
public:
    using MQPageLayoutCommand::MQPageLayoutCommand;
    ~MQScriptPageLayoutCommand() override;

protected:
    bool IsAvailable() const override;
};

// A document dialog the platform shows for the command: header and footer,
// and a script's elements and revisions.
class MQDocumentDialogCommand : public MQDocumentCommand {
public:
    MQDocumentDialogCommand(std::int32_t id, MQTelaDocument* document) : MQDocumentCommand(document), mID(id) {}
    ~MQDocumentDialogCommand() override;

    // Opens the factory's dialog; true.
    bool Execute() override;

private:
    std::int32_t mID;
};

class MQMultiPageText;

class MQDocumentDialogFactory : public MQAbstractSingleton<MQDocumentDialogFactory> {
public:
    ~MQDocumentDialogFactory() override;
    virtual void RunDocumentDialog(std::int32_t id, MQTelaDocument& document) = 0;
    // The header and footer of one of the document's texts; titlePage
    // offers the title page's fields only.
    virtual void RunHeaderDialog(MQTelaDocument& document, MQMultiPageText& text, bool titlePage) = 0;
};

// Shows the page layout sheet of a document; the platform installs it.
class MQPageLayoutDialogFactory : public MQAbstractSingleton<MQPageLayoutDialogFactory> {
public:
    ~MQPageLayoutDialogFactory() override;
    virtual void RunPageLayoutSheet(MQTelaDocument& document) = 0;
};
