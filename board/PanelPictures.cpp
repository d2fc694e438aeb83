#include "board/PanelPictures.h"

#include <cstring>

#include "ui/ResourceImage.h"
#include "vision/ExtBitmap.h"

namespace tavrin {

namespace {

QImage Keyed(int id) { return KeyedTransparent(LoadResourceImage(id)); }

QRgb RgbOf(COLORREF c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

QFont CreatePanelFont(const QString& face, int points, bool bold, bool italic) {
    QFont font(face);
    font.setPixelSize(points * 96 / 72);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    return font;
}

QImage KeyedTransparent(const QImage& image) {
    if (image.isNull()) return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, 0) & 0x00FFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0x00FFFFFFu) == key) row[x] = 0;
    }
    return out;
}

QImage ToQImage(const CExtBitmap& bitmap) {
    const Size size = bitmap.GetSize();
    if (bitmap.IsEmpty() || size.width <= 0 || size.height <= 0) return {};
    // Both layouts are blue, green, red, x per pixel; only the row order differs.
    QImage out(size.width, size.height, QImage::Format_RGB32);
    const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
    for (int y = 0; y < size.height; ++y)
        std::memcpy(out.scanLine(y), bitmap.Bits() + stride * static_cast<std::size_t>(size.height - 1 - y),
                    stride);
    return out;
}

QImage ToQImage(const CExtBitmap& bitmap, COLORREF key) {
    QImage out = ToQImage(bitmap);
    if (out.isNull()) return out;
    out = out.convertToFormat(QImage::Format_ARGB32);
    const QRgb rgbKey = RgbOf(key) & 0x00FFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0x00FFFFFFu) == rgbKey) row[x] = 0;
    }
    return out;
}

const PanelPictures& PanelPictures::Get() {
    static const PanelPictures s_pictures;
    return s_pictures;
}

PanelPictures::PanelPictures() {
    background = LoadResourceImage(kPicBackground);
    hintMarker = Keyed(kPicHintMarker);
    const QImage red = LoadResourceImage(kPicGlyphsRed);
    const QImage black = LoadResourceImage(kPicGlyphsBlack);
    for (int i = 0; i < 13; ++i) {
        if (red.width() >= 11 * (i + 1) && red.height() >= 13) glyphsRed[i] = red.copy(11 * i, 0, 11, 13);
        if (black.width() >= 11 * (i + 1) && black.height() >= 13)
            glyphsBlack[i] = black.copy(11 * i, 0, 11, 13);
    }
    suits[1] = Keyed(kPicDiamond);
    suits[2] = Keyed(kPicHeart);
    suits[3] = Keyed(kPicSpade);
    suits[4] = Keyed(kPicClub);
    hit = Keyed(kPicHit);
    stand = Keyed(kPicStand);
    doubleDown = Keyed(kPicDouble);
    split = Keyed(kPicSplit);
    placeBet = Keyed(kPicPlaceBet);
    for (int i = 0; i < 6; ++i) chips[i] = Keyed(kChipPictures[i]);
}

}  // namespace tavrin
