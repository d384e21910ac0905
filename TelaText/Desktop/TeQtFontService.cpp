// Fonts over QRawFont, measured at the reference size and scaled back.
#include "TelaText/Desktop/TeQtFontService.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Desktop/Framework/MCFont.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

struct TeQtFont::Face {
    QRawFont reference; // at MCFont::kReferencePixels
    std::string family; // the reference's, in UTF-8
    std::array<quint32, 256> glyphs{};
    std::array<double, 256> advances{}; // at the reference size
    // The font's bounding box width in em, from its header table (0: none).
    double boxWidthEm = 0;
    // How far its glyphs reach above and below the baseline, in em, from
    // the same table; boxed tells whether it had one.
    double boxAboveEm = 0;
    double boxBelowEm = 0;
    bool boxed = false;
    // The same for each glyph of the 256 bytes, by glyph.
    std::unordered_map<quint32, std::pair<double, double>> glyphReachEm;
    // The face at each size asked for: scaled measuring and drawing ask for
    // the same few sizes over and over, and each new size costs a font engine.
    mutable std::map<double, QRawFont> sizes;

    QRawFont AtSize(double pixelSize) const
    {
        auto found = sizes.find(pixelSize);
        if (found == sizes.end()) {
            QRawFont raw = reference;
            raw.setPixelSize(pixelSize);
            found = sizes.emplace(pixelSize, raw).first;
        }
        return found->second;
    }
};

namespace {

constexpr double kReference = MCFont::kReferencePixels;

// Control characters have no glyph and take no room, as in Qt's own layout.
bool IsControl(int byte)
{
    return byte < 0x20 || byte == 0x7F;
}

std::shared_ptr<const TeQtFont::Face> MakeFace(const QRawFont& reference)
{
    auto face = std::make_shared<TeQtFont::Face>();
    face->reference = reference;
    face->family = reference.familyName().toStdString();
    QList<QChar> chars;
    QList<int> bytes;
    for (int byte = 0; byte < 256; ++byte) {
        if (IsControl(byte))
            continue;
        // Every Mac Roman character lies in the basic plane.
        chars.append(QChar(static_cast<char16_t>(MQMacRoman::ToUnicode(static_cast<unsigned char>(byte)))));
        bytes.append(byte);
    }
    QList<quint32> glyphs(chars.size());
    int glyphCount = static_cast<int>(glyphs.size());
    if (!reference.glyphIndexesForChars(chars.constData(), static_cast<int>(chars.size()), glyphs.data(),
                                        &glyphCount)
        || glyphCount != chars.size())
        glyphs.fill(0);
    const QList<QPointF> advances =
        reference.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::size_t>(bytes[i]);
        face->glyphs[byte] = glyphs[i];
        face->advances[byte] = i < advances.size() ? advances[i].x() : 0.0;
    }
    // head: units per em at 18, xMin, yMin, xMax, yMax at 36 to 42 (big-endian).
    const QByteArray head = reference.fontTable("head");
    if (head.size() >= 44) {
        const auto* data = reinterpret_cast<const uchar*>(head.constData());
        const int unitsPerEm = qFromBigEndian<quint16>(data + 18);
        const int xMin = qFromBigEndian<qint16>(data + 36);
        const int yMin = qFromBigEndian<qint16>(data + 38);
        const int xMax = qFromBigEndian<qint16>(data + 40);
        const int yMax = qFromBigEndian<qint16>(data + 42);
        if (unitsPerEm > 0) {
            face->boxWidthEm = double(xMax - xMin) / unitsPerEm;
            face->boxAboveEm = std::max(0.0, double(yMax) / unitsPerEm);
            face->boxBelowEm = std::max(0.0, double(-yMin) / unitsPerEm);
            face->boxed = yMax >= yMin;
        }
    }
    for (quint32 glyph : face->glyphs) {
        const QRectF ink = reference.boundingRect(glyph);
        face->glyphReachEm.emplace(glyph, std::pair<double, double>(std::max(0.0, -ink.top()) / kReference,
                                                                    std::max(0.0, ink.bottom()) / kReference));
    }
    return face;
}

QFont QueryFont(const QString& family, std::uint32_t traits)
{
    QFont font(family);
    font.setBold((traits & kTeFontBold) != 0);
    font.setItalic((traits & kTeFontItalic) != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace

TeQtFont::TeQtFont(std::shared_ptr<const Face> face, double pixelSize, std::uint32_t traits)
    : mFace(std::move(face)), mRaw(mFace->AtSize(pixelSize)), mPixelSize(pixelSize), mTraits(traits)
{
}

TeQtFont::~TeQtFont() = default;

std::shared_ptr<TeQtFont> TeQtFont::FromFont(const QFont& font, double pixelSize, std::uint32_t traits)
{
    QFont reference = font;
    reference.setPixelSize(MCFont::kReferencePixels);
    reference.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(reference);
    if (!raw.isValid())
        return nullptr;
    return std::make_shared<TeQtFont>(MakeFace(raw), pixelSize, traits);
}

const std::string& TeQtFont::FamilyName() const
{
    return mFace->family;
}

TeFontMetrics TeQtFont::Metrics() const
{
    const QRawFont& r = mFace->reference;
    const double scale = mPixelSize / kReference;
    const double box = mFace->boxWidthEm > 0 ? mFace->boxWidthEm * mPixelSize : r.maxCharWidth() * scale;
    return TeFontMetrics{r.ascent() * scale, r.descent() * scale, r.leading() * scale, box};
}

bool TeQtFont::InkReach(const std::uint32_t* glyphs, std::int32_t count, double& above, double& below,
                        double& aside) const
{
    if (!mFace->boxed)
        return false;
    double up = 0;
    double down = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto found = mFace->glyphReachEm.find(glyphs[i]);
        if (found == mFace->glyphReachEm.end()) {
            up = mFace->boxAboveEm;
            down = mFace->boxBelowEm;
            break;
        }
        up = std::max(up, found->second.first);
        down = std::max(down, found->second.second);
    }
    above = up * mPixelSize;
    below = down * mPixelSize;
    aside = std::max(1.0, mFace->boxWidthEm) * mPixelSize;
    return true;
}

void TeQtFont::Advances(const std::uint8_t* text, std::int32_t count, double* out) const
{
    // Multiplying first keeps advances of a 2048-unit font exact.
    for (std::int32_t i = 0; i < count; ++i)
        out[i] = mFace->advances[text[i]] * mPixelSize / kReference;
}

void TeQtFont::GlyphIds(const std::uint8_t* text, std::int32_t count, std::uint32_t* out) const
{
    for (std::int32_t i = 0; i < count; ++i)
        out[i] = mFace->glyphs[text[i]];
}

void TeQtFont::GlyphIdsForCodePoints(const char32_t* codePoints, std::int32_t count, std::uint32_t* out) const
{
    for (std::int32_t i = 0; i < count; ++i) {
        out[i] = 0;
        const char32_t code = codePoints[i];
        // A surrogate alone, or a value past the last plane, is no character.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        QChar units[2];
        int length = 1;
        if (QChar::requiresSurrogates(code)) {
            units[0] = QChar(QChar::highSurrogate(code));
            units[1] = QChar(QChar::lowSurrogate(code));
            length = 2;
        } else {
            units[0] = QChar(static_cast<char16_t>(code));
        }
        quint32 glyphs[2] = {0, 0};
        int glyphCount = 2;
        if (mFace->reference.glyphIndexesForChars(units, length, glyphs, &glyphCount) && glyphCount >= 1)
            out[i] = glyphs[0];
    }
}

std::shared_ptr<TeFont> TeQtFont::AtSize(double pixelSize) const
{
    return std::make_shared<TeQtFont>(mFace, pixelSize, mTraits);
}

TeQtFontService::TeQtFontService()
{
    MCFont::RegisterShippedFonts();
}

std::shared_ptr<TeFont> TeQtFontService::Open(const std::string& family, double pixelSize, std::uint32_t traits)
{
    if (family.empty() || !IsInstalled(family))
        return nullptr;
    return TeQtFont::FromFont(QueryFont(QString::fromStdString(family), traits), pixelSize, traits);
}

std::shared_ptr<TeFont> TeQtFontService::Fallback(double pixelSize, std::uint32_t traits)
{
    std::shared_ptr<TeFont> font = Open(MCFont::kScreenplayFamily, pixelSize, traits);
    if (font == nullptr) {
        QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        general.setBold((traits & kTeFontBold) != 0);
        general.setItalic((traits & kTeFontItalic) != 0);
        font = TeQtFont::FromFont(general, pixelSize, traits);
    }
    if (font == nullptr)
        font = TeQtFont::FromFont(QFont(), pixelSize, traits);
    // Without any usable face text still measures, though nothing draws.
    if (font == nullptr)
        font = mLastResort.Fallback(pixelSize, traits);
    return font;
}

bool TeQtFontService::IsInstalled(const std::string& family)
{
    const QString name = QString::fromStdString(family);
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(),
                       [&](const QString& f) { return f.compare(name, Qt::CaseInsensitive) == 0; });
}
