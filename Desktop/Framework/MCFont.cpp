// Platform fonts over the Qt font database.
#include "Desktop/Framework/MCFont.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQFontSpec.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QtDebug>

#include <algorithm>

// Turns font specifications into Qt fonts and makes the shipped font files known to Qt. One
// process-wide Registration record holds the outcome, so the methods that need the shipped fonts
// can each call RegisterShippedFonts first at little cost. FontWithFontSpec answers interface font
// requests straight from the system font and sends the other names through FamilyFor, which asks
// the font mapping before its own replacements.
const char* const MCFont::kScreenplayFamily = "Courier Marrowquill";

namespace {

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

// The interface fonts the boards name, as this platform has them; any
// other name goes through the font mapping.
QString FamilyFor(const std::string& name)
{
    const std::string substitute = MQFontMappingMgr::Get().GetSubstitute(name);
    // The mapping's answer stands unless it merely fell back to the last resort. A request for the
    // last resort font by name is a real match, not a fallback, and also stops here.
    if (substitute != MQFontMappingMgr::kLastResort || name == substitute)
        return StringWithStdString(substitute);
    // Reached when the interface font is asked for with a positive size; without one,
    // FontWithFontSpec answers before calling here.
    if (name == MQFontSpec::DefaultGuiFont().GetName())
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (name == "Verdana")
        return QStringLiteral("DejaVu Sans");
    if (name == "Arial" || name == "Helvetica")
        return QStringLiteral("Liberation Sans");
    return StringWithStdString(substitute);
}

} // namespace

bool MCFont::RegisterShippedFonts()
{
    Registration& state = State();
    if (state.done)
        return state.screenplayAvailable;
    // Set before the work, so a failed attempt is not repeated: later calls answer false without
    // warning again.
    state.done = true;

    const MCCBundle bundle;
    if (!bundle.IsValid()) {
        qWarning("No shipped fonts: the resources folder was not found");
        return false;
    }
    // Recorded before any font loads, so the folder is known even if its files are unusable; it
    // stays empty only when the bundle is invalid.
    state.folder = QString::fromStdString(bundle.CopyResourcesDirectoryURL().GetChild("Fonts").GetNativePath().string());
    for (const MCCURL& url : bundle.CopyResourceURLsOfType("ttf", "Fonts")) {
        const QString file = QString::fromStdString(url.GetNativePath().string());
        const int id = QFontDatabase::addApplicationFont(file);
        if (id == -1) {
            qWarning("Font file %s could not be registered", qPrintable(file));
            continue;
        }
        // Judged by the family Qt reads from the file, not by the file's name; one matching file
        // is enough.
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
    // Registration comes first, or the shipped families would be absent from the list.
    RegisterShippedFonts();
    std::vector<std::string> families;
    const QStringList names = QFontDatabase::families();
    families.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        families.push_back(StdString(name));
    return families;
}

// Size 12 at scale 1.3 comes to 15.6 and is set as 15 pixels; a result below 1 is raised to 1.
QFont MCFont::FontWithFontSpec(const MQFontSpec& spec, double scale)
{
    if (spec == MQFontSpec::DefaultGuiFont())
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The system font in a style, at its own size when none is given.
    if (spec.GetName() == MQFontSpec::DefaultGuiFont().GetName() && spec.GetSize() <= 0) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setBold(spec.HasStyle(MQFontSpec::kBold));
        font.setItalic(spec.HasStyle(MQFontSpec::kItalic));
        return font;
    }
    // The shipped families must be registered before a QFont asks for one by name, or Qt would
    // match another family.
    RegisterShippedFonts();
    QFont font(FamilyFor(spec.GetName()));
    font.setBold(spec.HasStyle(MQFontSpec::kBold));
    font.setItalic(spec.HasStyle(MQFontSpec::kItalic));
    // Qt refuses sizes below one pixel.
    font.setPixelSize(std::max(1, static_cast<int>(spec.GetSize() * scale)));
    // Unhinted, so that widths follow the design at every size and zoom.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
