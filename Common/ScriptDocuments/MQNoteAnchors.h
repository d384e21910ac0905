// Moving ScriptNote anchors while paragraphs are replaced: the ids come off
// the paragraph runs of a stretch of text and go onto the paragraph at the
// selection afterwards.
#pragma once

#include <cstdint>
#include <vector>

class MQSPText;

// The ids anchored to the paragraphs starting in [from, to), in text
// order, taken off their runs.
std::vector<std::int32_t> DetachNoteAnchors(MQSPText& text, std::int32_t from, std::int32_t to);
// Anchors them to the paragraph holding the selection start (its run made
// when it has none).
void AttachNoteAnchors(MQSPText& text, const std::vector<std::int32_t>& ids);
