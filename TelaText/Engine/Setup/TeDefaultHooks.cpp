// The engine's default hooks and procedures: what new globals start from,
// the layers' own defaults first, then the platform's measuring and drawing
// procedures over them.
#include "TelaText/Engine/Setup/TeDefaultHooks.h"

#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Base/TeIdRegistry.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TePlatform.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeDefaultProcs.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Layout/TeLineFit.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Draw/TeMacDrawing.h"
#include "TelaText/Engine/Edit/TeCaretMove.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Edit/TeTrack.h"

namespace {

using Registry = TeIdRegistry<TeGlobals>;

// Gives every slot a value first and then overwrites those with an engine default, so nothing
// survives from an earlier installation. A slot added to the hook set is covered by the loop even
// if it gets no line here.
void InstallEngineHooks(TeHookSet& hooks)
{
    // Slots without an engine default answer 0; the platform fills the
    // drawing, caret and font slots afterwards.
    for (TeProcId& slot : hooks.procs)
        slot = kTeZeroProc;
    hooks.procs[kTeHookLineNotify] = kTeNoOp;
    // Register turns a function into the id that a slot stores. The template argument fixes the
    // signature, and a reader has to look the id up with the same type.
    hooks.procs[kTeHookSegmentLimit] = TeProcTable::Register<TeSegmentLimitHook>(TeReturnSixth);
    hooks.procs[kTeHookScrollNotify] = kTeNoOp;
    hooks.procs[kTeHookScrollBracket] = kTeNoOp;
    hooks.procs[kTeHookPageDecoration] = kTeNoOp;
    hooks.procs[kTeHookDrawBracket] = kTeNoOp;
    hooks.procs[kTeHookProgress] = kTeNoOp;
    hooks.procs[kTeHookUndoNotify] = kTeNoOp;
    hooks.procs[kTeHookPage] = TeProcTable::Register<TePageHook>(TeDefaultPageHook);
    hooks.procs[kTeHookTextChanged] = kTeNoOp;
    hooks.procs[kTeHookClickNotify] = kTeNoOp;
    hooks.procs[kTeHookNewPage] = kTeNoOp;
    // TeStartWalk looks up this slot in the record's own hooks when it walks paragraphs, and Sync
    // then calls the hook if the lookup gave one.
    hooks.procs[kTeHookParFormat] = kTeNoOp;
    hooks.procs[kTeHookLoadText] = TeProcTable::Register<TeLoadTextHook>(TeLoadBlockText);
    hooks.procs[kTeHookSplitPoint] = TeProcTable::Register<TeSplitPointHook>(TeFindSplitPoint);
    hooks.procs[kTeHookWordWrap] = TeProcTable::Register<TeWordWrapHook>(TeWordWrap);
    hooks.procs[kTeHookLineAdjust] = TeProcTable::Register<TeLineAdjustHook>(TeDefaultLineAdjust);
    hooks.procs[kTeHookLineBuilder] = TeProcTable::Register<TeLineBuildHook>(TeDefaultLineBuild);
    hooks.procs[kTeHookLineFit] = TeProcTable::Register<TeLineFitHook>(TeDefaultLineFit);
    hooks.procs[kTeHookPageBreak] = TeProcTable::Register<TePageBreakHook>(TeDefaultPageBreak);
    hooks.procs[kTeHookBoundary] = TeProcTable::Register<TeBoundaryHook>(TeDefaultBoundaryHook);
    hooks.procs[kTeHookMeasureFilter] = TeProcTable::Register<TeMeasureFilterHook>(TeKeepClassBits);
    hooks.procs[kTeHookInsertion] = TeProcTable::Register<TeInsertionHook>(TeSmartQuoteHook);
    hooks.procs[kTeHookHighlightShape] = TeProcTable::Register<TeHighlightShapeHook>(TeDefaultHighlightShape);
    hooks.procs[kTeHookPointToOffset] = TeProcTable::Register<TePointToOffsetHook>(TeDefaultPointToOffset);
    hooks.procs[kTeHookAutoScroll] = TeProcTable::Register<TeAutoScrollHook>(TeDefaultAutoScroll);
}

// Sets a neutral answer for each style procedure. The canvas platform later replaces init,
// install, measure, character info and draw; until then measuring, for one, answers 0.
void InstallStyleProcs(TeStyleRecord& style)
{
    style.Proc(kTeStyleInit) = kTeZeroProc;
    style.Proc(kTeStyleInstall) = kTeNoOp;
    style.Proc(kTeStyleMeasure) = kTeZeroProc;
    style.Proc(kTeStyleEmptySlot) = kTeZeroProc;
    style.Proc(kTeStyleCharInfo) = kTeZeroProc;
    style.Proc(kTeStyleDraw) = kTeNoOp;
    style.Proc(kTeStyleDuplicate) = kTeNoOp;
    style.Proc(kTeStyleRelease) = kTeNoOp;
    style.Proc(kTeStyleChange) = kTeNoOp;
    style.Proc(kTeStylePrepareStore) = kTeNoOp;
    style.Proc(kTeStyleTextNotify) = kTeNoOp;
    style.Proc(kTeStyleTextNotify2) = kTeNoOp;
    // Unlike most of its neighbours this slot has working engine code, as do the two conversions
    // below, and the canvas platform leaves all three alone.
    style.Proc(kTeStyleContinue) = TeProcTable::Register<TeStyleContinueProc>(TeDefaultContinueProc);
    style.Proc(kTeStyleClick) = kTeZeroProc;
    style.Proc(kTeStyleActivate) = kTeNoOp;
    // The two conversions are a pair, bytes to wide going in and wide to bytes coming out, so
    // replacing one calls for a matching other.
    style.Proc(kTeStyleConvertIn) = TeProcTable::Register<TeStyleConvertProc>(TeBytesToWide);
    style.Proc(kTeStyleConvertOut) = TeProcTable::Register<TeStyleConvertProc>(TeWideToBytes);
}

// Works like InstallStyleProcs for paragraphs. Only the tab position has engine code here; the
// canvas platform later replaces the tab leader and leaves the other slots as set.
void InstallParProcs(TeParInfo& par)
{
    par.Proc(kTeParLineDecoration) = kTeNoOp;
    par.Proc(kTeParTabPosition) = TeProcTable::Register<TeTabPositionProc>(TeDefaultTabPosition);
    par.Proc(kTeParTabLeader) = kTeNoOp;
    par.Proc(kTeParDuplicate) = kTeNoOp;
    par.Proc(kTeParRelease) = kTeNoOp;
    par.Proc(kTeParChange) = kTeNoOp;
    par.Proc(kTeParSheetChange) = 0;
}

} // namespace

// Brings globals to a usable state in a fixed order: cleared, registered, given their procedures,
// then handed to the platform, and last given cache blocks. A TeFailure on the way becomes the
// returned status; another kind of exception passes through to the caller.
std::int32_t TeInitGlobals(TeGlobals& globals, TeMemGlobals& memory)
{
    globals = TeGlobals{};
    // Has to be set before the procedures are installed, because TeInstallDefaultProcs reaches the
    // platform through globals.memory.
    globals.memory = &memory;
    // With no callback set, TeInstallDefaultProcs sends no notification during this first
    // installation.
    globals.record_notify = nullptr;
    globals.id = Registry::Add(&globals);
    // Done before the try block, so the caches already carry a start that matches no text offset
    // if a later step fails.
    for (TeMeasureCache& cache : globals.caches)
        cache.start = -1;
    try {
        // Lives inside the try block, so it is already gone when the handler below runs.
        TeFailFrame frame(memory);
        TeInstallDefaultProcs(globals);
        // Set before the platform's setup and the cache blocks, so it is in place for the
        // allocations that follow.
        memory.freeMemoryProc = TeDiscardOffscreenText;
        memory.platform->InitGlobals(globals);
        for (TeMeasureCache& cache : globals.caches) {
            cache.positions = TeNewBlock(memory, 4, 0, 16, false);
            // Positions and classes get the same priority, so neither half of a cache is ranked
            // above the other.
            TeSetPurgePriority(cache.positions, 224, false);
            cache.classes = TeNewBlock(memory, 2, 0, 0, false);
            TeSetPurgePriority(cache.classes, 224, false);
            cache.start = -1;
            cache.end = 0;
            cache.owner = 0;
            cache.uses = 0;
            cache.last_use = 0;
        }
    } catch (const TeFailure& failure) {
        return failure.Status();
    }
    return kTeOK;
}

// Can be called again on globals already in use: it puts the default tables back as a whole,
// dropping changes made to the default slots since. It needs globals.memory and its platform to be
// set.
void TeInstallDefaultProcs(TeGlobals& globals)
{
    InstallEngineHooks(globals.default_hooks);
    InstallStyleProcs(globals.default_style);
    InstallParProcs(globals.default_par);
    globals.rebuild_lines = TeRebuildBlockLines;
    // Must follow the engine's installers. The other way round, the loop in InstallEngineHooks
    // would reset the platform's slots: the blink hook, for example, would end as kTeZeroProc
    // instead of TeMacBlinkHook.
    globals.memory->platform->InstallDefaultProcs(globals);
    // Comes last so that the callback sees the finished tables and can change them without being
    // overwritten. No single record is concerned, hence kTeNoBlock.
    if (globals.record_notify != nullptr)
        globals.record_notify(&globals, kTeNoBlock, 0);
}

// Overwrites only the slots it names, so line building, word wrap, text conversion and the rest
// keep the engine's choice.
void TeCanvasPlatform::InstallDefaultProcs(TeGlobals& globals)
{
    TeStyleRecord& style = globals.default_style;
    style.Proc(kTeStyleInit) = TeProcTable::Register<TeStyleInitProc>(TeMacStyleInit);
    style.Proc(kTeStyleInstall) = TeProcTable::Register<TeStyleInstallProc>(TeMacStyleInstall);
    style.Proc(kTeStyleMeasure) = TeProcTable::Register<TeStyleMeasureProc>(TeMacStyleMeasure);
    style.Proc(kTeStyleCharInfo) = TeProcTable::Register<TeStyleCharInfoProc>(TeMacStyleCharInfo);
    style.Proc(kTeStyleDraw) = TeProcTable::Register<TeStyleDrawProc>(TeMacStyleDraw);
    // These three repeat what InstallStyleProcs sets, so they end as no-ops here whatever they
    // held before.
    style.Proc(kTeStyleDuplicate) = kTeNoOp;
    style.Proc(kTeStyleRelease) = kTeNoOp;
    style.Proc(kTeStylePrepareStore) = kTeNoOp;
    globals.default_par.Proc(kTeParTabLeader) = TeProcTable::Register<TeTabLeaderProc>(TeMacTabLeader);
    TeHookSet& hooks = globals.default_hooks;
    // From here to the drawing hook, slots that the engine's loop left answering 0 get working
    // code.
    hooks.procs[kTeHookHighlightDraw] = TeProcTable::Register<TeHighlightDrawHook>(TeMacHighlightHook);
    hooks.procs[kTeHookCursor] = TeProcTable::Register<TeCursorHook>(TeMacCursorHook);
    hooks.procs[kTeHookBlink] = TeProcTable::Register<TeBlinkHook>(TeMacBlinkHook);
    hooks.procs[kTeHookSpecialMarks] = TeProcTable::Register<TeSpecialMarksHook>(TeMacDrawMarks);
    hooks.procs[kTeHookFontInit] = TeProcTable::Register<TeFontInitHook>(TeMacNormalizeFontRecord);
    hooks.procs[kTeHookDrawing] = TeProcTable::Register<TeDrawingHook>(TeMacPortHook);
    hooks.procs[kTeHookReserved] = kTeZeroProc;
    hooks.procs[kTeHookKeyFilter] = kTeZeroProc;
}
