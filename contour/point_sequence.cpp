/*
 * Keeps points in order in a treap whose nodes are indices into parallel vectors. Joining and
 * splitting recurse down the tree, and update_node repairs sizes and parent links on the way back
 * up. Positions are found by climbing those links, so a tree's root has to have parent -1.
 */
#include "contour/point_sequence.hpp"

namespace gw {

namespace {

// The size of node n from its children, and the children's parent links.
void update_node(PointSequence& s, int n) {
    const auto k = static_cast<std::size_t>(n);
    s.size[k] = 1 + sequence_size(s, s.left[k]) + sequence_size(s, s.right[k]);
    if (s.left[k] >= 0) s.parent[static_cast<std::size_t>(s.left[k])] = n;
    if (s.right[k] >= 0) s.parent[static_cast<std::size_t>(s.right[k])] = n;
}

} // namespace

void clear_sequence(PointSequence& s) {
    s.point.clear();
    s.left.clear();
    s.right.clear();
    s.parent.clear();
    s.size.clear();
    s.priority.clear();
    s.root = -1;
}

int new_point(PointSequence& s, const PolygonPoint& p) {
    // xorshift32: a fixed sequence, so every run builds the same tree.
    s.seed ^= s.seed << 13;
    s.seed ^= s.seed >> 17;
    s.seed ^= s.seed << 5;
    s.point.push_back(p);
    s.left.push_back(-1);
    s.right.push_back(-1);
    s.parent.push_back(-1);
    s.size.push_back(1);
    s.priority.push_back(s.seed);
    return static_cast<int>(s.point.size()) - 1;
}

int join_sequences(PointSequence& s, int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    // The higher priority goes on top, which keeps the tree shallow on average. The returned
    // root's own parent link is not touched here, so a and b should come in as roots.
    if (s.priority[static_cast<std::size_t>(a)] > s.priority[static_cast<std::size_t>(b)]) {
        const auto k = static_cast<std::size_t>(a);
        s.right[k] = join_sequences(s, s.right[k], b);
        update_node(s, a);
        return a;
    }
    const auto k = static_cast<std::size_t>(b);
    s.left[k] = join_sequences(s, a, s.left[k]);
    update_node(s, b);
    return b;
}

void split_sequence(PointSequence& s, int n, int count, int& first, int& second) {
    if (n < 0) {
        first = second = -1;
        return;
    }
    const auto k = static_cast<std::size_t>(n);
    s.parent[k] = -1;
    if (sequence_size(s, s.left[k]) >= count) {
        // The child's slot also receives the rest of the left part. No vector grows during a
        // split, so the reference stays valid.
        split_sequence(s, s.left[k], count, first, s.left[k]);
        update_node(s, n);
        second = n;
    } else {
        // Node n and its left part are already taken: for count 5 with 3 points on the left, 1
        // more comes from the right.
        split_sequence(s, s.right[k], count - sequence_size(s, s.left[k]) - 1, s.right[k], second);
        update_node(s, n);
        first = n;
    }
    if (first >= 0) s.parent[static_cast<std::size_t>(first)] = -1;
    if (second >= 0) s.parent[static_cast<std::size_t>(second)] = -1;
}

int node_position(const PointSequence& s, int n) {
    int position = sequence_size(s, s.left[static_cast<std::size_t>(n)]);
    for (int p = s.parent[static_cast<std::size_t>(n)]; p >= 0;
         n = p, p = s.parent[static_cast<std::size_t>(p)]) {
        if (s.right[static_cast<std::size_t>(p)] == n) {
            // Coming up from a right child, the parent and its left part lie before n: 2 points
            // left of n and 4 left of its parent give 2 + 4 + 1 = 7.
            position += sequence_size(s, s.left[static_cast<std::size_t>(p)]) + 1;
        }
    }
    return position;
}

void append_in_order(const PointSequence& s, std::vector<PolygonPoint>& out,
                     std::vector<int>& stack) {
    // Only the work space is cleared; `out` keeps what it already holds.
    stack.clear();
    int n = s.root;
    while (n >= 0 || !stack.empty()) {
        while (n >= 0) {
            stack.push_back(n);
            n = s.left[static_cast<std::size_t>(n)];
        }
        n = stack.back();
        stack.pop_back();
        out.push_back(s.point[static_cast<std::size_t>(n)]);
        n = s.right[static_cast<std::size_t>(n)];
    }
}

} // namespace gw
