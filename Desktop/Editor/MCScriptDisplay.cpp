/*
 * Puts the script pane's factories on a text pane, and again at each plug and each setting of the
 * secure flag.
 */
#include "Desktop/Editor/MCScriptDisplay.h"

#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"

#include "Common/Editor/MQScriptPaneCommandFactory.h"

MCScriptDisplay::MCScriptDisplay(QWidget* view) : MQScriptDisplayOn<MCTelaTextPP>(view)
{
    SetCommandFactory(std::make_unique<MQScriptPaneCommandFactory>());
}

MCScriptDisplay::~MCScriptDisplay() = default;

void MCScriptDisplay::Plug(const std::shared_ptr<MQTelaText>& text)
{
    MCTelaTextPP::Plug(text);
    InstallFactories();
}

void MCScriptDisplay::SetDocumentSecure(bool secure)
{
    // Stored first, because InstallFactories reads the flag to choose the commands.
    mDocumentSecure = secure;
    SetSecure(secure);
    InstallFactories();
}

void MCScriptDisplay::InstallFactories()
{
    InstallScriptPaneFactories(*this, std::make_unique<MCNavigationKeyHandlerFactory>(), mDocumentSecure);
}
