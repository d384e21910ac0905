// Fixed-advance fonts: arithmetic only, identical on every machine.
#include "TelaText/Engine/Measure/TeFixedFontService.h"

#include <memory>

namespace {

// A font that works out its answers from its size and a factor. The service gives it copies of the
// factor and the exceptions, and a share in one advance counter, so that measuring through a font
// shows in the service's AdvanceCount.
class FixedFont : public TeFont {
public:
    FixedFont(std::string family, double size, std::uint32_t traits, double factor,
              std::map<std::uint8_t, double> exceptions, std::shared_ptr<long> advances)
        : mFamily(std::move(family)), mSize(size), mTraits(traits), mFactor(factor),
          mExceptions(std::move(exceptions)), mAdvances(std::move(advances))
    {
    }

    const std::string& FamilyName() const override { return mFamily; }
    double PixelSize() const override { return mSize; }
    std::uint32_t Traits() const override { return mTraits; }
    // At size 12 the ascent is 9, the descent 3, the leading 0 and the widest glyph 12.
    TeFontMetrics Metrics() const override { return TeFontMetrics{mSize * 0.75, mSize * 0.25, 0.0, mSize}; }

    // Counts the characters asked for, not the calls: one call for five bytes adds 5.
    void Advances(const std::uint8_t* text, std::int32_t count, double* out) const override
    {
        *mAdvances += count;
        for (std::int32_t i = 0; i < count; ++i) {
            const auto found = mExceptions.find(text[i]);
            // With factor 0.5 and size 12 a byte advances 6; one set to 0.25 advances 3.
            out[i] = mSize * (found != mExceptions.end() ? found->second : mFactor);
        }
    }

    void GlyphIds(const std::uint8_t* text, std::int32_t count, std::uint32_t* out) const override
    {
        for (std::int32_t i = 0; i < count; ++i)
            out[i] = text[i];
    }

    // Every code point is its own glyph, so that tests see which was asked.
    void GlyphIdsForCodePoints(const char32_t* codePoints, std::int32_t count, std::uint32_t* out) const override
    {
        for (std::int32_t i = 0; i < count; ++i)
            out[i] = codePoints[i];
    }

    // The copy keeps the same counter, and is not counted as an opened font because it does not
    // pass through the service.
    std::shared_ptr<TeFont> AtSize(double pixelSize) const override
    {
        return std::make_shared<FixedFont>(mFamily, pixelSize, mTraits, mFactor, mExceptions, mAdvances);
    }

private:
    std::string mFamily;
    double mSize;
    std::uint32_t mTraits;
    double mFactor;
    std::map<std::uint8_t, double> mExceptions;
    // Shared with the service and the resized copies; it lives as long as the last of them.
    std::shared_ptr<long> mAdvances;
};

} // namespace

TeFixedFontService::TeFixedFontService(double factor) : mFactor(factor) {}

// A missing family gives null before the count goes up, so OpenCount holds successes.
std::shared_ptr<TeFont> TeFixedFontService::Open(const std::string& family, double pixelSize, std::uint32_t traits)
{
    if (mMissing.count(family) != 0)
        return nullptr;
    ++mOpened;
    return std::make_shared<FixedFont>(family, pixelSize, traits, mFactor, mExceptions, mAdvances);
}

// Ignores the missing families, so it yields a font whatever SetMissing was told.
std::shared_ptr<TeFont> TeFixedFontService::Fallback(double pixelSize, std::uint32_t traits)
{
    ++mOpened;
    return std::make_shared<FixedFont>("Fallback", pixelSize, traits, mFactor, mExceptions, mAdvances);
}

bool TeFixedFontService::IsInstalled(const std::string& family)
{
    return mMissing.count(family) == 0;
}

// Reaches fonts opened from now on; those already open hold their own copy of the exceptions.
void TeFixedFontService::SetAdvance(std::uint8_t byte, double factor)
{
    mExceptions[byte] = factor;
}

void TeFixedFontService::SetMissing(const std::string& family)
{
    mMissing.insert(family);
}
