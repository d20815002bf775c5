// The include reader and the arrow rules of the source tree.
#include "IncludeArrows.h"

#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace layering {
namespace fs = std::filesystem;
namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The area of a path relative to the root: "main", "scene", "game/<sub>", "engine/<sub>",
// "server", or "" for anything else.
std::string AreaOf(const std::string& path) {
    if (path == "src/main.cpp") return "main";
    if (StartsWith(path, "server/")) return "server";
    if (!StartsWith(path, "src/")) return "";
    std::string rest = path.substr(4);
    auto slash = rest.find('/');
    if (slash == std::string::npos) return "";
    std::string top = rest.substr(0, slash);
    if (top == "scene") return "scene";
    if (top != "engine") return "game/" + top;
    std::string inner = rest.substr(slash + 1);
    auto next = inner.find('/');
    return next == std::string::npos ? "" : "engine/" + inner.substr(0, next);
}

bool IsEngine(const std::string& area) { return StartsWith(area, "engine/"); }
bool IsGame(const std::string& area) { return StartsWith(area, "game/"); }

// The back-end files: the SDL and OpenAL folder and the curl client of the net area.
bool IsBackEnd(const std::string& path) {
    return StartsWith(path, "src/engine/sdl/") ||
           (StartsWith(path, "src/engine/net/") && fs::path(path).filename().string().find("Curl") != std::string::npos);
}

bool IsBackEndLibrary(const std::string& target) {
    for (const char* p : {"SDL", "AL/", "curl/", "fontconfig/"})
        if (StartsWith(target, p)) return true;
    return false;
}

// Files kept to the standard library, so that they and their tests stand without the
// engine: their quoted includes name only one another and plain util code.
const char* const kPlainFiles[] = {"src/maze/MazeGrid2d", "src/maze/LiveSlots", "src/maze/TakeList"};

bool IsPlainFile(const std::string& path) {
    const std::string stem = (fs::path(path).parent_path() / fs::path(path).stem()).generic_string();
    return std::find(std::begin(kPlainFiles), std::end(kPlainFiles), stem) != std::end(kPlainFiles);
}

// The standard library's headers have neither a folder nor an extension.
bool IsStandardHeader(const std::string& target) { return target.find_first_of("./") == std::string::npos; }

std::string Where(const Include& i) { return i.from + ":" + std::to_string(i.line) + " includes " + i.target; }

// The rule a single arrow breaks, or "".
std::string Broken(const Include& i, const std::string& targetPath, const std::set<std::string>& plainUtil) {
    const std::string from = AreaOf(i.from);
    if (IsPlainFile(i.from)) {
        const bool fine = i.angled ? IsStandardHeader(i.target)
                                   : !targetPath.empty() && (IsPlainFile(targetPath) || plainUtil.count(targetPath));
        if (!fine) return "a plain file includes more than the standard library";
    }
    if (i.angled || targetPath.empty()) {
        if (IsBackEndLibrary(i.target) && from != "main" && !IsBackEnd(i.from))
            return "a back end's library header outside the back ends";
        if (StartsWith(i.target, "box2d/") && from != "engine/physics") return "Box2D outside the physics area";
        return "";
    }
    const std::string to = AreaOf(targetPath);
    if (from == "server" && to == "server") return "";
    if (from == "server")
        return StartsWith(targetPath, "src/util/") && plainUtil.count(targetPath)
                   ? ""
                   : "the server includes game or engine code";
    if (IsEngine(from) && !IsEngine(to)) return "the engine includes game code";
    if (from == "engine/core" && to != "engine/core") return "the engine core includes another engine area";
    if (IsBackEnd(targetPath) && !IsBackEnd(i.from) && from != "main") return "a back end included outside main";
    if (StartsWith(targetPath, "src/engine/physics/internal/") && from != "engine/physics")
        return "the physics internals included outside the physics area";
    if (IsGame(from) && (to == "scene" || to == "main")) return "a game subsystem includes the scene or main";
    if (from == "scene" && to == "main") return "the scene includes main";
    return "";
}

// Area to area, each arrow with the first include line that draws it.
using Edges = std::map<std::string, std::map<std::string, std::string>>;

// One circle among the areas of `edges`, as "a -> b (file:line) -> a (file:line)", or "".
std::string Circle(const Edges& edges) {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string found;
    std::function<void(const std::string&)> visit = [&](const std::string& a) {
        state[a] = 1;
        path.push_back(a);
        auto it = edges.find(a);
        if (it != edges.end())
            for (const auto& [b, _] : it->second) {
                if (!found.empty()) break;
                if (state[b] == 1) {
                    auto start = std::find(path.begin(), path.end(), b);
                    found = b;
                    for (auto p = start; p != path.end(); ++p) {
                        const std::string& next = p + 1 == path.end() ? b : *(p + 1);
                        found += " -> " + next + " (" + edges.at(*p).at(next) + ")";
                    }
                } else if (state[b] == 0) {
                    visit(b);
                }
            }
        path.pop_back();
        state[a] = 2;
    };
    for (const auto& [a, _] : edges)
        if (found.empty() && state[a] == 0) visit(a);
    return found;
}

// ---- The main camera's hand-overs --------------------------------------------------------
// The flow, the maze generator and the player controller share the main camera. Each
// reaches another by including its folder's headers or by finding it on the camera
// (GetComponent, or a Handle to it or to an interface it implements); only the arrows of
// the table are allowed. With the flow the only one that reaches, neither of the other two
// can call back into it: the built level goes back through the build the flow awaits, and
// the player reports through the LevelFlow the flow hands it with each level.
struct CameraBehaviour {
    const char* role;
    const char* className;
    const char* stem;  // its header and source, without the extension
};
const CameraBehaviour kCamera[] = {
    {"the flow", "MainControl", "src/game/MainControl"},
    {"the generator", "MazeGenerator2d", "src/maze/MazeGenerator2d"},
    {"the player", "Control2D", "src/actors/Control2D"},
};
struct HandOver {
    const char* from;
    const char* to;
    const char* what;
};
// clang-format off
const HandOver kHandOvers[] = {
    // from        to                what
    {"the flow",   "the generator",  "the level's plan, answered by the build the flow awaits"},
    {"the flow",   "the player",     "the built level's start definition, its end, the bubbles"},
};
// clang-format on

bool HandedOver(const std::string& from, const std::string& to) {
    for (const HandOver& h : kHandOvers)
        if (from == h.from && to == h.to) return true;
    return false;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names each behaviour is found by: its class and the interfaces it implements, read
// from its class line ("class MainControl : public eng::Behaviour, public LevelFlow {").
std::map<std::string, std::string> NamesOfRoles(const fs::path& root) {
    std::map<std::string, std::string> roleOf;
    for (const CameraBehaviour& b : kCamera) {
        roleOf[b.className] = b.role;
        const std::string text = ReadText(root / (std::string(b.stem) + ".h"));
        const std::regex line("class\\s+" + std::string(b.className) + "\\s*(?:final\\s*)?:([^{]*)\\{");
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        static const std::regex base(R"((?:public|protected|private)\s+([\w:]+))");
        const std::string bases = m[1].str();
        for (auto it = std::sregex_iterator(bases.begin(), bases.end(), base); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1].str();
            if (!StartsWith(name, "eng::")) roleOf[name] = b.role;
        }
    }
    return roleOf;
}

// One line per reach among the three that the table does not allow.
std::vector<std::string> CameraReaches(const fs::path& root, const std::vector<Include>& includes,
                                       const std::function<std::string(const Include&)>& resolve) {
    std::vector<std::string> out;
    auto roleOfArea = [](const std::string& area) -> std::string {
        for (const CameraBehaviour& b : kCamera)
            if (AreaOf(std::string(b.stem) + ".h") == area) return b.role;
        return "";
    };
    auto roleOfFile = [](const std::string& path) -> std::string {
        const std::string stem = (fs::path(path).parent_path() / fs::path(path).stem()).generic_string();
        for (const CameraBehaviour& b : kCamera)
            if (stem == b.stem) return b.role;
        return "";
    };
    auto report = [&](const std::string& from, const std::string& to, const std::string& where) {
        if (to.empty() || to == from || HandedOver(from, to)) return;
        out.push_back(where + ": " + from + " reaches " + to + " outside the camera's hand-over table");
    };
    for (const Include& i : includes) {
        const std::string from = roleOfFile(i.from);
        const std::string target = resolve(i);
        if (!from.empty() && !target.empty()) report(from, roleOfArea(AreaOf(target)), Where(i));
    }
    const auto roleOf = NamesOfRoles(root);
    static const std::regex lookup(R"((?:GetComponents?(?:InChildren|InParent)?|Handle)\s*<\s*([\w:]+)\s*>)");
    for (const CameraBehaviour& b : kCamera)
        for (const char* ext : {".h", ".cpp"}) {
            const std::string file = std::string(b.stem) + ext;
            std::ifstream in(root / file);
            std::string text;
            for (int line = 1; std::getline(in, text); ++line)
                for (auto it = std::sregex_iterator(text.begin(), text.end(), lookup); it != std::sregex_iterator(); ++it) {
                    auto found = roleOf.find((*it)[1].str());
                    if (found != roleOf.end())
                        report(b.role, found->second, file + ":" + std::to_string(line) + " finds " + found->first);
                }
        }
    return out;
}

}  // namespace

std::vector<Include> ReadIncludes(const fs::path& root) {
    static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    for (const char* top : {"src", "server"}) {
        if (!fs::is_directory(root / top)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc")) files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                ++line;
                std::smatch m;
                if (std::regex_search(text, m, pattern))
                    out.push_back({fs::relative(file, root).generic_string(), m[2].str(), m[1].str() == "<", line});
            }
        }
    }
    return out;
}

std::vector<std::string> Violations(const fs::path& root) {
    const auto includes = ReadIncludes(root);
    // A quoted include names a file below src/ (or beside the including file).
    auto resolve = [&](const Include& i) -> std::string {
        if (i.angled) return "";
        for (const fs::path& p : {fs::path("src") / i.target, fs::path(i.from).parent_path() / i.target})
            if (fs::exists(root / p)) return p.lexically_normal().generic_string();
        return "";
    };
    // util headers the server may share: plain code that includes nothing of the engine,
    // a header that includes nothing at all among them.
    std::set<std::string> plainUtil;
    std::set<std::string> impureUtil;
    for (const Include& i : includes)
        if (StartsWith(i.from, "src/util/") && !i.angled && !StartsWith(resolve(i), "src/util/")) impureUtil.insert(i.from);
    if (fs::is_directory(root / "src/util"))
        for (const auto& e : fs::recursive_directory_iterator(root / "src/util")) {
            const std::string path = fs::relative(e.path(), root).generic_string();
            if (e.is_regular_file() && !impureUtil.count(path)) plainUtil.insert(path);
        }

    std::vector<std::string> out;
    Edges gameEdges, engineEdges;
    for (const Include& i : includes) {
        const std::string target = resolve(i);
        if (std::string rule = Broken(i, target, plainUtil); !rule.empty()) out.push_back(Where(i) + ": " + rule);
        if (target.empty()) continue;
        const std::string a = AreaOf(i.from), b = AreaOf(target);
        if (a == b) continue;
        const std::string at = i.from + ":" + std::to_string(i.line);
        if (IsGame(a) && IsGame(b)) gameEdges[a].emplace(b, at);
        if (IsEngine(a) && IsEngine(b)) engineEdges[a].emplace(b, at);
    }
    if (auto c = Circle(gameEdges); !c.empty()) out.push_back("a circle among the game subsystems: " + c);
    if (auto c = Circle(engineEdges); !c.empty()) out.push_back("a circle among the engine areas: " + c);
    for (std::string& reach : CameraReaches(root, includes, resolve)) out.push_back(std::move(reach));
    return out;
}

}  // namespace layering
