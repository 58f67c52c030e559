#pragma once
// A sequence of polygon points held in a balanced tree (a treap ordered by position), for the
// hole joining: a block of points is spliced in anywhere without moving the points after it,
// and the position of a point is found from its node, each in logarithmic time.
//
// Nodes are numbered from 0 in the order they are made and keep their numbers; a node number
// stands for the sequence of the subtree rooted at it, -1 for the empty sequence.
//
//   PointSequence s;
//   for (const PolygonPoint& p : outline) s.root = join_sequences(s, s.root, new_point(s, p));
//   int before = -1, after = -1;
//   split_sequence(s, s.root, node_position(s, node) + 1, before, after);
//   s.root = join_sequences(s, join_sequences(s, before, block), after);
//   append_in_order(s, merged, stack);

#include <cstdint>
#include <vector>

#include "contour/polygon_geometry.hpp"

namespace gw {

struct PointSequence {
    std::vector<PolygonPoint> point; // by node
    std::vector<int> left;
    std::vector<int> right;
    std::vector<int> parent;
    std::vector<int> size; // the points of the node's subtree
    std::vector<std::uint32_t> priority;
    int root = -1; // the whole sequence
    std::uint32_t seed = 2463534242U;
};

// Drops every node; the priorities go on from where they were.
void clear_sequence(PointSequence& s);

// A new node holding `p`: a sequence of one point, in no other sequence yet.
int new_point(PointSequence& s, const PolygonPoint& p);

// The number of points in the sequence of node n (0 for -1).
inline int sequence_size(const PointSequence& s, int n) {
    return n < 0 ? 0 : s.size[static_cast<std::size_t>(n)];
}

// The sequence a followed by the sequence b; returns its root.
int join_sequences(PointSequence& s, int a, int b);

// Splits the sequence of node n into its first `count` points (first) and the rest (second).
void split_sequence(PointSequence& s, int n, int count, int& first, int& second);

// The position of node n, from 0, in the sequence of the tree it belongs to.
int node_position(const PointSequence& s, int n);

// Appends the points of s.root's sequence to `out` in order; `stack` is work space.
void append_in_order(const PointSequence& s, std::vector<PolygonPoint>& out,
                     std::vector<int>& stack);

} // namespace gw
