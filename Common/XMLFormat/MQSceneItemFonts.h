// The fonts of the parts of a scene item (an index card or an outline row)
// from one base font, the card font of the scene panes. Each preset leaves
// the base unchanged; what it does not set is the base's.
#pragma once

#include "Common/Framework/MQFontSpec.h"

// Bold capitals in dark blue; as a placeholder ("Add Scene Heading") bold
// italic in grey, not in capitals.
MQFontSpec GetSceneHeadingFont(const MQFontSpec& base, bool placeholder);
// Bold; as a placeholder bold italic in grey.
MQFontSpec GetSceneTitleFont(const MQFontSpec& base, bool placeholder);
// The base; as a placeholder italic in grey.
MQFontSpec GetSceneSummaryFont(const MQFontSpec& base, bool placeholder);
// Bold dark red.
MQFontSpec GetSceneNumberFont(const MQFontSpec& base);
// Bold dark blue.
MQFontSpec GetScenePageFont(const MQFontSpec& base);
// The base: the script paragraphs on a card, the action line of a row and
// the font the card pane's font commands change.
MQFontSpec GetSceneTextFont(const MQFontSpec& base);
MQFontSpec GetSceneActionFont(const MQFontSpec& base);
MQFontSpec GetCardFont(const MQFontSpec& base);
// Verdana 11, black on white: a scene item made from a scene alone.
MQFontSpec DefaultSceneItemFont();
