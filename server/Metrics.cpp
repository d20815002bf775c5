// The metrics registry and its Prometheus text.
#include "Metrics.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace server {
namespace {

// Infinities and NaN are spelled as the Prometheus text format wants them. For the rest 32
// characters are ample: the shortest form of a double takes at most 24.
std::string Number(double v) {
    if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
    if (std::isnan(v)) return "NaN";
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;  // the shortest text that reads back the same
    return std::string(buf, end);
}

// The label text with one more label at its end (a histogram's "le").
std::string WithLabel(const std::string& labels, const std::string& name, const std::string& value) {
    // The value goes in unescaped, which holds because Text passes only numbers and "+Inf".
    std::string extra = name + "=\"" + value + "\"";
    if (labels.empty()) return "{" + extra + "}";
    // Drops the closing brace and puts it back after the new label: {path="x"} becomes
    // {path="x",le="0.5"}.
    return labels.substr(0, labels.size() - 1) + "," + extra + "}";
}

}  // namespace

// The first call builds the registry, and the language makes other threads wait until the families
// are declared. It is never deleted, so threads or destructors still running at exit can go on
// using it.
Metrics& Metrics::Shared() {
    static Metrics* shared = [] {
        auto* m = new Metrics;
        m->DeclareCounter(metric::kRequests, "HTTP requests answered, by route and status.");
        // From a tenth of a millisecond (a cached board) to seconds (a storage that stalls).
        m->DeclareHistogram(metric::kRequestSeconds, "Time from a complete request head to the reply written.",
                            {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5});
        m->DeclareGauge(metric::kOpenConnections, "TCP connections open now.");
        m->DeclareCounter(metric::kRefusedConnections, "Connections closed at once, by reason.");
        m->DeclareCounter(metric::kUploadsStored, "Score uploads stored.");
        m->DeclareCounter(metric::kUploadsRefused, "Score uploads refused, by reason.");
        m->DeclareCounter(metric::kFloodRefusals, "Uploads refused by the flood limit.");
        m->DeclareCounter(metric::kStorageErrors, "Storage operations that failed.");
        m->DeclareGauge(metric::kSqliteLogBytes, "Size of the SQLite write-ahead log.");
        m->DeclareHistogram(metric::kUploadBatchSize, "Uploads written together in one transaction.",
                            {1, 2, 4, 8, 16, 32, 64, 128, 256});
        return m;
    }();
    return *shared;
}

// Declaring a name again replaces its type, help and bounds but keeps its series, whose buckets
// were sized for the old bounds. Declare a histogram before its first Observe and leave its bounds
// alone afterwards.
void Metrics::Declare(const std::string& name, Type type, const std::string& help, std::vector<double> bounds) {
    std::lock_guard lock(mutex_);
    Family& f = families_[name];
    f.type = type;
    f.help = help;
    f.bounds = std::move(bounds);
}

void Metrics::DeclareCounter(const std::string& name, const std::string& help) { Declare(name, Type::kCounter, help); }
void Metrics::DeclareGauge(const std::string& name, const std::string& help) { Declare(name, Type::kGauge, help); }
void Metrics::DeclareHistogram(const std::string& name, const std::string& help, std::vector<double> bounds) {
    // Both the binary search in Observe and the running totals in Text depend on ascending bounds.
    std::sort(bounds.begin(), bounds.end());
    Declare(name, Type::kHistogram, help, std::move(bounds));
}

// The result is both the key of a series and the text written out, so the same labels in another
// order make another series. Backslash, quote and newline are escaped, so a value a"b is written
// as a\"b.
std::string Metrics::LabelText(const Labels& labels) {
    if (labels.empty()) return "";
    std::string out = "{";
    for (const auto& [k, v] : labels) {
        // Anything beyond the opening brace means a label is already there and needs a comma after
        // it.
        if (out.size() > 1) out += ',';
        out += k + "=\"";
        for (char c : v) {
            if (c == '\\') out += "\\\\";
            else if (c == '"') out += "\\\"";
            else if (c == '\n') out += "\\n";
            else out += c;
        }
        out += '"';
    }
    return out + "}";
}

// Finds or creates the series; the caller must hold `mutex_`. The reference stays valid when other
// series are added, as map nodes do not move.
Metrics::Series& Metrics::At(const std::string& name, const Labels& labels) {
    Family& f = families_[name];
    Series& s = f.series[LabelText(labels)];
    // One bucket more than there are bounds, for values above the last: nine bounds make ten
    // buckets.
    if (f.type == Type::kHistogram && s.buckets.empty()) s.buckets.assign(f.bounds.size() + 1, 0);
    return s;
}

void Metrics::Add(const std::string& name, const Labels& labels, double by) {
    std::lock_guard lock(mutex_);
    At(name, labels).value += by;
}

void Metrics::Set(const std::string& name, const Labels& labels, double value) {
    std::lock_guard lock(mutex_);
    At(name, labels).value = value;
}

// The type is left as it was, so a name must also be declared a gauge to be written as one.
// Whatever `read` refers to must live until it is replaced; an empty function removes the sample.
void Metrics::SetSource(const std::string& name, std::function<double()> read) {
    std::lock_guard lock(mutex_);
    families_[name].source = std::move(read);
}

void Metrics::Observe(const std::string& name, const Labels& labels, double value) {
    std::lock_guard lock(mutex_);
    const Family& f = families_[name];
    Series& s = At(name, labels);
    if (s.buckets.empty()) return;  // not a histogram
    // Finds the first bound not below the value, so a value equal to a bound belongs to that
    // bucket, as "le" demands. With bounds 1, 2, 4, 8, a 4 goes to index 2, a 5 to index 3 and a 9
    // to index 4, the +Inf bucket.
    auto i = std::lower_bound(f.bounds.begin(), f.bounds.end(), value) - f.bounds.begin();
    ++s.buckets[static_cast<std::size_t>(i)];
    s.sum += value;
    ++s.count;
}

std::string Metrics::Text() const {
    // Held for the whole text, so a histogram's buckets, sum and count agree with each other;
    // updates from other threads wait meanwhile.
    std::lock_guard lock(mutex_);
    std::string out;
    for (const auto& [name, f] : families_) {
        // Indexed by the value of Type, so the order must follow that enum.
        static const char* const kTypes[] = {"counter", "gauge", "histogram"};
        if (!f.help.empty()) out += "# HELP " + name + " " + f.help + "\n";
        out += "# TYPE " + name + " " + kTypes[static_cast<int>(f.type)] + "\n";
        // This sample has no labels; a value also stored under the same name without labels would
        // be a second line for the same series.
        if (f.source) out += name + " " + Number(f.source()) + "\n";
        for (const auto& [labels, s] : f.series) {
            if (f.type != Type::kHistogram) {
                out += name + labels + " " + Number(s.value) + "\n";
                continue;
            }
            // Prometheus buckets are cumulative while the stored ones are not: stored counts 3, 0,
            // 2 are written as 3, 3, 5, and the last equals the _count line.
            std::uint64_t below = 0;
            for (std::size_t i = 0; i < s.buckets.size(); ++i) {
                below += s.buckets[i];
                const std::string le = i < f.bounds.size() ? Number(f.bounds[i]) : "+Inf";
                out += name + "_bucket" + WithLabel(labels, "le", le) + " " + std::to_string(below) + "\n";
            }
            out += name + "_sum" + labels + " " + Number(s.sum) + "\n";
            out += name + "_count" + labels + " " + std::to_string(s.count) + "\n";
        }
    }
    return out;
}

}  // namespace server
