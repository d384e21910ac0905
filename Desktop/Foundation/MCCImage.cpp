// Loading bundle images with Qt's decoders.
#include "Desktop/Foundation/MCCImage.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MCCFunctions.h"
#include "Common/Foundation/MQString.h"

#include <QImage>
#include <QSizeF>
#include <QString>

namespace {

// A decoder is named, not guessed from the data, as the platform did.
const char* DecoderFor(const MQString& extension)
{
    // An extension that is neither of these, even a missing one, falls through to PNG.
    if (EqualsIgnoringCase(extension, "jpg") || EqualsIgnoringCase(extension, "jpeg"))
        return "JPEG";
    return "PNG";
}

} // namespace

// Holds a null image rather than a null pointer, so the other methods can dereference mImage
// without a check.
MCCImage::MCCImage() : mImage(std::make_unique<QImage>()) {}

MCCImage::MCCImage(const QImage& image) : mImage(std::make_unique<QImage>(image)) {}

// Delegating first means that each early or failed exit leaves a valid object with a null image.
MCCImage::MCCImage(const MQString& name, const MCCBundle& bundle) : MCCImage()
{
    // A name without a dot stands for both parts.
    const std::string& text = name.str();
    // The last dot splits the name: "a.b.jpg" gives "a.b" and "jpg".
    const auto dot = text.rfind('.');
    const MQString base = dot == std::string::npos ? name : MQString(text.substr(0, dot));
    const MQString extension = dot == std::string::npos ? name : MQString(text.substr(dot + 1));
    const MCCURL url = bundle.CopyResourceURL(base, extension, MQString());
    if (url.IsNull())
        return;
    const std::string path = url.GetNativePath().string();
    // Decoded into a local, so mImage changes only on success.
    QImage image;
    if (image.load(QString::fromUtf8(path.data(), qsizetype(path.size())), DecoderFor(extension)))
        *mImage = image;
}

// Defined here because the header only declares QImage, and unique_ptr needs the full type to
// delete it.
MCCImage::~MCCImage() = default;

bool MCCImage::IsValid() const
{
    return !mImage->isNull();
}

const QImage& MCCImage::GetImage() const
{
    return *mImage;
}

QSizeF MCCImage::GetSize() const
{
    return mImage->isNull() ? QSizeF(0, 0) : QSizeF(mImage->size());
}
