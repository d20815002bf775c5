// Fuzz target: a score table reply of any bytes, parsed and shown on twenty rows as the
// leaderboard does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UILabel.h"
#include "profile/LeaderBoard.h"
#include "profile/LeaderBoardItem.h"
#include "profile/ScoreProtocol.h"
#include "text/TextUnits.h"
#include "ui/Menu2D.h"

namespace {

constexpr std::size_t kRows = 20;

// One engine and one list of rows for the whole run, as the leaderboard screen has.
LeaderBoard& Board() {
    static eng::Engine engine;
    static LeaderBoard* board = [] {
        eng::Scene& scene = engine.scene();
        eng::GameObject* content = scene.CreateObject("Content");
        auto* b = content->AddComponent<LeaderBoard>();
        for (std::size_t i = 0; i < kRows; ++i) {
            eng::GameObject* row = scene.CreateObject("Row" + std::to_string(i + 1), &content->transform());
            auto* item = row->AddComponent<LeaderBoardItem>();
            item->Name = scene.CreateObject("Name", &row->transform())->AddComponent<eng::UILabel>();
            item->Score = scene.CreateObject("Score", &row->transform())->AddComponent<eng::UILabel>();
            b->items.push_back(item);
        }
        return b;
    }();
    return *board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    LeaderBoard& board = Board();
    // Rows left from the previous input: every one is written or blanked below, or must
    // be cleared as the download does first.
    for (auto& item : board.items) item->Fill(99, "stale", "stale");
    for (auto& item : board.items) item->Clear();
    const auto entries = ScoreProtocol::ParseTable(reply, board.items.size());
    fuzz::Check(entries.size() <= board.items.size(), "more entries than rows");
    fuzz::Check(ScoreProtocol::IsSuccess(reply) || entries.empty(), "entries from a failed reply");
    board.ShowTable(entries, Menu2D::FormatNum);
    for (std::size_t i = 0; i < board.items.size(); ++i) {
        const std::string& name = board.items[i]->Name->text();
        const std::string& score = board.items[i]->Score->text();
        fuzz::Check(TextUnits::Valid(name) == name && TextUnits::Valid(score) == score, "a row holds broken UTF-8");
        const bool filled = i < entries.size() && entries[i].wellFormed;
        if (!filled) {
            fuzz::Check(name.empty() && score.empty(), "a row without a good entry is not blank");
            continue;
        }
        fuzz::Check(name.find(LeaderBoardItem::RankLabel(static_cast<int>(i) + 1)) != std::string::npos,
                    "a filled row lacks its rank");
        fuzz::Check(name.find('\n') == std::string::npos && name.find('#') == std::string::npos,
                    "a name holds a line break or a hash");
        fuzz::Check(score.size() <= entries[i].score.size() * 2 + 1, "a score grew past its groups");
    }
    return 0;
}
