// Script compare from the front script: the other script is chosen in an
// open panel and read into a document of its own, a new untitled script
// receives the comparison, and it is shown when the comparison finishes or
// closed when it does not.
#pragma once

#include "Common/Framework/MQCommandID.h"

#include <QString>

#include <functional>

class MCNSDocument;

class MCScriptCompareController {
public:
    // Tools > Compare Scripts.
    static constexpr MQCommandID kCommand = 1452;

    explicit MCScriptCompareController(MCNSDocument& front);

    // Sends "ScriptCompare", runs the open panel (a modal loop), then
    // compares with the chosen file; Cancel does nothing.
    void Run();
    // The result document, shown; null when the file is no script (after an
    // alert) or the comparison was cancelled (the result is closed unseen).
    MCNSDocument* CompareWithFile(const QString& path);

    // What the open panel answers, for tests: the chosen file's path, empty
    // for Cancel. Null restores the panel.
    using Chooser = std::function<QString(const QString& message, const QString& title, const QString& prompt)>;
    static void SetChooser(Chooser chooser);

    // The result's title: the front title before its last period (all of it
    // without one), then " Changes".
    static QString ResultTitle(const QString& frontTitle);

private:
    MCNSDocument& mFront;
};
