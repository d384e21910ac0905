// The scene properties pane on the desktop: the heading (read only), the
// title field, the colour pop-up and the summary editor under the scene
// list. A title edit, a chosen colour and the summary's end of editing
// commit at once.
#pragma once

#include "Desktop/Navigator/MCNavPanelController.h"

#include "Common/Navigator/MQNavScenePropertiesController.h"

#include <memory>

class MCNavigatorTextField;
class MCNavigatorTextView;
class QComboBox;
class QLineEdit;
class QWidget;

class MCNavScenePropertiesController : public MCNavPanelController, public MQNavScenePropertiesController {
public:
    MCNavScenePropertiesController();
    ~MCNavScenePropertiesController() override;

    QWidget* GetView() override;
    void MakeFirstResponderIn(QWidget* window) override;

    std::string GetTitleText() const override;
    void SetTitleText(const std::string& text) override;
    std::int32_t GetColorIndex() const override;
    void SetColorIndex(std::int32_t index) override;
    std::string GetSummaryText() const override;
    void SetSummaryText(const std::string& text) override;
    MQRange GetSummarySelection() const override;
    void SetSummarySelection(const MQRange& range) override;
    void EnableTitle(bool on) override;
    void EnableHeading(bool on) override;
    void EnableSummary(bool on) override;
    void EnableColor(bool on) override;
    std::string GetHeadingText() const override;
    void SetHeadingText(const std::string& text) override;

    // The controls, for tests.
    QLineEdit* GetTitleField() const;
    QLineEdit* GetHeadingField() const { return mHeading; }
    QComboBox* GetColorPopup() const { return mColor; }
    MCNavigatorTextView* GetSummaryView() const { return mSummary; }

protected:
    void FocusPane(MQDisplayPane* pane) override;

private:
    std::unique_ptr<QWidget> mView;
    QLineEdit* mHeading = nullptr;
    MCNavigatorTextField* mTitle = nullptr;
    QComboBox* mColor = nullptr;
    MCNavigatorTextView* mSummary = nullptr;
};

// The colour pop-up of the navigator's panes: item 0 no colour, items 1 to
// 7 the swatches of the seven colours.
void MCFillColorPopup(QComboBox& popup);
