// A dialog factory for core tests: records what is asked and answers from
// a script; its progress dialogs record what they are told.
#pragma once

#include "Common/Framework/Filter.h"
#include "Common/Framework/MQChooseDirectoryDialogImp.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQInputResult.h"
#include "Common/Framework/MQProgressDialog.h"
#include "Common/Framework/MQProgressUpdaterImp.h"

#include <deque>
#include <string>
#include <vector>

// Every call as one line of text, for comparing as a log.
class MQTestProgressDialog : public MQProgressDialog {
public:
    explicit MQTestProgressDialog(std::vector<std::string>& log, std::string label = "dialog")
        : mLog(log), mLabel(std::move(label))
    {
    }
    ~MQTestProgressDialog() override;

    void SetRange(const MQProgressRange& range) override;
    void Increment(std::int32_t steps) override;
    void SetPercent(std::int32_t percent) override;
    void ShowMessage(const MQString& text) override;
    bool WasCancelled() override { return false; }
    void SetMinAndCount(std::int32_t minimum, std::int32_t count) override;
    void IncrementBy(std::int32_t steps) override { Increment(steps); }
    void Refresh() override {}

    std::int32_t value = 0;
    MQProgressRange range;
    std::string caption;

private:
    void Log(const std::string& line) { mLog.push_back(mLabel + "." + line); }

    std::vector<std::string>& mLog;
    std::string mLabel;
};

class MQTestProgressUpdaterImp : public MQProgressUpdaterImp {
public:
    explicit MQTestProgressUpdaterImp(std::vector<std::string>& log) : mLog(log) {}
    void ShowMessage(const MQString& text) override { mLog.push_back("message " + text.str()); }

protected:
    void Open(const MQString& text, bool, std::int32_t total, bool) override
    {
        mLog.push_back("open " + text.str() + " " + std::to_string(total));
    }
    void Close() override { mLog.push_back("close"); }
    void SetValue(std::int32_t value) override { mLog.push_back("value " + std::to_string(value)); }

private:
    std::vector<std::string>& mLog;
};

class MQTestDialogFactory : public MQDialogFactory {
public:
    struct Alert {
        std::string message;
        std::string informative;
        int buttonSet = 0;
        int alertStyle = 0;
        void* owner = nullptr;
        std::string first;
        std::string second;
    };

    // Installs a new factory as the process factory and returns it.
    static MQTestDialogFactory& Install();

    std::unique_ptr<MQAskBeforeAutosaveDlgImp> NewAskBeforeAutosaveDialog(const MQString& message,
                                                                          const MQString& title,
                                                                          const MQString& saveTitle) override;
    std::unique_ptr<MQProgressDialog> NewProgressDialog(const MQString& title, bool first, bool second) override;
    std::unique_ptr<MQProgressUpdaterImp> NewProgressUpdater() override;
    std::unique_ptr<MQProgressDialog> NewProgressDialogWithMessage(const MQString& message, bool unused,
                                                                   std::function<void()> cancelAction) override;
    // No folder dialog: callers see a cancel.
    std::unique_ptr<MQChooseDirectoryDialogImp> NewChooseFolderDialog(const MQDirectory&, const MQString&) override
    {
        return nullptr;
    }
    // Offers the entries in turn, as a person confirming each; the first one
    // the filter accepts is answered, and the dialog is cancelled with the
    // last entry when none is.
    MQInputResult RunInputDialog(const MQString& prompt, const MQString& title, const MQString& value,
                                 const MQString& defaultButtonTitle, Filter& filter) override;
    int RunAlert(const MQString& message, const MQString& informative, int buttonSet, const MQDialogType& type,
                 void* owner, const MQString& firstTitle, const MQString& secondTitle) override;
    // Recorded as an OK alert, the texts as given.
    void RunUnicodeAlert(const std::string& message, const std::string& informative) override;
    void StopModal() override { ++stops; }
    int RunCustomAlert(const MQString& title, const MQString& message, const MQString& informative,
                       const MQString& first, const MQString& second, const MQString& third) override;

    std::vector<Alert> alerts;
    std::deque<int> answers; // the next answers; kMQAnswerNone when none is left
    std::deque<std::string> entries; // what the input dialog is given
    std::vector<std::string> inputPrompts;
    std::vector<std::string> inputValues; // what each input dialog offered
    int stops = 0;
    std::vector<std::string> log;
    std::vector<MQTestProgressDialog*> dialogs; // made by the factory, not owned
};
