/*
 * Packs several small values into one field as the digits of a number in base `levels`, which
 * takes fewer bits than a field for each. Level counts without a table row get one field per
 * value. Reader and writer cut the interleaved values of both sets into the same groups, the last
 * one possibly shorter, and so agree on each field width.
 */
#include "mp3ssyntax/PcmGroups.h"

#include "mp3ssyntax/BitSource.h"
#include "mp3ssyntax/SideInfoBitWriter.h"

namespace mp3s {
namespace {

struct Grouping {
    int levels;
    int widths[5]; // field width for 1..5 values
};

// A width of 0 ends a row early, and PcmGroupSize counts up to it: 5 levels go at most three
// values to a field.
constexpr Grouping kGroupings[] = {
    {3, {2, 4, 5, 7, 8}},  {5, {3, 5, 7, 0, 0}},    {9, {4, 7, 10, 13, 16}},
    {11, {4, 7, 0, 0, 0}}, {13, {4, 8, 12, 15, 0}}, {17, {5, 9, 13, 17, 21}},
};

const Grouping* FindGrouping(int levels) {
    for (const Grouping& g : kGroupings)
        if (g.levels == levels)
            return &g;
    return nullptr;
}

int SingleWidth(int levels) {
    int width = 0;
    while ((1 << width) < levels)
        ++width;
    return width;
}

// Value i of the interleaved run A[0], B[0], A[1], B[1], ... (the set is
// picked first: GCC 12 with the sanitizers mis-indexes a subscripted
// conditional expression at -O0).
template <typename T> T& Interleaved(T* a, T* b, int i) {
    T* set = i % 2 == 0 ? a : b;
    return set[i / 2];
}

} // namespace

int PcmGroupSize(int levels) {
    const Grouping* g = FindGrouping(levels);
    if (!g)
        return 1;
    int size = 0;
    while (size < 5 && g->widths[size] > 0)
        ++size;
    return size;
}

int PcmFieldWidth(int levels, int values) {
    // PcmCost asks for the width of 0 values when the count divides evenly; widths[-1] must not be
    // reached then.
    if (values <= 0)
        return 0;
    const Grouping* g = FindGrouping(levels);
    return g ? g->widths[values - 1] : SingleWidth(levels);
}

// Four pairs at 5 levels are 8 values: two 7-bit fields of three and one 5-bit field of two, 19
// bits.
int PcmCost(int pairs, int levels) {
    const int count = 2 * pairs;
    const int k = PcmGroupSize(levels);
    return (count / k) * PcmFieldWidth(levels, k) + PcmFieldWidth(levels, count % k);
}

bool ReadPcmValues(BitSource& in, int* a, int* b, int pairs, int levels) {
    const int count = 2 * pairs;
    const int k = PcmGroupSize(levels);
    for (int start = 0; start < count; start += k) {
        const int values = count - start < k ? count - start : k;
        int32_t field = in.Read(static_cast<unsigned>(PcmFieldWidth(levels, values)));
        if (field < 0)
            return false;
        // Every value, the first included, is a remainder by Q: a field
        // above Q^k - 1 still gives values in 0..Q-1.
        for (int i = values - 1; i >= 0; --i) {
            Interleaved(a, b, start + i) = field % levels;
            field /= levels;
        }
    }
    return true;
}

void WritePcmValues(SideInfoBitWriter& out, const int* a, const int* b, int pairs, int levels) {
    const int count = 2 * pairs;
    const int k = PcmGroupSize(levels);
    for (int start = 0; start < count; start += k) {
        const int values = count - start < k ? count - start : k;
        uint32_t field = 0;
        // The first value becomes the highest digit, which is why the reader peels values off from
        // the last: at 3 levels, 2, 0, 1 make 19.
        for (int i = 0; i < values; ++i) {
            const int index = start + i;
            field = field * static_cast<uint32_t>(levels) +
                    static_cast<uint32_t>(Interleaved(a, b, index));
        }
        out.Write(field, static_cast<unsigned>(PcmFieldWidth(levels, values)));
    }
}

} // namespace mp3s
