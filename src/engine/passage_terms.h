#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/cone_arithmetic.h"
#include "engine/cone_setup.h"
#include "engine/passage_frequency.h"
#include "engine/reach_angle.h"
#include "engine/slope_share_table.h"

// The arithmetic of one pair of a passage-frequency pass, shared by every
// engine so that all of them give the same bits.

namespace velmora {

struct frequency_setup {
    cone_setup cone;  // at the lowest slope followed
    slope_distribution slopes;
    double lowest = 0;                 // frequency_floor [degrees]
    std::vector<double> needed_drops;  // h_k of each energy threshold [m], ascending
    std::size_t bands = 1;             // 1 + the thresholds
    // tan² of the slopes at and beyond which every block arrives, and below
    // which none does: their shares need no arctangent and no erfc.
    double certain = 0;
    double impossible = 0;
    slope_share_table normal_shares;  // empty for a uniform distribution
};

// tan² of a slope [degrees]: infinite from 90° on, 0 from 0° down.
inline double squared_tangent(double slope) {
    if (slope >= 90.0) return std::numeric_limits<double>::infinity();
    if (slope <= 0.0) return 0.0;
    const double t = std::tan(slope * radians_per_degree());
    return t * t;
}

// The drop below the source [m] a block must fall through, past the energy
// line's loss, to arrive with `energy` kJ: E = m·sf²·(2g)·h/2000.
inline double drop_for_energy(double energy, double mass, double speed_factor) {
    return 2000.0 * energy / (mass * speed_factor * speed_factor * twice_gravity);
}

inline frequency_setup make_frequency_setup(const grid_header& header,
                                            const frequency_parameters& p) {
    frequency_setup s;
    s.lowest = frequency_floor(p.slopes);
    cone_parameters cone = p.cone;
    cone.method = 5;  // the cone test and window of the reach-angle map
    cone.cone_angle = s.lowest;
    s.cone = make_cone_setup(header, cone);
    s.slopes = p.slopes;
    for (double e : p.energies)
        s.needed_drops.push_back(drop_for_energy(e, p.cone.mean_block_mass, p.cone.speed_factor));
    s.bands = 1 + s.needed_drops.size();
    const bool normal = p.slopes.shape == slope_distribution::kind::normal;
    s.certain = squared_tangent(normal ? p.slopes.first + certain_deviations * p.slopes.second
                                       : p.slopes.second);
    s.impossible = normal ? 0.0 : squared_tangent(p.slopes.first);
    if (normal) s.normal_shares = slope_share_table(p.slopes, s.lowest);
    return s;
}

// Slope [degrees] of a tangent.
inline double slope_of_tangent(double t) { return std::atan(t) / radians_per_degree(); }

// The share of slopes under which a block arrives when tan² of the steepest
// is `steepness`.
inline double share_arriving(const frequency_setup& s, double steepness) {
    if (steepness >= s.certain) return 1.0;
    if (steepness < s.impossible) return 0.0;
    if (s.slopes.shape == slope_distribution::kind::normal) return s.normal_shares.share(steepness);
    return probability_of_reach(slope_of_tangent(std::sqrt(steepness)), s.slopes);
}

// Adds rate · P(β ≤ β_s) of the pair (and of each energy band) to sums,
// band k at sums[k·stride]. The pair passed the cone test at the lowest
// slope; rows and cols are the target's offsets from the source. The
// steepness and the bounds of the bands are squares over d², each taken as
// a product with one reciprocal 1/d² of the pair (∞ at the source's own
// cell, d = 0, where every steepness is ∞).
inline void add_passage(const frequency_setup& s, const cone_pair& p, const angle_window& w,
                        std::int32_t rows, std::int32_t cols, double rate, double* sums,
                        std::size_t stride) {
    const double h = p.zs - p.zt;
    const double inverse = 1.0 / squared_distance(p);
    const double reach = within_window((h * h) * inverse, h, w, rows, cols);
    sums[0] += rate * share_arriving(s, reach);
    if (s.bands == 1) return;
    for (std::size_t k = 0; k < s.needed_drops.size(); ++k) {
        const double spare = h - s.needed_drops[k];
        // No slope brings the block this hard; nor any higher threshold.
        if (!(spare > 0)) return;
        const double bound = (spare * spare) * inverse;
        sums[(k + 1) * stride] += rate * share_arriving(s, bound < reach ? bound : reach);
    }
}

}  // namespace velmora
