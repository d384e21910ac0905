// Platform fonts over the Qt font database.
#include "Desktop/Framework/MCFont.h"

#include "Common/Foundation/MQMacRoman.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QtDebug>

const char* const MCFont::kScreenplayFamily = "Courier Marrowquill";

namespace {

// The resources folder: beside the program, else where MQ_RESOURCES_DIR
// points (tests and uninstalled runs).
// Replace with the shared resource locator once it exists.
QString ResourcesFolder()
{
    const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    if (QFileInfo(besideProgram).isDir())
        return besideProgram;
    const QString fromEnvironment = qEnvironmentVariable("MQ_RESOURCES_DIR");
    if (!fromEnvironment.isEmpty() && QFileInfo(fromEnvironment).isDir())
        return fromEnvironment;
    return QString();
}

struct Registration {
    bool done = false;
    bool screenplayAvailable = false;
    QString folder;
};

Registration& State()
{
    static Registration state;
    return state;
}

} // namespace

bool MCFont::RegisterShippedFonts()
{
    Registration& state = State();
    if (state.done)
        return state.screenplayAvailable;
    state.done = true;

    const QString resources = ResourcesFolder();
    const QDir fonts(resources + QStringLiteral("/Fonts"));
    if (resources.isEmpty() || !fonts.exists()) {
        qWarning("No shipped fonts: the resources folder was not found");
        return false;
    }
    state.folder = fonts.absolutePath();
    const QStringList files = fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id == -1) {
            qWarning("Font file %s could not be registered", qPrintable(fonts.filePath(file)));
            continue;
        }
        if (QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(kScreenplayFamily)))
            state.screenplayAvailable = true;
    }
    if (!state.screenplayAvailable)
        qWarning("The screenplay font %s is missing from %s", kScreenplayFamily, qPrintable(state.folder));
    return state.screenplayAvailable;
}

QString MCFont::ShippedFontsFolder()
{
    RegisterShippedFonts();
    return State().folder;
}

std::vector<std::string> MCFont::InstalledFamilies()
{
    RegisterShippedFonts();
    std::vector<std::string> families;
    const QStringList names = QFontDatabase::families();
    families.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        families.push_back(MQMacRoman::FromUtf8Lossy(name.toStdString()));
    return families;
}
