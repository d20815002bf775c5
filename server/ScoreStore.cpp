// Choosing the storage from the --db option; the waiting form of an upload.
#include "ScoreStore.h"

#include <future>
#include <stdexcept>

#include "PostgresScoreStore.h"
#include "SqliteScoreStore.h"

namespace server {

void ScoreStore::AddUpload(const std::string& game, const std::string& name, const std::string& device,
                           std::int64_t score, std::int64_t atMs) {
    // Shared: the writer may still be inside set_value when this call returns.
    auto stored = std::make_shared<std::promise<void>>();
    auto done = stored->get_future();
    AddUploadAsync({game, name, device, score, atMs}, [stored](const Upload&, std::exception_ptr error) {
        if (error) stored->set_exception(error);
        else stored->set_value();
    });
    done.get();
}

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& spec, int connections, std::size_t queueCapacity) {
    if (spec.rfind("sqlite:", 0) == 0) {
        std::string path = spec.substr(7);
        if (path.empty()) throw std::runtime_error("--db sqlite: needs a file path");
        return std::make_unique<SqliteScoreStore>(path, SqliteScoreStore::kDefaultReaders, queueCapacity);
    }
    if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresScoreStore>(spec, connections, queueCapacity);
    throw std::runtime_error("--db wants sqlite:PATH or postgresql://URI");
}

}  // namespace server
