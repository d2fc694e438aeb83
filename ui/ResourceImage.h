#pragma once
// Pictures of the program's embedded resources (res/bitmaps/<id>.bmp) as Qt images.

#include <QImage>
#include <QPixmap>

namespace tavrin {

// The embedded bitmap with this id, decoded; a null image for an unknown id or a malformed file.
QImage LoadResourceImage(int id);
// The same as a pixmap (needs a QGuiApplication); null when the picture is missing.
QPixmap LoadResourcePixmap(int id);

}  // namespace tavrin
