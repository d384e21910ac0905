// Reading the records of dual dialogue blocks and omitted scenes, which
// come from files, scraps and peers: what a record must hold is checked
// before it is read.
#pragma once

#include <cstdint>

class MQIStream;
class MQTelaText;

// Raises "Corrupted file" when the record has fewer bytes left.
void RequireRecordBytes(const MQIStream& stream, std::int32_t count);
// A nested text that must be there: a short record or a length of -1 ("no
// object") raises "Corrupted file".
void ReadRequiredText(MQIStream& stream, MQTelaText& text);
// The same checks, the text passed over unread.
void SkipRequiredText(MQIStream& stream);
