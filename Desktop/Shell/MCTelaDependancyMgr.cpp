// The engine's start-up on the desktop.
#include "Desktop/Shell/MCTelaDependancyMgr.h"

#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/ScriptDocuments/MQScriptTextHooks.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Desktop/Shell/MCImageFactory.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/MCTelaGraphics.h"
#include "TelaText/Desktop/MCTelaPrinter.h"
#include "TelaText/Desktop/TeQtPlatform.h"

MCTelaDependancyMgr::MCTelaDependancyMgr() = default;

MCTelaDependancyMgr::~MCTelaDependancyMgr() = default;

void MCTelaDependancyMgr::Start()
{
    EngineStartup(&TeInstallQtPlatform(), InstallScriptTextHooks);
    // Page backgrounds, headers, footers and objects draw through these.
    MCTelaFactory::Install();
    MCTelaPrinter::Install();
    // The alternates and ScriptNote buttons are numbered pictures.
    MCImageFactory::Install();
    // The alternates buttons follow the application's preference.
    SetAltsShownPreference([] { return MQAppPrefs::Get().GetAltsShown(); },
                           [](bool shown) { MQAppPrefs::Get().SetAltsShown(shown); });
}

void MCTelaDependancyMgr::Stop()
{
    if (MQTextEngine::IsRunning())
        EngineShutdown();
}

TeMemGlobals* MCTelaDependancyMgr::GetGlobals() const
{
    return MQTextEngine::IsRunning() ? &MQTextEngine::Memory() : nullptr;
}
