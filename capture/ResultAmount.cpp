// The amount printed on the end-of-game panel, read from this cycle's window snapshot.

#include "capture/GameScreen.h"
#include "capture/ReadingMap.h"

namespace tavrin {

int GameScreen::ReadResultAmount() {
    int ox = 0, oy = 0;
    GetOrigin(ox, oy);
    m_recog.Init(m_hWnd.load(), Point{ox, oy}, 2001);
    // White digits on black, up and to the left of the panel's edge image.
    const readmap::Offsets& r = readmap::kPanelAmount;
    const std::string text = m_recog.ReadText(m_snapshot, ox + r.left, oy + r.top, ox + r.right, oy + r.bottom,
                                              0x00FFFFFF, 0x00000000, 25, 1, GlyphTrim::On);
    return TextRecog::ParseNumber(text);
}

}  // namespace tavrin
