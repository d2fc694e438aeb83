#include "history/Csv.h"

#include <ctime>

#include "history/Summary.h"

namespace tavrin::history {

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += CsvField(fields[i]);
    }
    return line + "\r\n";
}

std::string IsoTime(std::int64_t ms) { return FormatUtc(ms, "%Y-%m-%dT%H:%M:%SZ"); }

std::string HandsCsv(const std::vector<HandRow>& hands) {
    std::string csv = CsvRecord({"session", "game", "seq", "played_at", "bet", "player_cards", "player_final",
                                 "dealer_cards", "up_card", "sleeve_card", "insurance_offered", "insurance_taken",
                                 "result", "true_count"});
    for (const HandRow& h : hands) {
        csv += CsvRecord({std::to_string(h.sessionId), std::to_string(h.game), std::to_string(h.seq),
                          IsoTime(h.playedAt), std::to_string(h.bet), h.playerCards, h.playerFinal, h.dealerCards,
                          h.upCard, h.sleeveCard, h.insuranceOffered ? "1" : "0",
                          h.insuranceTaken < 0 ? "" : std::to_string(h.insuranceTaken), std::to_string(h.result),
                          std::to_string(h.trueCount)});
    }
    return csv;
}

std::string DecisionsCsv(const std::vector<DecisionRow>& decisions) {
    std::string csv = CsvRecord({"session", "hand_seq", "order", "cards_in_view", "advice", "reason", "true_count",
                                 "move", "made_by", "hand_result"});
    for (const DecisionRow& d : decisions) {
        csv += CsvRecord({std::to_string(d.sessionId), std::to_string(d.handSeq), std::to_string(d.order),
                          d.cardsInView, std::string(1, d.advice), d.reason, std::to_string(d.trueCount),
                          std::string(1, d.move), d.byAutoPlay ? "auto-play" : "player",
                          std::to_string(d.handResult)});
    }
    return csv;
}

}  // namespace tavrin::history
