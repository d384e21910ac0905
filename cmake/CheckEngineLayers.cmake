# Fails when a file of the text engine includes a header of a higher layer
# folder, or sits in no layer folder; and when TelaText/Common reaches past
# the engine's upper folders into Measure, Layout or Draw (its tests aside).
#
cmake_policy(VERSION 3.20)

# The engine's folders, bottom to top; Files and Setup share the top.
set(layers Base Records Measure Layout Draw Format Edit Files Setup)
set(rank_Base 0)
set(rank_Records 1)
set(rank_Measure 2)
set(rank_Layout 3)
set(rank_Draw 4)
set(rank_Format 5)
set(rank_Edit 6)
set(rank_Files 7)
set(rank_Setup 7)

# Known exceptions, one "file -> included header" each, paths under
# TelaText/Engine/. None is left: a new one needs a reason beside it.
set(engine_allowed
)

# The text objects draw, lay out and measure through the engine's lower
# folders where no upper folder offers the call; each entry names why.
set(common_allowed
  "MQHeaderMgr.cpp -> Layout/TeLineBuild.h"        # the height of the laid-out header text
  "MQMultiPageText.cpp -> Draw/TeDraw.h"            # draws and clips the pages of a multi-page view
  "MQMultiPageText.cpp -> Draw/TeViewShift.h"       # shifts the view between pages
  "MQTelaDeactivator.cpp -> Draw/TeDraw.h"          # hides the caret while the text is inactive
  "MQTelaRunIterator.cpp -> Layout/TeBoundaries.h"  # paragraph ends found along a walk over the runs
  "MQTelaText.cpp -> Draw/TeClipRegions.h"          # the page clip while a key or a shift draws
  "MQTelaText.cpp -> Draw/TeDraw.h"                 # shows the caret again after a change
  "MQTelaText.cpp -> Draw/TeViewShift.h"            # re-places the view after an edit
  "MQTelaTextDisplay.cpp -> Draw/TeDraw.h"          # sets the display scale a measure is taken at
  "MQTelaTextDisplay.cpp -> Layout/TeBoundaries.h"  # the paragraph count and a located selection point
  "MQTelaTextDisplay.cpp -> Layout/TeLineBuild.h"   # the laid-out height and a block's lines
  "MQTelaTextDisplay.cpp -> Layout/TePositions.h"   # the rectangle of a character
  "MQTelaTextFormats.cpp -> Layout/TeBoundaries.h"  # paragraph bounds of a range
  "MQTelaTextHooks.cpp -> Draw/TeDraw.h"            # the drawing hooks call back into the drawer
  "MQTelaTextHooks.cpp -> Draw/TeMacDrawing.h"      # the default drawing the hooks fall back on
  "MQTelaTextHooks.cpp -> Layout/TeLayoutProcs.h"   # the default layout procedures the hooks wrap
  "MQTelaTextScroller.cpp -> Draw/TeDraw.h"         # hides the caret while the view scrolls
  "MQTelaUndo.cpp -> Draw/TeDraw.h"                 # hides the caret while an undo changes the text
  "MQTelaWrapper.cpp -> Layout/TeBoundaries.h"      # line, word and paragraph bounds
  "MQTelaWrapper.cpp -> Layout/TeLineBuild.h"       # builds a block's lines
  "MQTelaWrapper.cpp -> Layout/TePositions.h"       # the offset at a point
  "MQTextEngine.cpp -> Measure/TeCanvas.h"          # the canvas the engine measures on
  "MQTextEngine.cpp -> Measure/TeMacDevice.h"       # the default device of a new engine
)

set(found "")
set(used "")
set(root "${MQ_ROOT}/TelaText/Engine")
file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
foreach(f IN LISTS files)
  if(f MATCHES "^tests/")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" layer "${f}")
  if(NOT f MATCHES "/" OR NOT layer IN_LIST layers)
    list(APPEND found "${f}: in no layer folder")
    continue()
  endif()
  file(STRINGS "${root}/${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"TelaText/Engine/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"TelaText/Engine/([^\"]+)\".*" "\\1" target "${line}")
    string(REGEX MATCH "^[^/]+" to "${target}")
    if(NOT target MATCHES "/" OR NOT to IN_LIST layers)
      list(APPEND found "${f}: includes ${target}, in no layer folder")
    elseif(rank_${to} GREATER rank_${layer})
      if("${f} -> ${target}" IN_LIST engine_allowed)
        list(APPEND used "${f} -> ${target}")
      else()
        list(APPEND found "${f}: ${layer} includes ${target} of a higher folder")
      endif()
    endif()
  endforeach()
endforeach()

set(common "${MQ_ROOT}/TelaText/Common")
file(GLOB files RELATIVE "${common}" "${common}/*.h" "${common}/*.cpp")
foreach(f IN LISTS files)
  file(STRINGS "${common}/${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"TelaText/Engine/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"TelaText/Engine/([^\"]+)\".*" "\\1" target "${line}")
    # Base holds the types every call of the engine takes (memory blocks,
    # geometry, procedure slots), so it stays open to the text objects.
    if(NOT target MATCHES "^(Measure|Layout|Draw)/")
      continue()
    endif()
    if("${f} -> ${target}" IN_LIST common_allowed)
      list(APPEND used "${f} -> ${target}")
    else()
      list(APPEND found "TelaText/Common/${f}: includes ${target}, below the engine's upper folders")
    endif()
  endforeach()
endforeach()

# An entry that no longer matches anything goes, so the list only shrinks.
foreach(entry IN LISTS engine_allowed common_allowed)
  if(NOT entry IN_LIST used)
    list(APPEND found "allow-list entry matches no include: ${entry}")
  endif()
endforeach()

if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "Text engine layering:\n${found}")
endif()
message(STATUS "the engine's includes run down its layers")
