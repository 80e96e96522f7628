#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/slope_distribution.h"

namespace velmora {

// Nine standard deviations above the mean the normal share is 1 - 1e-19,
// which no double tells from 1.
inline constexpr double certain_deviations = 9.0;

// The normal share P(β ≤ atan(√s)) as a function of the squared tangent s of
// the steepest slope (the steepness a pair's h²/d² gives without a root),
// tabulated once per distribution.
//
// The table is cut into pieces by the bits of s: each binade [2^e, 2^(e+1))
// holds 2^piece_bits pieces of equal width, so a piece's index and the place
// t in [0, 1) of s within it are read from the bits of s without rounding.
// On each piece the share is the quintic that meets the exact share and its
// first two derivatives at both ends, kept as its six coefficients in t. The
// pieces per binade are the fewest powers of two, and at least 128, that
// keep the width of a piece times dz/ds at most `piece_width` (z the
// standardised slope), so the quintic departs from the exact share by less
// than 1e-14 (beside the rounding of the exact share itself, which reaches
// 6e-13 for a deviation of 0.01°). Steepnesses outside the table take the exact share. The same
// arithmetic in the same order for every caller (piece_share): the engines
// that use it give the same bits.
class slope_share_table {
  public:
    // A piece's quintic in t, Σ c[i]·t^i, evaluated in pairs (evaluate).
    struct piece {
        double c[6];
    };

    slope_share_table() = default;
    // lowest: the slope [degrees] the table starts at, or nine deviations
    // below the mean (but not below 0.5°) when that is lower; the table ends
    // where the share is 1 in every double, at 80° or after `most_pieces`
    // pieces, whichever comes first. No table for a uniform distribution.
    slope_share_table(const slope_distribution& d, double lowest);

    [[nodiscard]] double share(double steepness) const {
        if (!within(steepness)) return exact_share(steepness);
        return piece_share(steepness);
    }

    // True when the steepness lies in the table.
    [[nodiscard]] bool within(double steepness) const {
        return steepness >= first_ && steepness < last_;
    }

    // The table's quintic at a steepness within it.
    [[gnu::always_inline]] double piece_share(double steepness) const {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(steepness);
        const piece& p = pieces_[static_cast<std::size_t>((bits - first_bits_) >> place_bits_)];
        return evaluate(p, place_in_piece(bits));
    }

    // The share computed from Φ and the arctangent.
    [[nodiscard]] double exact_share(double steepness) const;

    [[nodiscard]] double first_steepness() const { return first_; }
    [[nodiscard]] double last_steepness() const { return last_; }

    // What the kernels read: the pieces, the bits of the first steepness and
    // how many low bits of a steepness give its place within a piece.
    [[nodiscard]] const piece* pieces() const { return pieces_.data(); }
    // After the last piece of the table, one whose quintic is 1 for every
    // t in [0, 1): a kernel may read it where the share is certain.
    [[nodiscard]] std::uint64_t certain_piece() const { return pieces_.size() - 1; }
    [[nodiscard]] std::uint64_t first_bits() const { return first_bits_; }
    [[nodiscard]] int place_bits() const { return place_bits_; }

    // t of a steepness's bits: its low place_bits as a fraction of the
    // piece, exact (the bits become the mantissa of a number in [1, 2)).
    [[gnu::always_inline]] double place_in_piece(std::uint64_t bits) const {
        const std::uint64_t low = (bits << (52 - place_bits_)) & mantissa_mask;
        return std::bit_cast<double>(low | one_bits) - 1.0;
    }

    // (c0 + c1·t) + t²·((c2 + c3·t) + t²·(c4 + c5·t)): the three pairs side by
    // side, a shorter chain than Horner's.
    [[gnu::always_inline]] static double evaluate(const piece& p, double t) {
        const double t2 = t * t;
        const double low = p.c[0] + p.c[1] * t;
        const double middle = p.c[2] + p.c[3] * t;
        const double high = p.c[4] + p.c[5] * t;
        return low + t2 * (middle + t2 * high);
    }

    static constexpr double piece_width = 0.025;
    static constexpr int most_pieces = 1 << 16;
    static constexpr std::uint64_t mantissa_mask = (std::uint64_t{1} << 52) - 1;
    static constexpr std::uint64_t one_bits = std::uint64_t{1023} << 52;

  private:
    slope_distribution d_;
    double first_ = 0;
    double last_ = -1;  // no table: every steepness takes the exact share
    std::uint64_t first_bits_ = 0;
    int place_bits_ = 52;
    std::vector<piece> pieces_;
};

}  // namespace velmora
