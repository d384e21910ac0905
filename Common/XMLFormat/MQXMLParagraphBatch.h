// Plain paragraphs of a script body handed to the text in one append.
// Reading paragraph by paragraph inserts a break, applies an element and
// sets the runs' fonts for each, every step a pass over the text's runs. A
// paragraph of only "Text" children that the read has met before, in the
// same formats at the end of the text, takes the formats its first reading
// gave it instead: its bytes, style runs and paragraph format are collected
// and appended with many others in one batch. Any other paragraph, and any
// other element, is read by its own reader after what was collected is in
// the text.
#pragma once

#include "Common/XMLFormat/MQXMLSPParagraphNodeReader.h"

#include "Common/ScriptDocuments/MQParagraphAppendBatch.h"
#include "Common/XMLFormat/MQXML.h"

#include <cstdint>
#include <string>
#include <vector>

class MQXMLParagraphBatch;

// The reader of a script body's "Paragraph", collecting it when it can.
class MQXMLBatchedParagraphReader : public MQXMLSPParagraphNodeReader {
public:
    MQXMLBatchedParagraphReader(MQXMLReaderFactory& factory, MQXML& xml, MQSPText& text, AppliedFormats& applied,
                                const MQElement*& current, MQXMLParagraphBatch& batch)
        : MQXMLSPParagraphNodeReader(factory, xml, text, applied, current), mBatch(batch)
    {
    }

    void Read() override;
    // The paragraph read on its own, editing the text.
    void ReadAlone() { MQXMLSPParagraphNodeReader::Read(); }

private:
    MQXMLParagraphBatch& mBatch;
};

class MQXMLParagraphBatch {
public:
    // The factory makes the readers of what paragraphs hold besides text.
    MQXMLParagraphBatch(MQXMLReaderFactory& factory, MQXML& xml, MQSPText& text,
                        MQXMLSPParagraphNodeReader::AppliedFormats& applied);
    MQXMLParagraphBatch(const MQXMLParagraphBatch&) = delete;
    MQXMLParagraphBatch& operator=(const MQXMLParagraphBatch&) = delete;
    ~MQXMLParagraphBatch();

    // The paragraph the reader's cursor is on.
    void Read(MQXML& xml, MQXMLBatchedParagraphReader& reader);
    // Appends what was collected; the text then holds every paragraph read.
    void Flush();
    // The same, before another reader changes the text: what the end of the
    // text holds is looked at again for the next paragraph.
    void Interrupt();

    // Off, every paragraph is read alone: the reference the tests compare
    // collected reading with. On by default.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Paragraphs collected by every batch of the process, never reset.
    static long GetCollectedTotal();

private:
    // What goes into a collected paragraph's run once it is in the text.
    struct ParagraphData {
        std::int32_t start; // from the batch's start
        std::string number;
        std::string bookmark;
        std::string label;
        std::vector<MQXMLNodeHandle> sceneProperties;
    };
    struct Scan;

    // The paragraph's attributes and pieces; false when it holds anything
    // but "Text" elements of text alone.
    static bool ScanParagraph(MQXML& xml, Scan& scan);
    bool Usable() const;
    void ReadAlone(MQXMLBatchedParagraphReader& reader);
    void Collect(const MQParagraphAppendBatch::Outcome& outcome, Scan& scan);
    void Learn(std::string key, const Scan& scan, std::int32_t before,
               const MQXMLSPParagraphNodeReader::AppliedFormats& appliedBefore);

    MQXMLReaderFactory& mFactory;
    MQXML& mXML;
    MQSPText& mText;
    MQXMLSPParagraphNodeReader::AppliedFormats& mApplied;
    MQParagraphAppendBatch mAppend;
    std::uint32_t mGeneration = 0; // counts changes of the applied formats
    std::vector<ParagraphData> mData;
    int mAloneDepth = 0;
};
