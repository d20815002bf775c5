// Choosing the storage from the --db option.
#include "ScoreStore.h"

#include <stdexcept>

#include "PostgresScoreStore.h"
#include "SqliteScoreStore.h"

namespace server {

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& spec, int connections) {
    if (spec.rfind("sqlite:", 0) == 0) {
        std::string path = spec.substr(7);
        if (path.empty()) throw std::runtime_error("--db sqlite: needs a file path");
        return std::make_unique<SqliteScoreStore>(path);
    }
    if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresScoreStore>(spec, connections);
    throw std::runtime_error("--db wants sqlite:PATH or postgresql://URI");
}

}  // namespace server
