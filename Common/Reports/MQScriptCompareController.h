// Script compare around the comparison: the other script read from the
// chosen file through the program's own readers, a new untitled script for
// the result, shown when the comparison finishes and closed unseen when it
// does not. No failure leaves here: each ends in one alert.
#pragma once

#include <memory>
#include <string>

class MQFile;
class MQSPDocument;

class MQScriptCompareController {
public:
    explicit MQScriptCompareController(MQSPDocument* front);
    MQScriptCompareController(const MQScriptCompareController&) = delete;
    MQScriptCompareController& operator=(const MQScriptCompareController&) = delete;
    virtual ~MQScriptCompareController();

    // A new script document of the platform, for the file that is read.
    virtual std::unique_ptr<MQSPDocument> MakeDocument() = 0;
    // Asks for the other file, then compares with it.
    virtual void Run() = 0;

    // The script in the file, whole, or null: an mqr stream of a script
    // this version reads, or an mqx file whose root is a script. A damaged
    // or truncated file gives null, never part of a document.
    std::unique_ptr<MQSPDocument> ReadScript(const MQFile& file);
    // Either missing: the "no script" alert. Otherwise the result document;
    // answers whether it was shown.
    bool CompareDocuments(MQSPDocument* front, MQSPDocument* other);
    // ReadScript, then CompareDocuments; what fails is told in one alert and
    // the result, if made, is closed.
    bool CompareWithFile(const MQFile& file);

    // The front title before its last period (all of it without one), then
    // " Changes".
    static std::string ResultTitle(const std::string& frontTitle);

    MQSPDocument* GetFront() const { return mFront; }

protected:
    // The front document's title as its window shows it.
    virtual std::string GetFrontTitle() const;
    // A new untitled script, not shown, titled and placed where the front
    // window is; null when none can be made.
    virtual MQSPDocument* MakeResultDocument(const std::string& title) = 0;
    virtual void ShowResultDocument(MQSPDocument& result) = 0;
    // Closes it unseen.
    virtual void CloseResultDocument(MQSPDocument& result) = 0;

private:
    MQSPDocument* mFront;
};

