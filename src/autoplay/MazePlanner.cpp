// Breadth-first search over the carved maze.
#include "autoplay/MazePlanner.h"

#include <algorithm>
#include <cmath>

#include "maze/MazeGridViews.h"

namespace {
constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};
int Side(int dx, int dy) { return dx == 1 ? 0 : dx == -1 ? 1 : dy == 1 ? 2 : 3; }
}  // namespace

MazePlanner::MazePlanner(int size, const WallPoints& vert, const WallPoints& horiz)
    : size_(size), open_(static_cast<size_t>(size * size), 0) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            unsigned char bits = 0;
            if (x + 1 < size && !vert.Contains({fx + 0.5f, fy})) bits |= 1;
            if (x > 0 && !vert.Contains({fx - 0.5f, fy})) bits |= 2;
            if (y + 1 < size && !horiz.Contains({fx, fy + 0.5f})) bits |= 4;
            if (y > 0 && !horiz.Contains({fx, fy - 0.5f})) bits |= 8;
            open_[static_cast<size_t>(y * size + x)] = bits;
        }
}

bool MazePlanner::Open(Cell c, int dx, int dy) const {
    if (!Inside(c)) return false;
    return (open_[static_cast<size_t>(Index(c))] >> Side(dx, dy)) & 1;
}

std::vector<int> MazePlanner::Distances(Cell from) const { return Search(from, -1); }

std::vector<int> MazePlanner::Search(Cell from, int stopAt) const {
    std::vector<int> dist(open_.size(), -1);
    if (!Inside(from)) return dist;
    // Over cell indices: the open bits already keep every step inside the grid. The bot
    // asks this about every second on a 60 x 60 maze, inside a frame.
    const int step[4] = {1, -1, size_, -size_};  // the sides of the open bits, in order
    std::vector<int> queue;
    queue.reserve(open_.size());
    queue.push_back(Index(from));
    dist[static_cast<size_t>(queue.front())] = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        const int c = queue[head];
        const unsigned bits = open_[static_cast<size_t>(c)];
        const int next = dist[static_cast<size_t>(c)] + 1;
        for (int d = 0; d < 4; ++d) {
            if (!((bits >> d) & 1u)) continue;
            int& nd = dist[static_cast<size_t>(c + step[d])];
            if (nd >= 0) continue;
            nd = next;
            // Every cell nearer than this one is known by now: all a walk back needs.
            if (c + step[d] == stopAt) return dist;
            queue.push_back(c + step[d]);
        }
    }
    return dist;
}

std::vector<MazePlanner::Cell> MazePlanner::Path(Cell from, Cell to) const {
    if (!Inside(from) || !Inside(to)) return {};
    // Walk back from the goal along falling distances.
    std::vector<int> dist = Search(to, Index(from));
    if (dist[static_cast<size_t>(Index(from))] < 0) return {};
    std::vector<Cell> path{from};
    Cell c = from;
    while (!(c == to)) {
        int here = dist[static_cast<size_t>(Index(c))];
        for (int d = 0; d < 4; ++d) {
            if (!Open(c, kDx[d], kDy[d])) continue;
            Cell n{c.x + kDx[d], c.y + kDy[d]};
            if (dist[static_cast<size_t>(Index(n))] == here - 1) {
                c = n;
                break;
            }
        }
        path.push_back(c);
    }
    return path;
}

MazePlanner::Cell MazePlanner::CellAt(eng::Vec2 w) const {
    float half = size_ * 0.5f;
    int x = static_cast<int>(std::floor(w.x + half));
    int y = static_cast<int>(std::floor(w.y + half));
    return {std::clamp(x, 0, size_ - 1), std::clamp(y, 0, size_ - 1)};
}

eng::Vec2 MazePlanner::CentreOf(Cell c) const {
    float shift = size_ * 0.5f - 0.5f;
    return {c.x - shift, c.y - shift};
}
