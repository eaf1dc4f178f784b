#pragma once

namespace mp3s {

class BitSource;
class SideInfoBitWriter;

// Runs of values with Q levels are sent in groups of up to PcmGroupSize(Q)
// values, each group one field holding the base-Q number whose most
// significant digit is the group's first value.
int PcmGroupSize(int levels);
// Width in bits of a field holding `values` values (0 for none).
int PcmFieldWidth(int levels, int values);
// Bits taken by 2n values with Q levels.
int PcmCost(int pairs, int levels);

// The 2n values A[0], B[0], A[1], B[1], ...; false when the data ends. A
// field may hold a number above Q^k - 1, so the first value of a group can
// exceed Q - 1; callers range-check what they rebuild.
bool ReadPcmValues(BitSource& in, int* a, int* b, int pairs, int levels);
// Values must lie in 0..Q-1.
void WritePcmValues(SideInfoBitWriter& out, const int* a, const int* b, int pairs, int levels);

} // namespace mp3s
