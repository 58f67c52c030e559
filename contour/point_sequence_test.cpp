#include "contour/point_sequence.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace gw {
namespace {

PolygonPoint point_of(int k) {
    return {static_cast<float>(k), static_cast<float>(-k)};
}

std::vector<PolygonPoint> in_order(const PointSequence& s) {
    std::vector<PolygonPoint> out;
    std::vector<int> stack;
    append_in_order(s, out, stack);
    return out;
}

// The sequence against a plain list of its nodes: the points in order, and the position and
// size the tree gives each node.
void expect_matches(const PointSequence& s, const std::vector<int>& nodes) {
    std::vector<PolygonPoint> expected;
    for (int n : nodes) expected.push_back(s.point[static_cast<std::size_t>(n)]);
    ASSERT_EQ(in_order(s), expected);
    ASSERT_EQ(sequence_size(s, s.root), static_cast<int>(nodes.size()));
    for (std::size_t k = 0; k < nodes.size(); ++k)
        ASSERT_EQ(node_position(s, nodes[k]), static_cast<int>(k)) << "node " << nodes[k];
}

TEST(PointSequence, SplicesBlocksAnywhereAsAPlainListWould) {
    // Blocks of new points spliced in after random positions (at the front and the end too),
    // as the hole joining does: after each splice the order and every node's position agree
    // with a plain list.
    std::mt19937 random(11);
    PointSequence s;
    std::vector<int> nodes;
    for (int k = 0; k < 20; ++k) {
        const int n = new_point(s, point_of(k));
        s.root = join_sequences(s, s.root, n);
        nodes.push_back(n);
    }
    expect_matches(s, nodes);
    int next = 20;
    for (int round = 0; round < 200; ++round) {
        const int at =
            std::uniform_int_distribution<int>(0, static_cast<int>(nodes.size()))(random);
        const int length = std::uniform_int_distribution<int>(1, 6)(random);
        int block = -1;
        std::vector<int> added;
        for (int k = 0; k < length; ++k) {
            const int n = new_point(s, point_of(next++));
            block = join_sequences(s, block, n);
            added.push_back(n);
        }
        int before = -1;
        int after = -1;
        split_sequence(s, s.root, at, before, after);
        EXPECT_EQ(sequence_size(s, before), at);
        EXPECT_EQ(sequence_size(s, after), static_cast<int>(nodes.size()) - at);
        s.root = join_sequences(s, join_sequences(s, before, block), after);
        s.parent[static_cast<std::size_t>(s.root)] = -1;
        nodes.insert(nodes.begin() + at, added.begin(), added.end());
        expect_matches(s, nodes);
    }
}

TEST(PointSequence, EmptyAndClearedSequencesHoldNothing) {
    PointSequence s;
    EXPECT_TRUE(in_order(s).empty());
    EXPECT_EQ(sequence_size(s, s.root), 0);
    int first = 0;
    int second = 0;
    split_sequence(s, s.root, 0, first, second);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);

    for (int k = 0; k < 5; ++k) s.root = join_sequences(s, s.root, new_point(s, point_of(k)));
    clear_sequence(s);
    EXPECT_TRUE(in_order(s).empty());
    // Nodes are numbered from 0 again.
    EXPECT_EQ(new_point(s, point_of(7)), 0);
}

TEST(PointSequence, TheSameStepsBuildTheSameTree) {
    // The priorities come from a fixed sequence: two runs of the same steps give the same
    // shape, so a tie between equally near points is settled the same way every run.
    const auto build = [] {
        PointSequence s;
        for (int k = 0; k < 50; ++k) s.root = join_sequences(s, s.root, new_point(s, point_of(k)));
        return s;
    };
    const PointSequence a = build();
    const PointSequence b = build();
    EXPECT_EQ(a.root, b.root);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

} // namespace
} // namespace gw
