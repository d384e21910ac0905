// Script compare from the front script: the other script is chosen in an
// open panel and read into a document of its own, a new untitled script
// receives the comparison, and it is shown when the comparison finishes or
// closed when it does not.
#pragma once

#include "Common/Reports/MQScriptCompareController.h"

#include "Common/Framework/MQCommandID.h"

#include <QString>

#include <functional>
#include <memory>

class MCNSDocument;
class MQNullPlatformDocument;
class MQSPDocument;

class MCScriptCompareController : public MQScriptCompareController {
public:
    // Tools > Compare Scripts.
    static constexpr MQCommandID kCommand = 1452;

    explicit MCScriptCompareController(MCNSDocument& front);
    ~MCScriptCompareController() override;

    // The read script's document; it has no window.
    std::unique_ptr<MQSPDocument> MakeDocument() override;
    // Sends "ScriptCompare", runs the open panel (a modal loop), then
    // FinishPanel with the chosen file.
    void Run() override;
    // An empty path is Cancel: nothing happens.
    void FinishPanel(const QString& path);

    // The result document, shown; null when the file is no script (after an
    // alert), something failed (after an alert) or the comparison was
    // cancelled (the result is closed unseen).
    using MQScriptCompareController::CompareWithFile;
    MCNSDocument* CompareWithFile(const QString& path);

    // What the open panel answers, for tests: the chosen file's path, empty
    // for Cancel. Null restores the panel.
    using Chooser = std::function<QString(const QString& message, const QString& title, const QString& prompt)>;
    static void SetChooser(Chooser chooser);

    // The result's title: the front title before its last period (all of it
    // without one), then " Changes".
    static QString ResultTitle(const QString& frontTitle);

protected:
    std::string GetFrontTitle() const override;
    MQSPDocument* MakeResultDocument(const std::string& title) override;
    void ShowResultDocument(MQSPDocument& result) override;
    void CloseResultDocument(MQSPDocument& result) override;

private:
    MCNSDocument& mFront;
    // Hosts the script that is read; it has no window.
    std::unique_ptr<MQNullPlatformDocument> mReadPlatform;
    MCNSDocument* mResult = nullptr;
};
