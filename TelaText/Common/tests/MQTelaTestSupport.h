// A fixture for tests over real text objects: the engine on its null
// platform, manual timers, and a text filled from bytes.
#pragma once

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/tests/MQTestTextInterface.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A text of another kind than the text object.
class MQOtherKindOfText : public MQTestTextInterface {
public:
    bool IsReadOnly() const override { return false; }
    void BeginChanges() override {}
    void EndChanges(int) override {}
};

class MQTelaTextFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    void SetUp() override { text = NewText(); }

    std::unique_ptr<MQTelaText> NewText(MQUndoMgr* undoMgr = nullptr)
    {
        auto made = std::make_unique<MQTelaText>(undoMgr, nullptr);
        made->SetPageRect(MQRect(0, 0, 1000, 300));
        return made;
    }
    // The text becomes the bytes, with the caret at its end.
    static void Fill(MQTelaText& target, const std::string& bytes)
    {
        target.DeleteRanges(MQDocumentRangeSpec());
        target.InsertText(MQString(bytes), MQRangeSpec(0));
        target.SetSelectionRange(MQRangeSpec(target.GetTextLength()), 0);
    }
    void Fill(const std::string& bytes) { Fill(*text, bytes); }
    static std::string Bytes(const MQTelaText& source)
    {
        return source.GetText(MQDocumentRangeSpec(), false, false).str();
    }
    MQRange Selection() const { return text->ResolveRange(MQSelectionRangeSpec()); }

    std::unique_ptr<MQTelaText> text;
};
