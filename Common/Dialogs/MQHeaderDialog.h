// The header and footer dialog's logic: private copies of a document's
// header and footer texts with an undo history of their own, the field
// insertion, and the working values of the options, all written into the
// document on OK.
#pragma once

#include "TelaText/Common/MQTextListener.h"

#include "Common/Framework/MQUndoCmdHandler.h"
#include "Common/Framework/MQUndoMgr.h"

#include <cstdint>
#include <memory>
#include <string>

class MQDocument;
class MQMultiPageText;
class MQTelaText;

class MQHeaderDialog : public MQUndoMgr, public MQUndoCmdHandler, public MQTextListener {
public:
    // The options tab's values; firstPage is the number shown, one more
    // than the stored offset.
    struct Options {
        bool showHeader = true;
        bool headerOnFirstPage = false;
        bool showFooter = false;
        bool footerOnFirstPage = true;
        std::int32_t firstPage = 1;
    };

    // The text and the document are not owned; the document may be null
    // (nothing is shown then).
    MQHeaderDialog(MQMultiPageText& text, MQDocument* document, bool titlePage);
    ~MQHeaderDialog() override;

    // Copies of the stored header and footer, laid out on the text's page,
    // with this dialog as their undo manager.
    void CreateTexts();
    const std::shared_ptr<MQTelaText>& GetHeaderText() const { return mHeader; }
    const std::shared_ptr<MQTelaText>& GetFooterText() const { return mFooter; }

    // The text of the tab in front; none for the options.
    virtual std::shared_ptr<MQTelaText> GetCurrentText() = 0;
    virtual void OnTextChanged() {}
    void HandleTextEvent(const MQTextEvent& event) override;

    // The field of the kind (page 1 to file name 7) at the current text's
    // selection, as one undo step; false when the kind is unknown or no
    // text tab is in front. The title page offers only page, date and file
    // name.
    bool InsertField(std::int32_t kind);
    static const char* FieldLabel(std::int32_t kind);
    bool IsFieldOffered(std::int32_t kind) const;

    Options LoadOptions() const;
    // OK: both texts (white, no invisibles, caret at the start) replace the
    // stored ones, the options are stored, the document's pages are laid
    // out again and the document is marked modified.
    void ApplyTexts(const Options& options);

    MQTextInterface* GetTextInterface() override;
    std::shared_ptr<MQTextInterface> GetTextInterfacePtr() override;
    MQUndoMgr* GetUndoMgr() override { return this; }

    bool IsTitlePage() const { return mTitlePage; }
    MQMultiPageText& GetDocumentText() const { return mText; }
    MQDocument* GetDocument() const { return mDocument; }

private:
    MQMultiPageText& mText;
    MQDocument* mDocument;
    bool mTitlePage;
    std::shared_ptr<MQTelaText> mHeader;
    std::shared_ptr<MQTelaText> mFooter;
};
