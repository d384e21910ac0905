// The menu commands that carry a text argument (a zoom percentage, a font
// name, a size, lines of space before) for a text display: the text view's
// menu items with a value reach the pane through here.
#pragma once

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandImp.h"

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>
#include <string>

class MQTextDisplay;

namespace MQCommandIDs {
inline constexpr MQCommandID kZoomByArgument = 140;
inline constexpr MQCommandID kFontByName = 50001;
inline constexpr MQCommandID kFontSizeByText = 50011;
inline constexpr MQCommandID kSpaceBeforeLines = 50051;
} // namespace MQCommandIDs

// A command nobody handles: it neither runs nor updates its item.
class MQNotHandledCommand : public MQCommandImp {
public:
    bool IsEnabled() override { return false; }
    bool Execute() override { return false; }
    bool Update(const MQCommandUIObject&) override { return false; }
};

class MQTelaCommandFactory : public MQAbstractSingleton<MQTelaCommandFactory> {
public:
    ~MQTelaCommandFactory() override;

    // The installed factory; this base is installed on first use.
    static MQTelaCommandFactory& Get();

    // 140 a zoom to the argument's percentage, 50001 the font named, 50011
    // the size given, 50051 the lines of space before; any other number a
    // command that is not handled. Never null.
    virtual std::unique_ptr<MQCommandImp> CreateCommand(MQCommandID number, MQTextDisplay& display,
                                                        const std::string& argument);
};
