/*
 * Hands the propagation to the engine named in the options; both fill the same result, and only
 * the fast one takes a thread count.
 */
#include "engine/compute_cones.h"

#include "engine/fast/compute_cones_fast.h"

namespace velmora {

void compute_cones(const value_grid& dem, grid_header& header, const coded_grid& sources,
                   coded_grid& result, const cone_parameters& parameters, progress_sink& progress,
                   const engine_options& options) {
    // A kind without a case here would return with the result untouched.
    switch (options.engine) {
        case engine_options::kind::fast:
            compute_cones_fast(dem, header, sources, result, parameters, progress, options.threads);
            return;
        case engine_options::kind::reference:
            compute_cones_reference(dem, header, sources, result, parameters, progress);
            return;
    }
}

}  // namespace velmora
