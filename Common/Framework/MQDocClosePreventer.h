// Keeps a document open while background work needs it: a close request
// for a held document is refused without a prompt.
#pragma once

class MQDocument;

class MQDocClosePreventer {
public:
    explicit MQDocClosePreventer(MQDocument* document);
    MQDocClosePreventer(const MQDocClosePreventer&) = delete;
    MQDocClosePreventer& operator=(const MQDocClosePreventer&) = delete;
    virtual ~MQDocClosePreventer();

    // True when no preventer holds the document.
    static bool IsCloseAllowed(const MQDocument* document);

private:
    MQDocument* mDocument;
};
