#include "studio/Pictures.h"

namespace tavrin::studio {

const char* PartName(Part part) {
    switch (part) {
        case Part::Rank: return "rank";
        case Part::Suit: return "suit";
        case Part::Digit: return "digit";
        case Part::Sign: return "sign";
        case Part::Shown: return "shown";
    }
    return "rank";
}

std::optional<Part> ParsePart(std::string_view text) {
    for (Part p : {Part::Rank, Part::Suit, Part::Digit, Part::Sign, Part::Shown})
        if (text == PartName(p)) return p;
    return std::nullopt;
}

const std::string& Picture::Field() const {
    static const std::string none;
    return seen.empty() ? none : seen.front().field;
}

Picture* PictureSet::Find(int id) {
    for (Picture& p : pictures)
        if (p.id == id) return &p;
    return nullptr;
}
const Picture* PictureSet::Find(int id) const {
    for (const Picture& p : pictures)
        if (p.id == id) return &p;
    return nullptr;
}
int PictureSet::Unnamed() const {
    int n = 0;
    for (const Picture& p : pictures) n += p.name ? 0 : 1;
    return n;
}

PictureSet GroupPictures(const std::vector<Frame>&, const GroupOptions&) { return {}; }
bool IsValidName(Part, const std::string&, const std::string&) { return false; }
std::vector<std::string> NamesFor(Part, const std::string&) { return {}; }
bool SetName(PictureSet&, int, const std::optional<std::string>&, std::string& error) {
    error = "not yet";
    return false;
}
bool FrameLabels(const PictureSet&, const std::vector<Frame>&, std::vector<TableFields>&, std::vector<std::string>&) {
    return false;
}
bool FramesUnchanged(const PictureSet&, const std::vector<Frame>&, std::string&) { return false; }
std::string PicturesToJson(const PictureSet&) { return "{}"; }
bool ParsePicturesJson(std::string_view, PictureSet&, std::string&) { return false; }
bool WritePictures(const std::string&, const PictureSet&, std::string&) { return false; }
bool ReadPictures(const std::string&, PictureSet&, std::string&) { return false; }
bool LearnFromPictures(const PictureSet&, std::vector<Frame>, const LearnOptions&, PicturesLearn&,
                       std::vector<std::string>&) {
    return false;
}

}  // namespace tavrin::studio
