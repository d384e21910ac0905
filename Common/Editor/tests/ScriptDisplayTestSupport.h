// A script display without a view for the editor's tests, and a fixture
// that shows a text laid out on pages in one.
#pragma once

#include "Common/Editor/MQScriptDisplay.h"
#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/ScriptDocuments/MQRTText.h"

#include <memory>
#include <string>

using MQTestScriptDisplay = MQScriptDisplayOn<MQTestTextDisplay>;

class PagedDisplayTest : public EditorTest {
public:
    void TearDown() override
    {
        pane.reset();
        paged.reset();
        EditorTest::TearDown();
    }
    // A new paged text holding the content, shown in a new pane.
    void ShowPaged(const std::string& content)
    {
        pane.reset();
        paged = std::make_unique<MQRTText>(nullptr, nullptr);
        paged->InsertTextAt(MQString(content), MQRangeSpec(0), false, 0);
        pane = std::make_unique<MQTestScriptDisplay>(paged.get());
        pane->RegisterNotifications();
    }

    std::unique_ptr<MQRTText> paged;
    std::unique_ptr<MQTestScriptDisplay> pane;
};
