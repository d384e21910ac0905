// Writes a document to a PDF file by printing into a PDF context: the
// document's modified state is the same afterwards, and the answer tells
// whether the file was written whole.
#pragma once

#include "Common/Foundation/MQString.h"

#include <functional>

class MQDocument;
class MQFileSpec;
class MQPrintContext;

class MQPDFExport {
public:
    // Sets the paper on the context and runs the print objects; answers
    // whether they printed.
    using Content = std::function<bool(MQPrintContext& context)>;

    // False when no context could be made, the content failed or the file
    // was not written; the failure's words are then in GetFailure. The old
    // file is replaced only by a complete new one of a job that printed.
    bool Run(MQDocument& document, const MQFileSpec& file, const Content& content);

    const MQString& GetFailure() const { return mFailure; }

private:
    MQString mFailure;
};
