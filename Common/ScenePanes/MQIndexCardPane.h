// The scene pane that shows a script as a grid of index cards: headings
// over summaries (view mode 3) or over the scenes' script text (mode 4).
// It adds the summary area, the Tab walk over heading and summary, its
// context menu, Send to Script and the cards-across setting.
#pragma once

#include "Common/ScenePanes/MQScenePane.h"
#include "Common/ScenePanes/MQScenePaneArea.h"

#include "Common/Framework/MQCommandImp.h"

class MQIndexCardPane;

class MQIndexCardPaneCommandFactory : public MQScenePaneCommandFactory {
public:
    explicit MQIndexCardPaneCommandFactory(MQIndexCardPane& pane) : mPane(pane) {}
    MQCommand CreateCommand(std::int32_t id, MQScenePane& pane) override;

private:
    MQIndexCardPane& mPane;
};

// The selected scenes' summary lines become Action paragraphs at the end
// of each scene, in one undo step.
class MQSendSummaryToSceneCommand : public MQCommandImp {
public:
    explicit MQSendSummaryToSceneCommand(MQIndexCardPane& pane) : mPane(pane) {}
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

private:
    void SendSummary(const MQSceneRef& scene);

    MQIndexCardPane& mPane;
};

class MQSummaryEditableArea : public MQScenePaneEditableArea {
public:
    MQSummaryEditableArea(MQIndexCardPane* pane, std::int32_t sceneIndex, const MQPoint& clickPoint);
    ~MQSummaryEditableArea() override;

    MQRect GetAreaRect() override;
    std::string GetStoredText() const override;
    // One undo step (1014), then the scene's properties are reported.
    void StoreText(const std::string& text) override;
    void RevealRect(const MQRect& rect) override;
    // Return goes into the text: a summary has lines.
    std::uint8_t GetEditFlag() const override { return 1; }
    std::int32_t GetFieldKind() const override { return kSummary; }
    void AdjustEditRect(MQRect& rect);

private:
    MQIndexCardPane& mCardPane;
};

class MQIndexCardPane : public MQScenePane {
public:
    static constexpr const char* kNonSpeakingCharacterTitle = "Insert Non-Speaking Character  ";
    static constexpr const char* kSendToScriptTitle = "Send to Script  ";

    explicit MQIndexCardPane(MQScript* script);
    ~MQIndexCardPane() override;

    std::int32_t GetPaneType() const override { return 3; }
    bool GetShowField1() const override { return false; }
    bool GetShowField2() const override { return GetViewMode() == kCardsWithSummaries; }
    bool GetShowField3() const override { return false; }
    MQContextMenuItemList GetContextMenuItems() override;
    std::shared_ptr<MQSceneItemImp> GetItem(std::int32_t index) override;
    std::shared_ptr<MQSceneItemImp> MakeItem(const MQGraphics& graphics, std::int32_t index, const MQDimension& size,
                                             bool flag) override;
    std::shared_ptr<MQScenePaneArea> CreateAreaAt(std::int32_t index, const MQPoint& point) override;
    bool IsAtLastArea() const override;
    void TabForward(std::int32_t areaKind, std::int32_t index) override;
    void TabBackward(std::int32_t areaKind, std::int32_t index) override;

    virtual MQDimension GetCardSize() const = 0;
    virtual void SetCardsAcrossInView(std::int32_t count) = 0;
    virtual std::int32_t GetCardsAcross() const = 0;
    virtual void SummaryAreaHook(const MQRect& /*rect*/) {}
    virtual void BeginSummaryEdit(std::int32_t index, const MQPoint& point);
    virtual void AdjustSummaryRect(MQRect& /*rect*/) {}

    // Kept in the script's index card settings; the document is modified.
    void SetCardsAcross(std::int32_t count);
    std::int32_t GetHeadingWidth(std::int32_t index);
    std::int32_t GetPageTextWidth(std::int32_t index);
    std::string GetSummary(std::int32_t index) const;
    // ... then "Script Changed".
    void SetSummary(std::int32_t index, const std::string& text);
    MQRange GetSceneRange(std::int32_t index) const;
    // The menu title of an application string (539, 541, 542).
    static std::string GetAppString(std::int32_t index);
};
