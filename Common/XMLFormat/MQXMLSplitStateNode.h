// The layout of a script window as the document keeps it: split or not,
// the divider, the active pane, and what each pane shows with the card
// settings of the index-card view. The window applies the stored layout
// when it has one; an invalid one makes it fall back to its default.
#pragma once

class MQIndexCardPrefs;
class MQSplitViewState;
class MQXML;

class MQXMLSplitStateNode {
public:
    MQXMLSplitStateNode(MQXML& xml, MQSplitViewState& state, MQIndexCardPrefs& cards)
        : mXML(xml), mState(state), mCards(cards)
    {
    }

    void Write();
    // Without "SplitState": one script pane in page view. The panels are
    // the section's own children, the first two of a known name.
    void Read();

private:
    void WritePanel(unsigned type, int mode);

    MQXML& mXML;
    MQSplitViewState& mState;
    MQIndexCardPrefs& mCards;
};
