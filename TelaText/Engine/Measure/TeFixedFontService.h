// Fonts whose every glyph advances a fixed fraction of the size (with
// per-byte exceptions): what the null platform and the engine tests measure
// with.
#pragma once

#include "TelaText/Engine/Measure/TeFontService.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class TeFixedFontService : public TeFontService {
public:
    // Advances are size x factor; ascent 3/4 and descent 1/4 of the size.
    explicit TeFixedFontService(double factor = 0.5);

    std::shared_ptr<TeFont> Open(const std::string& family, double pixelSize, std::uint32_t traits) override;
    std::shared_ptr<TeFont> Fallback(double pixelSize, std::uint32_t traits) override;
    bool IsInstalled(const std::string& family) override;

    // A byte whose advance is size x factor instead.
    void SetAdvance(std::uint8_t byte, double factor);
    // Families that cannot be opened.
    void SetMissing(const std::string& family);
    // Fonts opened so far (the fallback included), and the advances asked.
    int OpenCount() const { return mOpened; }
    long AdvanceCount() const { return *mAdvances; }

private:
    double mFactor;
    std::shared_ptr<long> mAdvances = std::make_shared<long>(0);
    std::map<std::uint8_t, double> mExceptions;
    std::set<std::string> mMissing;
    int mOpened = 0;
};
