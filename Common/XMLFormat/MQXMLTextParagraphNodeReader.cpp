/*
 * Puts a default-constructed run at the start of the paragraph's range, through the text's
 * paragraph data manager.
 */
#include "Common/XMLFormat/MQXMLTextParagraphNodeReader.h"

#include "Common/ScriptDocuments/MQTextParagraphRun.h"
#include "TelaText/Common/MQAbstractParagraphDataMgr.h"
#include "TelaText/Common/MQTelaText.h"

void MQXMLTextParagraphNodeReader::CreateParagraphRun()
{
    mText.GetParagraphDataMgr().SetRunAt(MQTextParagraphRun(), GetParagraphRange().start);
}
