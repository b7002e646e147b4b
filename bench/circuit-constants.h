// The circuit's constants, each defined here once, in the type the readings
// are computed in. A copy in another type is derived from these and tied to
// them by a static_assert where it is made (exercise/derived-value.h).
//   kAngularFrequency * L1            -> XL1, Ω (L1 in H)
//   kMicrofaradScale / (C1 * kAngularFrequency) -> XC1, Ω (C1 in µF)
//   kXC0                              -> 318.47… Ω, C0 = 10 µF at 314 rad/s
#pragma once

#include <cfloat>
#include <cstdint>

namespace twoport {

inline constexpr float kAngularFrequency = 314;                // rad/s; not 100π
inline constexpr float kMicrofaradScale = 1e6f;                // C1 is typed in µF
inline constexpr long double kOpenCircuitResistance = 100000;  // Rн, load circuit open
// C0, across the source terminals, in µF.
inline constexpr float kC0Microfarads = 10;
// XC0, the 80-bit value nearest to 10^5 / 314: a 10 µF capacitor at 314 rad/s.
inline constexpr long double kXC0 = 0x9.f3c54ca30eacd74p+5L;
inline constexpr long double kXC0Quotient =
    static_cast<long double>(kMicrofaradScale) / (static_cast<long double>(kC0Microfarads) * kAngularFrequency);
// Where long double is the 80-bit format the quotient is kXC0 itself; a wider
// long double (IEEE quad on arm64, WebAssembly) has it within half an 80-bit
// unit in the last place, 2^-56 at 318.
static_assert(LDBL_MANT_DIG == 64 ? kXC0 == kXC0Quotient
                                  : kXC0 - kXC0Quotient <= 0x1p-56L && kXC0Quotient - kXC0 <= 0x1p-56L,
              "kXC0 is 1/(ωC0), rounded once to 80 bits");
// Both sliders run from 0 to this position (volts and ohms).
inline constexpr std::int32_t kMaxSliderPosition = 180;

}  // namespace twoport
