#include "ui/ResourceImage.h"

#include "vision/Resources.h"

namespace tavrin {

QImage LoadResourceImage(int id) {
    const auto bytes = FindResource(id);
    if (bytes.empty()) return {};
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")) return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

QPixmap LoadResourcePixmap(int id) {
    const QImage image = LoadResourceImage(id);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace tavrin
