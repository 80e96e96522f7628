#pragma once
#include <cstdint>

#include "engine/fast/passage_segment.h"
#include "engine/fast/segment_kernels.h"

namespace velmora {

// passage_segment compiled for one instruction set; the same bits on each.
using passage_kernel = std::int32_t (*)(const passage_constants&, const passage_row&,
                                        std::int32_t first, std::int32_t count, passage_scratch&);

// The kernel for a set the processor has.
passage_kernel passage_kernel_of(kernel_isa isa);

}  // namespace velmora
