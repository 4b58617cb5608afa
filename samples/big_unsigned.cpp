/*
 * Does exact integer arithmetic on 32-bit limbs. A number is built from a 64-bit value and scaled
 * in place by the Multiply methods; the bit and digit methods leave it unchanged. At least one
 * limb is kept throughout, so zero is built as a single 0.
 */
#include "big_unsigned.h"

#include <algorithm>
#include <bit>

namespace strivan {

BigUnsigned::BigUnsigned(std::uint64_t value)
    : limbs_{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)} {
    if (limbs_.back() == 0) limbs_.pop_back();
}

void BigUnsigned::Multiply(std::uint32_t factor) {
    // limb * factor + carry < 2^64 always.
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
}

void BigUnsigned::MultiplyByPowerOfFive(int exponent) {
    constexpr std::uint32_t FiveToThe13 = 1'220'703'125;  // the largest power of five below 2^32
    // An exponent of 30 takes two rounds of 5^13 and leaves 4, for a last factor of 625; at 0 or
    // below the value is multiplied by 1.
    for (; exponent >= 13; exponent -= 13) Multiply(FiveToThe13);
    std::uint32_t factor = 1;
    for (; exponent > 0; --exponent) factor *= 5;
    Multiply(factor);
}

void BigUnsigned::MultiplyByPowerOfTwo(int exponent) {
    if (exponent <= 0) return;
    const int bits = exponent % 32;
    // A shift by 37 is 5 bits here and one whole zero limb put in below; with no odd bits the loop
    // must be skipped, as shifting a 32-bit limb by 32 is undefined.
    if (bits > 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - bits);
            limb = (limb << bits) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(exponent / 32), 0);
}

int BigUnsigned::BitLength() const {
    // Multiplying by 0 leaves zero limbs at the top, so the highest non-zero one is sought: limbs
    // {0, 5} give 32 + 3 = 35 bits.
    const auto top = std::find_if(limbs_.rbegin(), limbs_.rend(), [](auto limb) { return limb; });
    if (top == limbs_.rend()) return 0;
    return static_cast<int>(limbs_.rend() - top - 1) * 32 + std::bit_width(*top);
}

bool BigUnsigned::Bit(int index) const {
    const auto limb = static_cast<std::size_t>(index / 32);
    return limb < limbs_.size() && (limbs_[limb] >> (index % 32)) & 1u;
}

std::string BigUnsigned::DecimalDigits() const {
    // Nine digits at a time, least significant first, by dividing by 10^9 until nothing is left.
    constexpr std::uint32_t Billion = 1'000'000'000;
    std::vector<std::uint32_t> rest = limbs_;
    std::vector<std::uint32_t> groups;
    while (!rest.empty()) {
        std::uint64_t remainder = 0;
        for (std::size_t i = rest.size(); i-- > 0;) {
            const std::uint64_t value = (remainder << 32) | rest[i];
            rest[i] = static_cast<std::uint32_t>(value / Billion);
            remainder = value % Billion;
        }
        groups.push_back(static_cast<std::uint32_t>(remainder));
        while (!rest.empty() && rest.back() == 0) rest.pop_back();
    }

    std::string digits = groups.empty() ? "0" : std::to_string(groups.back());
    for (std::size_t i = groups.size() - 1; i-- > 0;) {
        const std::string group = std::to_string(groups[i]);
        // Groups below the top one need their leading zeros: 1'000'000'005 splits into 1 and 5 and
        // is joined as "1" and "000000005".
        digits.append(9 - group.size(), '0');
        digits += group;
    }
    return digits;
}

}  // namespace strivan
