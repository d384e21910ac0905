// The "HeaderAndFooter" section: whether header and footer show (and on
// the first page), the first page's number, and both texts with their
// header fields.
#pragma once

class MQHeaderMgr;
class MQXML;

class MQXMLHeaderAndFooterNode {
public:
    MQXMLHeaderAndFooterNode(MQHeaderMgr& headers, MQXML& xml) : mHeaders(headers), mXML(xml) {}

    // Both start and end with the cursor on the root element.
    void Write();
    // Header and footer are emptied first, so a document without the
    // section opens with neither; flags that are not "Yes" or "No" stay.
    void Read();

private:
    MQHeaderMgr& mHeaders;
    MQXML& mXML;
};
