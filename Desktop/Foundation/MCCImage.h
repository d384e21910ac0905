// An image loaded from the bundle's resources, decoded as PNG or JPEG by
// the name's extension; null when the resource is missing or undecodable.
#pragma once

#include <memory>

class MCCBundle;
class MQString;
class QImage;
class QSizeF;

class MCCImage {
public:
    MCCImage();
    explicit MCCImage(const QImage& image);
    // "name.ext" among the bundle's resources: "jpg" and "jpeg" (any case)
    // decode as JPEG, every other extension as PNG.
    MCCImage(const MQString& name, const MCCBundle& bundle);
    MCCImage(const MCCImage&) = delete;
    MCCImage& operator=(const MCCImage&) = delete;
    ~MCCImage();

    bool IsValid() const;
    // A null image when invalid.
    const QImage& GetImage() const;
    // Width and height; 0 by 0 for a null image.
    QSizeF GetSize() const;

private:
    std::unique_ptr<QImage> mImage;
};
