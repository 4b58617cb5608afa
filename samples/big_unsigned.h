#pragma once
// A non-negative integer of any size, for the exact binary-decimal work of the conversions: the
// powers of ten beyond the exact ones, and the decimal expansion of an extended value.

#include <cstdint>
#include <string>
#include <vector>

namespace strivan {

class BigUnsigned {
  public:
    explicit BigUnsigned(std::uint64_t value);

    void Multiply(std::uint32_t factor);
    void MultiplyByPowerOfFive(int exponent);
    void MultiplyByPowerOfTwo(int exponent);

    // The number of bits up to the highest one set; 0 for zero.
    int BitLength() const;
    // Bit `index`, counted from the least significant one at 0.
    bool Bit(int index) const;

    // The decimal digits, most significant first, without leading zeros ("0" for zero).
    std::string DecimalDigits() const;

  private:
    std::vector<std::uint32_t> limbs_;  // base 2^32, least significant first, never empty
};

}  // namespace strivan
