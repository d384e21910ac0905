// The recording dialog factory of the core tests.
#include "MQTestDialogFactory.h"

#include "Common/Framework/MQAskBeforeAutosaveDlgImp.h"
#include "Common/Framework/MQDialogType.h"

// The entry shows when the owner let go of the dialog. The factory's list of dialogs still holds
// its pointer after that, so a test must not follow it once "deleted" is logged.
MQTestProgressDialog::~MQTestProgressDialog() { Log("deleted"); }

void MQTestProgressDialog::SetRange(const MQProgressRange& r)
{
    range = r;
    value = r.minimum;
    Log("range " + std::to_string(r.minimum) + ".." + std::to_string(r.maximum));
}

void MQTestProgressDialog::Increment(std::int32_t steps)
{
    value += steps;
    Log("increment " + std::to_string(steps));
}

// Multiplying before dividing keeps the integer result close: 50 percent of a maximum of 3 is 150
// / 100 = 1, where dividing first would give 0.
void MQTestProgressDialog::SetPercent(std::int32_t percent)
{
    value = percent * range.maximum / 100;
    Log("percent " + std::to_string(percent));
}

void MQTestProgressDialog::ShowMessage(const MQString& text)
{
    caption = text.str();
    Log("message " + caption);
}

// Takes a count and not an end: minimum 5 and count 10 give the range 5 to 15. Unlike SetRange it
// leaves value where it was.
void MQTestProgressDialog::SetMinAndCount(std::int32_t minimum, std::int32_t count)
{
    range = {minimum, minimum + count};
    Log("min and count " + std::to_string(minimum) + " " + std::to_string(count));
}

// The reference is taken before the pointer is moved away. The move changes only the owner, not
// the object's address, so the result stays valid until the global instance is replaced or
// deleted.
MQTestDialogFactory& MQTestDialogFactory::Install()
{
    auto factory = std::make_unique<MQTestDialogFactory>();
    MQTestDialogFactory& result = *factory;
    MQDialogFactory::SetInstance(std::move(factory));
    return result;
}

namespace {

class TestAskDialog : public MQAskBeforeAutosaveDlgImp {
public:
    TestAskDialog(const MQString& message, const MQString& title, const MQString& saveTitle,
                  std::vector<std::string>& log)
        : MQAskBeforeAutosaveDlgImp(message, title, saveTitle), mLog(log)
    {
        // Called here because virtual calls made from this constructor's body reach the overrides
        // below, which they would not from the base constructor. By now mLog is bound too, so the
        // overrides can write to it.
        SetUp();
    }
    // Answers at once as if the user had chosen to save, so no test waits for input.
    int Run() override { return kSave; }
    void SetWindowTitle(const MQString& title) override { mLog.push_back("title " + title.str()); }
    void SetMessage(const MQString& message) override { mLog.push_back("message " + message.str()); }
    void SetSaveButtonTitle(const MQString& title) override { mLog.push_back("save " + title.str()); }

private:
    std::vector<std::string>& mLog;
};

} // namespace

std::unique_ptr<MQAskBeforeAutosaveDlgImp> MQTestDialogFactory::NewAskBeforeAutosaveDialog(const MQString& message,
                                                                                           const MQString& title,
                                                                                           const MQString& saveTitle)
{
    return std::make_unique<TestAskDialog>(message, title, saveTitle, log);
}

// Dialogs are numbered by how many were made before, so the first logs as dialog0 and the next as
// dialog1. The caller owns the dialog; the list keeps only a plain pointer for the test to look
// at.
std::unique_ptr<MQProgressDialog> MQTestDialogFactory::NewProgressDialog(const MQString&, bool, bool)
{
    auto dialog = std::make_unique<MQTestProgressDialog>(log, "dialog" + std::to_string(dialogs.size()));
    dialogs.push_back(dialog.get());
    return dialog;
}

std::unique_ptr<MQProgressUpdaterImp> MQTestDialogFactory::NewProgressUpdater()
{
    // The updater shares the log with the dialogs, so a test can check the order of entries across
    // both.
    return std::make_unique<MQTestProgressUpdaterImp>(log);
}

std::unique_ptr<MQProgressDialog> MQTestDialogFactory::NewProgressDialogWithMessage(const MQString& message, bool,
                                                                                    std::function<void()>)
{
    // Goes through NewProgressDialog so that this dialog is numbered and listed like the others.
    // It is started with the range 0 to 0, and the callback is dropped, so it is never called.
    auto dialog = NewProgressDialog(message, false, false);
    dialog->StartProgress(message, {0, 0});
    return dialog;
}

MQInputResult MQTestDialogFactory::RunInputDialog(const MQString& prompt, const MQString&, const MQString& value,
                                                  const MQString&, Filter& filter)
{
    inputPrompts.push_back(prompt.str());
    inputValues.push_back(value.str());
    MQString text = value;
    // Each queued entry stands for one attempt by the user, and a rejected one is used up. With
    // "a" and "b" queued and only "b" accepted, the result is confirmed with "b". When the queue
    // runs out, the result is cancelled and carries the last attempt, or the initial value if
    // there was none.
    while (!entries.empty()) {
        text = MQString(entries.front());
        entries.pop_front();
        if (filter.Validate(MQString(), {0, 0}, text, true))
            return MQInputResult(MQInputResult::kConfirmed, text);
    }
    return MQInputResult(MQInputResult::kCancelled, text);
}

int MQTestDialogFactory::RunAlert(const MQString& message, const MQString& informative, int buttonSet,
                                  const MQDialogType& type, void* owner, const MQString& firstTitle,
                                  const MQString& secondTitle)
{
    // The alert is recorded before the answer is looked up, so it is on record even when no answer
    // was queued. An empty queue gives kMQAnswerNone instead of waiting.
    alerts.push_back({message.str(), informative.str(), buttonSet, type.GetAlertStyle(), owner, firstTitle.str(),
                      secondTitle.str()});
    if (answers.empty())
        return kMQAnswerNone;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void MQTestDialogFactory::RunUnicodeAlert(const std::string& message, const std::string& informative)
{
    alerts.push_back({message, informative, kMQButtonsOK, MQDialogType::GetConstant(0).GetAlertStyle(), nullptr, {}, {}});
    // This alert returns nothing but still uses up an answer, so a test that queues several must
    // count one for it to keep the later ones in step.
    if (!answers.empty())
        answers.pop_front();
}

int MQTestDialogFactory::RunCustomAlert(const MQString&, const MQString& message, const MQString& informative,
                                        const MQString& first, const MQString& second, const MQString&)
{
    // The caller passes neither a button set nor a style, so -1 and 0 are recorded in their place.
    // With no answer queued the result is 0, not kMQAnswerNone as in RunAlert.
    alerts.push_back({message.str(), informative.str(), -1, 0, nullptr, first.str(), second.str()});
    if (answers.empty())
        return 0;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}
