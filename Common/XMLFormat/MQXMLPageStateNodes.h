// The production state of a script's pages: MORE/CONT'D settings, locked
// pages, revision sets and where text was deleted in revision mode.
#pragma once

#include <cstdint>

class MQDeletionMgr;
class MQLockedPageMgr;
class MQMoreContinued;
class MQRevisionMgr;
class MQXML;

class MQXMLMoresAndContinuedsNode {
public:
    MQXMLMoresAndContinuedsNode(MQXML& xml, MQMoreContinued& settings) : mXML(xml), mSettings(settings) {}

    void Write();
    // A missing section, and every value the section lacks, take the
    // reader's defaults.
    void Read();

private:
    MQXML& mXML;
    MQMoreContinued& mSettings;
};

class MQXMLLockedPagesNode {
public:
    MQXMLLockedPagesNode(MQXML& xml, MQLockedPageMgr& pages) : mXML(xml), mPages(pages) {}

    void Write();
    // Runs outside the text's length or with a level below 0 are dropped;
    // the rest are sorted by position, a repeated position kept once, and
    // the first run is of level 0. Without the section nothing changes.
    void Read(std::int32_t textLength);

private:
    MQXML& mXML;
    MQLockedPageMgr& mPages;
};

class MQXMLRevisionsNode {
public:
    MQXMLRevisionsNode(MQXML& xml, MQRevisionMgr& revisions) : mXML(xml), mRevisions(revisions) {}

    void Write();
    void Read();

private:
    MQXML& mXML;
    MQRevisionMgr& mRevisions;
};

class MQXMLDeletedTextNode {
public:
    MQXMLDeletedTextNode(MQXML& xml, MQDeletionMgr& deletions) : mXML(xml), mDeletions(deletions) {}

    // Nothing when there are no deletion runs.
    void Write();
    // Offsets are kept within the text.
    void Read(std::int32_t textLength);

private:
    MQXML& mXML;
    MQDeletionMgr& mDeletions;
};
