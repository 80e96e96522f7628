#include "engine/slope_share_table.h"

#include <algorithm>
#include <cmath>

#include "engine/cone_arithmetic.h"

namespace velmora {

namespace {

// Beyond this slope the steepness grows too fast for the table to pay.
constexpr double steepest_tabulated = 80.0;
constexpr int least_piece_bits = 7;

double squared_tangent_of(double slope) {
    const double t = std::tan(slope * radians_per_degree());
    return t * t;
}

// The standardised slope z = (atan(√s)·180/π − mean)/sd and its first two
// derivatives in s.
struct standard_slope {
    double z;
    double dz;
    double ddz;
};

standard_slope standard_slope_of(double s, const slope_distribution& d) {
    const double scale = 1.0 / (radians_per_degree() * d.second);
    const double u = std::sqrt(s);
    const double z = (std::atan(u) / radians_per_degree() - d.first) / d.second;
    // dz/ds = scale / (2u(1 + s)); its derivative follows from that of 2u(1 + s),
    // (1 + s)/u + 2u.
    const double w = 2.0 * u * (1.0 + s);
    const double dz = scale / w;
    const double ddz = -scale * ((1.0 + s) / u + 2.0 * u) / (w * w);
    return {z, dz, ddz};
}

// The pieces per binade, as a power of two: the fewest that keep a piece's
// width times dz/ds at most piece_width from `from` to `to`, and at least
// 2^least_piece_bits, for the bend of the root in z(s) at small slopes.
// dz/ds falls with s, so each binade's largest is at its start (or at `from`).
int piece_bits_for(double from, double to, const slope_distribution& d) {
    double widest = 0;
    for (int e = std::ilogb(from); e <= std::ilogb(to); ++e) {
        const double start = std::max(std::ldexp(1.0, e), from);
        widest = std::max(widest, std::ldexp(1.0, e) * standard_slope_of(start, d).dz);
    }
    int bits = least_piece_bits;
    while (bits < 52 && std::ldexp(slope_share_table::piece_width, bits) < widest) ++bits;
    return bits;
}

}  // namespace

double slope_share_table::exact_share(double steepness) const {
    return probability_of_reach(std::atan(std::sqrt(steepness)) / radians_per_degree(), d_);
}

slope_share_table::slope_share_table(const slope_distribution& d, double lowest) : d_(d) {
    if (d.shape != slope_distribution::kind::normal || !(d.second > 0)) return;
    const double top = std::min(d.first + certain_deviations * d.second, steepest_tabulated);
    // The energy bands bound pairs below the lowest slope followed too: the
    // table reaches down to where the share is below 1e-18.
    const double start = std::min(lowest, std::max(d.first - certain_deviations * d.second, 0.5));
    if (!(start < top)) return;
    const double from = squared_tangent_of(start);
    const double to = squared_tangent_of(top);
    place_bits_ = 52 - piece_bits_for(from, to, d);
    const std::uint64_t place_mask = (std::uint64_t{1} << place_bits_) - 1;
    first_bits_ = std::bit_cast<std::uint64_t>(from) & ~place_mask;
    first_ = std::bit_cast<double>(first_bits_);
    const std::uint64_t wanted =
        ((std::bit_cast<std::uint64_t>(to) - first_bits_) >> place_bits_) + 1;
    const std::uint64_t count = std::min<std::uint64_t>(wanted, most_pieces);
    pieces_.reserve(static_cast<std::size_t>(count) + 1);
    pieces_.resize(static_cast<std::size_t>(count));

    const double density = 1.0 / std::sqrt(2.0 * std::acos(-1.0));
    const auto node = [&](std::uint64_t i) {
        return std::bit_cast<double>(first_bits_ + (i << place_bits_));
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        const double s0 = node(i);
        const double s1 = node(i + 1);
        const double h = s1 - s0;
        // The share and its first two derivatives in t = (s − s0)/h.
        const auto ends = [&](double s, double& f, double& g1, double& g2) {
            const standard_slope z = standard_slope_of(s, d);
            const double phi = density * std::exp(-0.5 * z.z * z.z);
            f = exact_share(s);
            g1 = phi * z.dz * h;
            g2 = phi * (z.ddz - z.z * z.dz * z.dz) * h * h;
        };
        double f0, g10, g20, f1, g11, g21;
        ends(s0, f0, g10, g20);
        ends(s1, f1, g11, g21);
        // The quintic through both ends' value, slope and curvature.
        const double rest = f1 - f0 - g10 - 0.5 * g20;
        const double slope_gap = g11 - g10 - g20;
        const double curvature_gap = g21 - g20;
        piece& p = pieces_[static_cast<std::size_t>(i)];
        p.c[0] = f0;
        p.c[1] = g10;
        p.c[2] = 0.5 * g20;
        p.c[3] = 10.0 * rest - 4.0 * slope_gap + 0.5 * curvature_gap;
        p.c[4] = -15.0 * rest + 7.0 * slope_gap - curvature_gap;
        p.c[5] = 6.0 * rest - 3.0 * slope_gap + 0.5 * curvature_gap;
    }
    last_ = node(count);
    pieces_.push_back(piece{{1.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
}

}  // namespace velmora
