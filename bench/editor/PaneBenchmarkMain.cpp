#include "bench/editor/PaneBenchmarkMain.h"

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/MCTelaGraphics.h"
#include "TelaText/Desktop/TeQtPlatform.h"

#include "Desktop/Framework/MCGraphicsFactory.h"

#include "Common/Foundation/MCCBundle.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The panels read preferences ("Ruler Shown", the navigation keys): a
// folder of the program's own keeps the writer's out of the numbers.
class PreferenceFolder {
public:
    PreferenceFolder()
        : mHome(std::filesystem::temp_directory_path() / ("mq-pane-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mHome);
        ::setenv("XDG_CONFIG_HOME", mHome.c_str(), 1);
    }
    ~PreferenceFolder() { std::filesystem::remove_all(mHome); }

private:
    std::filesystem::path mHome;
};

} // namespace

int RunPaneBenchmarks(int argc, char** argv)
{
    // Drawn through Qt's fonts and images off screen; the screenplay font
    // comes from the build tree's resources.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PreferenceFolder preferences;
    MCCBundle::SetMainProgramFolder(MQ_BINARY_DIR "/bin");
    QApplication app(argc, argv);
    // The engine runs on the Qt platform before the first script starts it.
    MCGraphicsFactory::Install();
    MQTextEngine::Start(&TeInstallQtPlatform());
    MCTelaFactory::Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    MQTextEngine::Stop();
    benchmark::Shutdown();
    return 0;
}
