#pragma once
// Test-side writer of surround frames and their side information, written
// from the format description alone: it shares no code with the decoder or
// the syntax library it checks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pylo::test {

// Bits most significant first, packed into bytes with zero padding.
class TestBits {
  public:
    void Put(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits_.push_back(((value >> i) & 1u) != 0);
    }
    void PutCode(const char* code) {
        for (; *code; ++code)
            bits_.push_back(*code == '1');
    }
    size_t Size() const { return bits_.size(); }
    std::vector<uint8_t> Bytes() const;

  private:
    std::vector<bool> bits_;
};

// CRC-12 of the format (generator 0x80F, preset 0xFFF) in its table form.
uint16_t TestCrc12(const std::vector<uint8_t>& payload);

// Head and payload of one surround frame; `lengthOverride` >= 0 writes that
// length instead, `crcFlip` is XORed into the CRC.
std::vector<uint8_t> TestSurroundFrame(const std::vector<uint8_t>& payload, int lengthOverride = -1,
                                       uint16_t crcFlip = 0);

struct TestEntry {
    int id = 3;
    int sizeWidth = 0; // 0: no size field
    uint32_t size = 0; // data length in bits, when sizeWidth > 0
    std::vector<int> dataBits;
};

struct TestHeader {
    bool keep = false;
    bool shortHeader = true;
    int configType = 1;
    bool parametersPresent = true;
    int gainIndex = -1;           // >= 0: configuration type 2 with this gain index
    std::vector<TestEntry> extra; // extension entries after the base entry
};

// Levels of one frame: per set (2), coded channel (5) and band (20) a level
// index 0..16; channel-enable flags per set.
struct TestLevels {
    std::array<std::array<int, 6>, 2> enable{{{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}};
    std::array<std::array<std::array<int, 20>, 5>, 2> level{};
    TestLevels() {
        for (auto& set : level)
            for (auto& ch : set)
                ch.fill(8);
    }
};

enum class TestCoding {
    Direct,        // every channel as PCM coarse levels
    FrequencyLav2, // frequency differences, cross-set pairs of the LAV 2 table
};

// Keep flag and header fields.
void WriteTestHead(TestBits& bits, const TestHeader& header);
// The base parameter block for `levels`, coded as asked, with LSBs.
// FrequencyLav2 needs neighbouring coarse levels within 2 of each other.
void WriteTestParameterBlock(TestBits& bits, const TestLevels& levels, TestCoding coding);
// Entries after the base block: size fields and data bits.
void WriteTestExtraEntries(TestBits& bits, const TestHeader& header);

// A whole payload: head, base block, extra entries, zero padding.
std::vector<uint8_t> TestSideInfo(const TestHeader& header, const TestLevels& levels,
                                  TestCoding coding = TestCoding::Direct);

} // namespace pylo::test
