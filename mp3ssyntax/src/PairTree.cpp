/*
 * Turns a code table into a binary tree and walks it one bit at a time to decode a pair symbol.
 * The constructor inserts the non-escape cells, then the escape word, and last turns the branches
 * that no word reached into escapes. PairTreeFor keeps one finished tree for each kind and LAV.
 */
#include "PairTree.h"

#include "mp3ssyntax/BitSource.h"

#include <stdexcept>

namespace mp3s {
namespace {

constexpr int16_t kUnset = 0x7FFF;

} // namespace

PairTree::PairTree(const PairCodeTable& table) {
    nodes_.push_back({kUnset, kUnset});
    auto insert = [this](const PairCode& code, int16_t leaf) {
        int node = 0;
        for (int bit = code.length - 1; bit >= 0; --bit) {
            const int branch = (code.code >> bit) & 1;
            int16_t& child = nodes_[node][branch];
            if (bit == 0) {
                if (child != kUnset && child != leaf)
                    throw std::logic_error("pair code is not a prefix code");
                child = leaf;
                return;
            }
            if (child == kUnset) {
                child = static_cast<int16_t>(nodes_.size());
                nodes_.push_back({kUnset, kUnset});
            } else if (child <= 0) {
                throw std::logic_error("pair code is not a prefix code");
            }
            // Looked up afresh because push_back may have moved the storage that child refers to.
            node = nodes_[node][branch];
        }
    };
    // The complement makes each symbol leaf negative, apart from node indices and the escape's 0:
    // (1, 2) packs to 18 and is stored as -19.
    for (int a = 0; a <= table.lav; ++a)
        for (int b = 0; b <= table.lav; ++b)
            if (!table.IsEscape(a, b))
                insert(table.Cell(a, b), static_cast<int16_t>(~(a << 4 | b)));
    if (table.escape.length > 0)
        insert(table.escape, 0);
    // Has to follow the last insert: kUnset is positive, so Read would take a leftover one for a
    // node index.
    for (auto& node : nodes_)
        for (int16_t& child : node)
            if (child == kUnset)
                child = 0;
}

PairTree::Result PairTree::Read(BitSource& in, int& a, int& b) const {
    int node = 0;
    for (;;) {
        const int32_t bit = in.Read(1);
        if (bit < 0)
            return Result::End;
        const int16_t child = nodes_[node][bit];
        if (child > 0) {
            node = child;
            continue;
        }
        if (child == 0)
            return Result::Escape;
        const int symbol = ~child;
        a = symbol >> 4;
        b = symbol & 0x0F;
        return Result::Symbol;
    }
}

const PairTree& PairTreeFor(PairTableKind kind, int lav) {
    struct Trees {
        std::vector<PairTree> trees;
        Trees() {
            for (int k = 0; k < 4; ++k)
                for (int l = 1; l <= 8; ++l)
                    trees.emplace_back(PairCodes(static_cast<PairTableKind>(k), l));
        }
    };
    // Built on the first call. The index below relies on the build order, kind first and then LAV
    // from 1: kind 2 with LAV 3 is tree 18.
    static const Trees all;
    return all.trees[static_cast<size_t>(static_cast<int>(kind) * 8 + lav - 1)];
}

} // namespace mp3s
