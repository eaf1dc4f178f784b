#!/usr/bin/env python3
"""Writes mp3ssyntax/src/PairCodeTables.cpp: the pair code tables of the
side information, one code set that the writer and the reader's trees share.

LAV 1 and 2 are fixed by the format. For LAV 3 to 8 the format fixes only how
many cells are escapes and how long the escape code word is; this script
designs the rest once: cells are weighted by a geometric model of the pair's
magnitude (small differences are likely), the least likely cells become the
escape cells, and the other cells get a prefix code that, together with the
escape word, fills the code space (except where the format's one-bit escape
leaves half of it unused). Run it again only to change the design; the
generated file is what the build uses.
"""
import heapq
import sys

KINDS = ["InSet0", "CrossSet0", "InSet1", "CrossSet1"]
MAXLEN = 15
RATIO = 0.4  # likelihood ratio per unit of |x| + |y|

# escape (cell count, code length) per kind and LAV; None: no escape cells.
ESCAPES = {
    3: [None, (2, 10), (1, 14), (1, 13)],
    4: [(1, 14), (8, 11), (6, 15), (2, 14)],
    5: [(5, 11), (12, 11), (9, 13), (7, 13)],
    6: [(13, 11), (22, 11), (35, 12), (32, 8)],
    7: [(23, 11), (53, 8), (46, 11), (47, 10)],
    8: [(59, 7), ("all", 1), (72, 8), ("all", 1)],
}

LAV2 = {  # symbol -> code per kind, in the order InSet0, CrossSet0, InSet1, CrossSet1
    (0, 0): ["10", "0", "0", "0"],
    (0, 1): ["110", "1111110", "1110", "110"],
    (0, 2): ["111010", "11111110", "11111110", "1110110"],
    (1, 0): ["11110", "110", "110", "11110"],
    (1, 1): ["11100", "111110", "11110", "11100"],
    (1, 2): ["1110110", "1110", "111110", "111010"],
    (2, 0): ["1110111", "11110", "11111111", "1110111"],
    (2, 1): ["11111", "11111111", "1111110", "11111"],
    (2, 2): ["0", "10", "10", "10"],
}
# LAV 1: InSet0, CrossSet0, InSet1, CrossSet1; None marks the escape cell.
LAV1 = {
    (0, 0): ["0", "0", "0", "0"],
    (0, 1): ["110", None, "110", "110"],
    (1, 0): ["111", "110", "111", "111"],
    (1, 1): ["10", "10", "10", "10"],
}
LAV1_ESCAPE = [None, "111", None, None]


def unfold(a, b, lav):
    if a + b <= lav:
        return a + b, a - b
    return 2 * lav + 1 - (a + b), b - a


def weight(a, b, lav):
    x, y = unfold(a, b, lav)
    variants = (2 if x + y != 0 else 1) * (2 if x != y else 1)
    return variants * RATIO ** (abs(x) + abs(y))


def huffman(weights):
    """Code lengths of a Huffman code over `weights` (list of floats)."""
    if len(weights) == 1:
        return [0]
    heap = [(w, i, [i]) for i, w in enumerate(weights)]
    heapq.heapify(heap)
    lengths = [0] * len(weights)
    tie = len(weights)
    while len(heap) > 1:
        w1, _, s1 = heapq.heappop(heap)
        w2, _, s2 = heapq.heappop(heap)
        for i in s1 + s2:
            lengths[i] += 1
        heapq.heappush(heap, (w1 + w2, tie, s1 + s2))
        tie += 1
    return lengths


def canonical(lengths, prefix):
    """Code strings for `lengths` below `prefix`, shortest first."""
    order = sorted(range(len(lengths)), key=lambda i: (lengths[i], i))
    codes = [None] * len(lengths)
    code, prev = 0, None
    for i in order:
        if prev is not None:
            code = (code + 1) << (lengths[i] - prev)
        prev = lengths[i]
        codes[i] = prefix + (format(code, "0%db" % lengths[i]) if lengths[i] else "")
    return codes


def design(lav, escape):
    cells = [(a, b) for a in range(lav + 1) for b in range(lav + 1)]
    order = sorted(cells, key=lambda c: (-weight(c[0], c[1], lav), c))
    if escape is None:
        esc_count, esc_len = 0, 0
    else:
        esc_count = len(cells) if escape[0] == "all" else escape[0]
        esc_len = escape[1]
    coded = order[: len(order) - esc_count]
    escaped = set(order[len(order) - esc_count:])
    table = {}
    if esc_count == 0:
        lengths = huffman([weight(a, b, lav) for a, b in coded])
        for c, s in zip(coded, canonical(lengths, "")):
            table[c] = s
        return table, None
    esc_code = "0" if esc_len == 1 and not coded else "1" * esc_len
    if coded:
        # Subtrees beside the escape path 1..1: prefixes 0, 10, 110, ...; cut
        # the likelihood-sorted cells into one run per subtree (dynamic
        # programming over run boundaries), Huffman-code each run below its
        # prefix.
        w = [weight(a, b, lav) for a, b in coded]
        n, depth_count = len(coded), esc_len
        inf = float("inf")

        def run_cost(i, j, depth):
            if j - i > 2 ** (MAXLEN - depth):
                return inf, None
            lengths = huffman(w[i:j])
            if max(lengths) + depth > MAXLEN:
                return inf, None
            return sum((l + depth) * w[i + k] for k, l in enumerate(lengths)), lengths

        best = {(0, 0): (0.0, None)}
        for d in range(1, depth_count + 1):
            for j in range(d, n - (depth_count - d) + 1):
                options = []
                for i in range(d - 1, j):
                    if (d - 1, i) not in best or best[(d - 1, i)][0] == inf:
                        continue
                    cost, _ = run_cost(i, j, d)
                    options.append((best[(d - 1, i)][0] + cost, i))
                if options:
                    best[(d, j)] = min(options)
        assert best.get((depth_count, n), (inf,))[0] < inf, (lav, escape)
        j, runs = n, []
        for d in range(depth_count, 0, -1):
            i = best[(d, j)][1]
            runs.append((d, i, j))
            j = i
        for d, i, j in runs:
            _, lengths = run_cost(i, j, d)
            for k, s in enumerate(canonical(lengths, "1" * (d - 1) + "0")):
                table[coded[i + k]] = s
    for c in escaped:
        table[c] = esc_code
    return table, esc_code


def kraft(table, esc):
    words = set(table.values())
    return sum(2.0 ** -len(s) for s in words)


def emit(out):
    tables = {}
    for kind_index, kind in enumerate(KINDS):
        tables[(kind, 1)] = (
            {c: (v[kind_index] or LAV1_ESCAPE[kind_index]) for c, v in LAV1.items()},
            LAV1_ESCAPE[kind_index],
        )
        tables[(kind, 2)] = ({c: v[kind_index] for c, v in LAV2.items()}, None)
        for lav in range(3, 9):
            tables[(kind, lav)] = design(lav, ESCAPES[lav][kind_index])
    out.write("// Generated by tools/gen-pair-codes.py; edit the script, not this file.\n")
    out.write('#include "PairCodeTables.h"\n\n// clang-format off\nnamespace mp3s {\nnamespace {\n\n')
    for (kind, lav), (table, esc) in tables.items():
        out.write("// %s, LAV %d: cells (a, b) in the order a * %d + b.\n" % (kind, lav, lav + 1))
        out.write("constexpr PairCode k%sLav%d[] = {\n" % (kind, lav))
        for a in range(lav + 1):
            row = ", ".join(
                "{0x%04X, %d}" % (int(table[(a, b)], 2), len(table[(a, b)]))
                for b in range(lav + 1))
            out.write("    %s,\n" % row)
        out.write("};\n\n")
    out.write("} // namespace\n\n")
    out.write("const PairCodeTable& PairCodes(PairTableKind kind, int lav) {\n")
    out.write("    static constexpr PairCodeTable kTables[4][8] = {\n")
    for kind in KINDS:
        out.write("        {\n")
        for lav in range(1, 9):
            table, esc = tables[(kind, lav)]
            esc_field = "{0x%04X, %d}" % (int(esc, 2), len(esc)) if esc else "{0, 0}"
            out.write("            {%d, k%sLav%d, %s},\n" % (lav, kind, lav, esc_field))
        out.write("        },\n")
    out.write("    };\n")
    out.write("    return kTables[static_cast<int>(kind)][lav - 1];\n}\n\n} // namespace mp3s\n// clang-format on\n")
    for (kind, lav), (table, esc) in tables.items():
        k = kraft(table, esc)
        sys.stderr.write("%s LAV %d: kraft %.6f max %d\n" % (
            kind, lav, k, max(len(s) for s in table.values())))


if __name__ == "__main__":
    emit(sys.stdout)
