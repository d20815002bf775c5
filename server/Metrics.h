// A registry of counters, gauges and histograms that any part of the server adds to,
// written out in the Prometheus text format for /metrics.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace server {

// The families every server has. The HTTP layer fills the first three; the storage and
// the flood limiter fill the rest (a family with no series yet shows only its help).
namespace metric {
inline constexpr const char* kRequests = "tarnwhistle_http_requests_total";            // {path, status}
inline constexpr const char* kRequestSeconds = "tarnwhistle_http_request_duration_seconds";  // histogram
inline constexpr const char* kOpenConnections = "tarnwhistle_http_open_connections";    // gauge
inline constexpr const char* kRefusedConnections = "tarnwhistle_http_refused_connections_total";  // {reason}
inline constexpr const char* kUploadsStored = "tarnwhistle_uploads_stored_total";
inline constexpr const char* kUploadsRefused = "tarnwhistle_uploads_refused_total";     // {reason}
inline constexpr const char* kFloodRefusals = "tarnwhistle_flood_refusals_total";
inline constexpr const char* kStorageErrors = "tarnwhistle_storage_errors_total";
inline constexpr const char* kSqliteLogBytes = "tarnwhistle_sqlite_wal_bytes";          // gauge
inline constexpr const char* kUploadBatchSize = "tarnwhistle_upload_batch_size";        // histogram
}  // namespace metric

// Thread-safe. Names and label names must be Prometheus identifiers; label values may be
// anything (they are escaped). Adding to a name never declared declares it as a counter.
class Metrics {
public:
    using Labels = std::vector<std::pair<std::string, std::string>>;

    // The registry the server's parts share, with the families above declared.
    static Metrics& Shared();

    void DeclareCounter(const std::string& name, const std::string& help);
    void DeclareGauge(const std::string& name, const std::string& help);
    // `bounds` are the upper bounds of the buckets, ascending; +Inf is added.
    void DeclareHistogram(const std::string& name, const std::string& help, std::vector<double> bounds);

    void Add(const std::string& name, const Labels& labels = {}, double by = 1);
    void Set(const std::string& name, const Labels& labels, double value);
    // A gauge read when the text is written (a file's size, a count kept elsewhere); `read`
    // runs under the registry's lock and must not call it.
    void SetSource(const std::string& name, std::function<double()> read);
    void Observe(const std::string& name, const Labels& labels, double value);

    // Every family in name order, each with its HELP and TYPE lines.
    std::string Text() const;

private:
    enum class Type { kCounter, kGauge, kHistogram };
    struct Series {
        double value = 0;
        std::vector<std::uint64_t> buckets;  // not cumulative; the last is +Inf
        double sum = 0;
        std::uint64_t count = 0;
    };
    struct Family {
        Type type = Type::kCounter;
        std::string help;
        std::vector<double> bounds;
        std::function<double()> source;
        std::map<std::string, Series> series;  // by the label text, "{a=\"b\"}" or ""
    };

    void Declare(const std::string& name, Type type, const std::string& help, std::vector<double> bounds = {});
    Series& At(const std::string& name, const Labels& labels);
    static std::string LabelText(const Labels& labels);

    mutable std::mutex mutex_;
    std::map<std::string, Family> families_;
};

}  // namespace server
