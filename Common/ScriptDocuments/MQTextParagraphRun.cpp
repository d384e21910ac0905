// Plain text paragraph runs.
#include "Common/ScriptDocuments/MQTextParagraphRun.h"

void MQTextParagraphRun::Assign(const MQAbstractParagraphRun& source)
{
    Assign(dynamic_cast<const MQTextParagraphRun&>(source));
}
