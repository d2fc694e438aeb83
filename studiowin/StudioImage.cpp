#include "studiowin/StudioImage.h"

#include <QPainter>

#include <algorithm>

namespace tavrin::studiowin {

QImage ToQImage(const CExtBitmap& image) {
    const auto size = image.GetSize();
    QImage out(size.width, size.height, QImage::Format_RGB32);
    for (int y = 0; y < size.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width; ++x) {
            const COLORREF c = image.GetPixelColor(x, y);
            line[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
    }
    return out;
}

QImage Magnified(int w, int h, const std::vector<std::uint8_t>& bgr, int zoom, const std::vector<bool>& masked) {
    if (w <= 0 || h <= 0 || bgr.size() < static_cast<std::size_t>(w) * h * 3) return {};
    QImage img(w * zoom, h * zoom, QImage::Format_RGB32);
    QPainter p(&img);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const QRect cell(x * zoom, y * zoom, zoom, zoom);
            if (i < masked.size() && masked[i]) {
                p.fillRect(cell, QColor(90, 90, 90));
                p.fillRect(cell.adjusted(0, 0, -zoom / 2, -zoom / 2), QColor(160, 160, 160));
                p.fillRect(cell.adjusted(zoom / 2, zoom / 2, 0, 0), QColor(160, 160, 160));
            } else {
                p.fillRect(cell, QColor(bgr[i * 3 + 2], bgr[i * 3 + 1], bgr[i * 3]));
            }
        }
    return img;
}

QColor KindColour(readmap::Kind kind) {
    switch (kind) {
        case readmap::Kind::RankBlack:
        case readmap::Kind::RankRed:
        case readmap::Kind::CardBack:
        case readmap::Kind::Suit: return QColor(255, 215, 0);
        case readmap::Kind::DigitBlack:
        case readmap::Kind::DigitGold:
        case readmap::Kind::DigitYellow:
        case readmap::Kind::Minus: return QColor(0, 220, 255);
        case readmap::Kind::Mark:
        case readmap::Kind::ChipLabel: return QColor(80, 255, 80);
        default: return QColor(255, 80, 255);
    }
}

std::uint64_t HashOf(const CExtBitmap& image) {
    std::uint64_t h = 1469598103934665603ull;
    const auto size = image.GetSize();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const COLORREF c = image.GetPixelColor(x, y) & 0xFFFFFFu;
            for (int b = 0; b < 3; ++b) {
                h ^= (c >> (8 * b)) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    return h;
}

bool NumberedBefore(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie])) ++ie;
            while (je < b.size() && digit(b[je])) ++je;
            std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

}  // namespace tavrin::studiowin
