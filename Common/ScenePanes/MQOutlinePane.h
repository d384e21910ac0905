// The scene pane that shows a script as an outline: one row per scene with
// the heading and, each hideable, the title, the summary and the action.
#pragma once

#include "Common/ScenePanes/MQScenePane.h"

class MQOutlinePane;

class MQOutlinePaneCommandFactory : public MQScenePaneCommandFactory {
public:
    explicit MQOutlinePaneCommandFactory(MQOutlinePane& pane) : mPane(pane) {}
    MQCommand CreateCommand(std::int32_t id, MQScenePane& pane) override;

private:
    MQOutlinePane& mPane;
};

class MQOutlinePane : public MQScenePane {
public:
    static constexpr const char* kInsertNewSceneTitle = "Insert New Scene  ";
    static constexpr const char* kNonSpeakingCharacterTitle = "Insert Non-Speaking Character  ";

    MQOutlinePane(MQScript* script, bool showTitle, bool showSummary, bool showAction);
    ~MQOutlinePane() override;

    std::int32_t GetPaneType() const override { return 5; }
    std::int32_t GetColumnCount() const override { return 1; }
    void RefreshItems() override {}
    bool GetShowField1() const override { return mShowTitle; }
    bool GetShowField2() const override { return mShowSummary; }
    bool GetShowField3() const override { return mShowAction; }
    MQContextMenuItemList GetContextMenuItems() override;
    std::shared_ptr<MQSceneItemImp> GetItem(std::int32_t index) override;
    std::shared_ptr<MQSceneItemImp> MakeItem(const MQGraphics& graphics, std::int32_t index, const MQDimension& size,
                                             bool flag) override;
    std::shared_ptr<MQScenePaneArea> CreateAreaAt(std::int32_t index, const MQPoint& point) override;
    bool IsAtLastArea() const override;
    void TabForward(std::int32_t areaKind, std::int32_t index) override;
    void TabBackward(std::int32_t areaKind, std::int32_t index) override;
    virtual void BeginTitleEdit(std::int32_t index, const MQPoint& point);
    virtual void RelayoutRows() { SetRowHeight(GetRowHeight()); }
    virtual void SetRowHeight(std::int32_t height) = 0;

    void SetShowField1(bool show);
    void SetShowField2(bool show);
    void SetShowField3(bool show);
    // A fresh row's height for the shown fields and the pane font.
    std::int32_t GetRowHeight();
    // Field 1 title, 2 summary, 3 action: the menu title for showing or
    // hiding it (string resources 42840 to 42845); empty for another field.
    std::string GetFieldMenuTitle(std::int32_t field) const;

private:
    bool mShowTitle;
    bool mShowSummary;
    bool mShowAction;
};
