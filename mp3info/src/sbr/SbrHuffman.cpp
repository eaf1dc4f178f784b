#include "sbr/SbrHuffman.h"

namespace mp3info {
namespace {

// Values by likelihood: 0, -1, +1, -2, +2, ...
std::vector<int> ValuesByMagnitude(int leaves) {
    std::vector<int> values;
    values.push_back(0);
    for (int m = 1; static_cast<int>(values.size()) < leaves; ++m) {
        values.push_back(-m);
        if (static_cast<int>(values.size()) < leaves)
            values.push_back(m);
    }
    return values;
}

int8_t Leaf(int value) {
    return static_cast<int8_t>(value - 64);
}

// Appends a balanced subtree over values[begin, end) in preorder; returns the
// entry that refers to it.
int8_t Balanced(SbrHuffmanTree& tree, const std::vector<int>& values, size_t begin, size_t end) {
    if (end - begin == 1)
        return Leaf(values[begin]);
    const size_t node = tree.size();
    tree.push_back({0, 0});
    const size_t middle = begin + (end - begin) / 2;
    const int8_t zero = Balanced(tree, values, begin, middle);
    const int8_t one = Balanced(tree, values, middle, end);
    tree[node] = {zero, one};
    return static_cast<int8_t>(node);
}

// 3.0 dB and balance trees: "0" codes value 0. Finer trees: "00" codes 0 and
// "01" codes -1. The remaining values share a balanced subtree.
SbrHuffmanTree Build(int leaves, bool fine) {
    const std::vector<int> values = ValuesByMagnitude(leaves);
    SbrHuffmanTree tree;
    tree.push_back({0, 0});
    if (fine) {
        tree.push_back({Leaf(values[0]), Leaf(values[1])});
        const int8_t rest = Balanced(tree, values, 2, values.size());
        tree[0] = {1, rest};
    } else {
        const int8_t rest = Balanced(tree, values, 1, values.size());
        tree[0] = {Leaf(values[0]), rest};
    }
    return tree;
}

} // namespace

const SbrHuffmanTree& SbrHuffmanTreeFor(SbrCodebook book) {
    static const SbrHuffmanTree kTrees[10] = {
        Build(63, false), Build(63, false), Build(121, true), Build(121, true), Build(25, false),
        Build(25, false), Build(49, true),  Build(49, true),  Build(63, false), Build(25, false),
    };
    return kTrees[static_cast<int>(book)];
}

int32_t SbrHuffmanDecode(pylo::bits::BitReader& reader, const SbrHuffmanTree& tree) {
    // Child indices grow along every path, so this ends within tree.size() steps.
    size_t node = 0;
    while (true) {
        const int8_t entry = tree[node][reader.Read(1)];
        if (entry < 0)
            return entry + 64;
        node = static_cast<size_t>(entry);
    }
}

} // namespace mp3info
