// The Format Assistant window: a floating tool window with the five rule
// switches, the finding and its correction, and Next, Fix and Ignore. Its
// checker is made again each time it is shown over a text.
#pragma once

#include "Common/WritingTools/MQFormatAssistantFactory.h"

#include <QWidget>

#include <memory>

class MQProofreader;
class QCheckBox;
class QLabel;
class QPushButton;

class MCFormatAssistantWindow : public QWidget {
public:
    // Object names of the rule boxes, in the checker's order.
    static constexpr const char* kRuleNames[] = {"noEmptyElement", "noInitialSpace", "charHaveDlg", "noConsecDlg",
                                                 "charPrecedeDlg"};

    MCFormatAssistantWindow();
    ~MCFormatAssistantWindow() override;

    // The name its frame is kept under.
    static constexpr const char* kFrameName = "Format Assistant";

    // The one window, made on first use.
    static MCFormatAssistantWindow& Instance();

    // Over the text with a fresh checker (all rules as the boxes show,
    // nothing ignored), shown and raised; then the first search.
    void ShowOver(MQTelaText& text);
    void Next();
    void Fix();
    void Ignore();

    // A fresh checker over the active text, nothing shown: what becoming
    // the key window does, except right after ShowOver, which made its own.
    void Reload();

    QString GetViolation() const;
    QString GetCorrection() const;
    bool CanFix() const;
    bool CanNext() const;
    bool HasError() const { return mHasError; }

protected:
    bool event(QEvent* event) override;

private:
    void UpdateRules();
    void Show(const std::string& finding, const std::string& correction);

    std::unique_ptr<MQProofreader> mChecker;
    QCheckBox* mRules[5] = {};
    QLabel* mViolation = nullptr;
    QLabel* mCorrection = nullptr;
    QPushButton* mNext = nullptr;
    QPushButton* mFix = nullptr;
    QPushButton* mIgnore = nullptr;
    QPushButton* mOptions = nullptr;
    bool mHasError = false;
    // ShowOver is activating the window: its checker and search stand.
    bool mShownOver = false;
};

// The options of the Format Assistant: whether scripts are checked before
// printing and whether to ask first. Stored only on OK.
class MCFormatAssistantOptionsDialog {
public:
    // Runs modally; true on OK.
    static bool ShowFormatAssistantOptions();
};

class MCFormatAssistantFactory : public MQFormatAssistantFactory {
public:
    static void Install();
    void ShowFormatAssistant(MQTelaText& text) override;
};
