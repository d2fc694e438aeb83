#include "tools/art/LayoutJson.h"

#include <sstream>

#include "tools/art/GameLayout.h"
#include "tools/art/Skin.h"

namespace tavrin::art {

namespace L = layout;

namespace {

std::string At(const char* sprite, int x, int y) {
    std::ostringstream o;
    o << "{\"sprite\": \"" << sprite << "\", \"x\": " << x << ", \"y\": " << y << "}";
    return o.str();
}

std::string Button(const char* sprite, L::Place p, int clickX, int clickY) {
    std::ostringstream o;
    o << "{\"sprite\": \"" << sprite << "\", \"x\": " << p.x << ", \"y\": " << p.y
      << ", \"click\": [" << clickX << ", " << clickY << "]}";
    return o.str();
}

std::string Row(const L::Row& r) {
    std::ostringstream o;
    o << "\"" << r.name << "\": {\"x\": " << r.glyphX - L::kGlyphDX << ", \"y\": " << r.glyphY - L::kGlyphDY
      << ", \"max\": " << r.maxCards << "}";
    return o.str();
}

std::string SkinList() {
    std::string list;
    for (TableSkin s : AllSkins()) list += std::string(list.empty() ? "" : ", ") + "\"" + SkinName(s) + "\"";
    return list;
}

}  // namespace

std::string LayoutJson() {
    std::ostringstream o;
    o << "{\n"
      << "  \"version\": 1,\n"
      << "  \"about\": \"Game-area coordinates (x right, y down) of every element of every screen. "
         "Sprites are files of a skin's folder, practice/skins/<skin>; every skin has the same files "
         "at the same sizes. The colour 'transparent' is not drawn. Cards, digits and words are "
         "drawn left to right in the order listed; 'click' is where a player clicks, in game-area "
         "coordinates.\",\n"
      << "  \"skins\": [" << SkinList() << "],\n"
      << "  \"gameArea\": {\"width\": " << L::kGameW << ", \"height\": " << L::kGameH << "},\n"
      << "  \"transparent\": [255, 0, 255],\n"
      << "  \"anchor\": {\"x\": " << L::kAnchorX << ", \"y\": " << L::kAnchorY << "},\n"
      << "  \"screens\": {\"table\": \"table.bmp\", \"blank\": \"blank.bmp\", \"badge\": \"badge_screen.bmp\"},\n"
      << "  \"medallion\": " << At("medallion.bmp", L::kMedallionX, L::kMedallionY) << ",\n"
      << "  \"cards\": {\n"
      << "    \"width\": " << L::kCardW << ", \"height\": " << L::kCardH << ", \"step\": " << L::kCardStep << ",\n"
      << "    \"face\": \"card_{rank}{suit}.bmp\", \"back\": \"card_back.bmp\",\n"
      << "    \"ranks\": [\"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\", \"10\", \"J\", \"Q\", \"K\", \"A\"],\n"
      << "    \"suits\": [\"d\", \"h\", \"s\", \"c\"],\n"
      << "    \"rows\": {" << Row(L::kDealerRow) << ", " << Row(L::kPlayerRow) << ", " << Row(L::kLeftRow)
      << ", " << Row(L::kRightRow) << "},\n"
      << "    \"sleeve\": {\"x\": " << L::kSleeveCard.x << ", \"y\": " << L::kSleeveCard.y << "}\n"
      << "  },\n"
      << "  \"sleeve\": {\"filled\": " << At("sleeve_cuff.bmp", L::kSleeveCuff.x, L::kSleeveCuff.y)
      << ", \"empty\": " << At("sleeve_cuff_empty.bmp", L::kSleeveCuff.x, L::kSleeveCuff.y)
      << ", \"click\": [446, 480]},\n"
      << "  \"buttons\": {\n"
      << "    \"hit\": " << Button("button_hit.bmp", L::kHitButton, 210, 435) << ",\n"
      << "    \"stand\": " << Button("button_stand.bmp", L::kStandButton, 280, 435) << ",\n"
      << "    \"double\": " << Button("button_double.bmp", L::kDoubleButton, 150, 435) << ",\n"
      << "    \"split\": " << Button("button_split.bmp", L::kSplitButton, 340, 435) << ",\n"
      << "    \"betDown\": " << Button("button_betdown.bmp", L::kBetDownButton, 154, 450) << ",\n"
      << "    \"deal\": " << Button("button_deal.bmp", L::kDealButton, 245, 460) << ",\n"
      << "    \"betUp\": " << Button("button_betup.bmp", L::kBetUpButton, 340, 446) << "\n"
      << "  },\n"
      << "  \"betsSign\": " << At("bets_sign.bmp", L::kBetsSign.x, L::kBetsSign.y) << ",\n"
      << "  \"bet\": {\"plaque\": " << At("bet_plaque.bmp", L::kBetPlaque.x, L::kBetPlaque.y)
      << ", \"digits\": {\"x\": " << L::kBetDigits.x << ", \"y\": " << L::kBetDigits.y
      << ", \"sprite\": \"bet_digit_{d}.bmp\", \"gap\": 0}},\n"
      << "  \"chip\": {\"x\": " << L::kChip.x << ", \"y\": " << L::kChip.y
      << ", \"values\": [5, 10, 15, 20, 25, 50], \"sprite\": \"chip_{value}.bmp\"},\n"
      << "  \"message\": {\n"
      << "    \"bar\": " << At("message_bar.bmp", L::kMessageBar.x, L::kMessageBar.y) << ",\n"
      << "    \"textY\": " << L::kMessageTextY << ", \"wordRight\": " << L::kMessageWordRight
      << ", \"amountX\": " << L::kMessageAmountX << ",\n"
      << "    \"words\": {\"win\": \"message_you_win.bmp\", \"loss\": \"message_you_lose.bmp\", "
         "\"push\": \"message_push.bmp\", \"result\": \"message_result.bmp\"},\n"
      << "    \"newShoe\": " << At("message_new_shoe_in_play.bmp", L::kNewShoeTextX, L::kMessageTextY) << ",\n"
      << "    \"digit\": \"message_digit_{d}.bmp\", \"minus\": \"message_minus.bmp\", \"gap\": 0\n"
      << "  },\n"
      << "  \"prompts\": {\n"
      << "    \"seat\": {\"box\": " << At("prompt_seat.bmp", L::kSeatBox.x, L::kSeatBox.y) << ", \"buttons\": ["
      << Button("prompt_button_sit.bmp", L::kSeatButton, 240, 340) << "]},\n"
      << "    \"ok\": {\"box\": " << At("prompt_ok.bmp", L::kOkBox.x, L::kOkBox.y) << ", \"buttons\": ["
      << Button("prompt_button_ok.bmp", L::kOkButton, 246, 248) << "]},\n"
      << "    \"ok-lower\": {\"box\": " << At("prompt_ok-lower.bmp", L::kOkLowerBox.x, L::kOkLowerBox.y)
      << ", \"buttons\": [" << Button("prompt_button_ok.bmp", L::kOkLowerButton, 242, 333) << "]},\n"
      << "    \"shuffle\": {\"box\": " << At("prompt_shuffle.bmp", L::kShuffleBox.x, L::kShuffleBox.y)
      << ", \"picture\": " << At("shuffle_picture.bmp", L::kShufflePicture.x, L::kShufflePicture.y)
      << ", \"buttons\": [" << Button("prompt_button_ok.bmp", L::kShuffleButton, 235, 398) << "]},\n"
      << "    \"insurance\": {\"box\": " << At("prompt_insurance.bmp", L::kInsuranceBox.x, L::kInsuranceBox.y)
      << ", \"buttons\": [" << Button("prompt_button_yes.bmp", L::kYesButton, 193, 276) << ", "
      << Button("prompt_button_no.bmp", L::kNoButton, 256, 276) << "]}\n"
      << "  },\n"
      << "  \"badge\": {\"digits\": {\"x\": " << L::kBadgeDigits.x << ", \"y\": " << L::kBadgeDigits.y
      << ", \"sprite\": \"gold_digit_{d}.bmp\", \"gap\": 0}},\n"
      << "  \"window\": {\n"
      << "    \"page\": \"page_tile.bmp\", \"browserBar\": \"browser_bar.bmp\",\n"
      << "    \"frame\": {\"sprite\": \"game_frame.bmp\", \"dx\": -6, \"dy\": -6},\n"
      << "    \"resultPanel\": {\"sprite\": \"result_panel.bmp\", \"dx\": " << L::kPanelDX << ", \"dy\": " << L::kPanelDY
      << ", \"about\": \"dx, dy relative to the anchor point; digits are bottom-aligned, white on black\""
      << ", \"digits\": {\"dx\": " << L::kResultDigitsDX << ", \"dy\": " << L::kResultDigitsDY
      << ", \"height\": 13, \"sprite\": \"result_digit_{d}.bmp\", \"gap\": " << L::kResultDigitGap << "}"
      << ", \"dismiss\": [11, -6, 123, 21]}\n"
      << "  }\n"
      << "}\n";
    return o.str();
}

}  // namespace tavrin::art
