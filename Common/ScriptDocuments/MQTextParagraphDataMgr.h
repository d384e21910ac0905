// The paragraph data of a plain text document: ranges and user data only.
#pragma once

#include "Common/ScriptDocuments/MQParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQTextParagraphRun.h"

using MQTextParagraphDataMgr = MQParagraphDataMgr<MQTextParagraphRun>;
