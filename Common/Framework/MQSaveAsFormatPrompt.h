// The note shown once per format before a document is exported in it; the
// base prompt shows nothing.
#pragma once

class MQSaveAsFormatPrompt {
public:
    MQSaveAsFormatPrompt() = default;
    MQSaveAsFormatPrompt(const MQSaveAsFormatPrompt&) = delete;
    MQSaveAsFormatPrompt& operator=(const MQSaveAsFormatPrompt&) = delete;
    virtual ~MQSaveAsFormatPrompt();

    // Runs a modal loop in a prompt that shows something.
    virtual void Run() {}
    // Whether the user asked not to be shown it again.
    // Whether the user asked not to be shown it again; the do-nothing
    // prompt counts as shown once.
    virtual bool GetDontShowAgain() const { return true; }
};
