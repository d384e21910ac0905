// Prints a script's scenes as items, a fixed number to a page, under a
// one-line header of the job name and the page number: the base of the
// index-card and outline printers. The print dialog may restrict it to the
// selected scenes.
#pragma once

#include "Common/Framework/MQPrintMgr.h"
#include "Common/Framework/MQPrintObject.h"

#include "Common/Framework/MQFontSpec.h"

#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <set>
#include <vector>

class MQGraphics;
class MQScript;

class MQScenePrinter : public MQPrintMgr, public MQPrintObject {
public:
    MQScenePrinter(const MQPrintSpec& spec, const MQString& jobName, MQScript& script,
                   const std::vector<std::int32_t>& selectedScenes);
    ~MQScenePrinter() override;

    // The common dialog factory's print dialog, given the selection flag.
    bool Setup() override;
    // Nothing without a page; else a fresh context of the chosen settings.
    bool DoPrint() override;

    bool IsPrintingSelectionOnly() const { return mSelectionOnly; }
    void SetPrintingSelectionOnly(bool only) { mSelectionOnly = only; }
    std::int32_t GetItemCount() const;
    // The scene indices page p shows, in order.
    std::vector<std::int32_t> GetItemsOfPage(std::int32_t page) const;
    // The paper less half an inch a side, kept within the printable area.
    static MQRect PageAreaOf(const MQRect& paper, const MQRect& printable);
    static MQFontSpec HeaderFont();

protected:
    bool PrintPage(int index) override;
    int GetPageCount() override;
    MQString GetDocumentName() override { return GetJobTitle(); }

    virtual bool DrawsFrame() { return false; }
    virtual std::int32_t GetItemsPerPage() = 0;
    virtual void PreparePage(MQGraphics& /*graphics*/) {}
    virtual void DrawItem(MQGraphics& graphics, std::int32_t sceneIndex, std::int32_t position) = 0;
    virtual MQRect GetContentRect(MQGraphics& graphics);
    virtual MQString GetJobTitle() = 0;

    MQRect GetPageArea();
    std::int32_t GetHeaderHeight(MQGraphics& graphics);
    MQScript& GetScript() const { return mScript; }

private:
    void DrawHeader(MQGraphics& graphics, std::int32_t page);

    std::set<std::int32_t> mSelected;
    MQScript& mScript;
    bool mSelectionOnly = false;
};
