// A test fixture with an empty score store of the kind its parameter names: a fresh SQLite
// file, or a fresh schema on the PostgreSQL 15 that the test fixture started.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <pqxx/pqxx>
#include <string>

#include "ScoreStore.h"
#include "support/TestEngine.h"

namespace testing_support {

// Empty when the PostgreSQL fixture did not start.
inline std::string PostgresUri() {
    const char* file = std::getenv("TW_PG_URI_FILE");
    if (!file) return {};
    std::ifstream in(file);
    std::string uri;
    std::getline(in, uri);
    return uri;
}

// `kind` is "sqlite" (the file goes in `folder`) or "postgresql"; empty when PostgreSQL is missing.
inline std::string EmptyStoreSpec(const std::string& kind, const std::string& folder) {
    if (kind == "sqlite") return "sqlite:" + folder + "/scores.db";
    std::string uri = PostgresUri();
    if (uri.empty()) return {};
    static int counter = 0;
    std::string schema = "t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    pqxx::connection c(uri);
    pqxx::work w(c);
    w.exec("CREATE SCHEMA " + w.quote_name(schema));
    w.commit();
    return uri + "&options=-csearch_path%3D" + schema;
}

// Parameterised by "sqlite" or "postgresql".
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        spec = EmptyStoreSpec(GetParam(), dir.path());
        ASSERT_FALSE(spec.empty()) << "the PostgreSQL fixture did not start (TW_PG_URI_FILE)";
        store = server::ScoreStore::Open(spec);
    }

    TempFolder dir;
    std::string spec;
    std::unique_ptr<server::ScoreStore> store;
};

}  // namespace testing_support
