#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/cell_span.h"
#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/followed_source.h"

namespace velmora {

// The sources of each chunk of source rows, in the order of the
// straightforward loop (the highest first in the modes that keep the largest
// contribution), each with the rows and columns its cone can reach:
// found once per chunk, by the first task that needs them, so that every
// other task over the chunk passes over a source that cannot touch its
// target rows with one comparison instead of starting a walk for it.
class chunk_sources {
  public:
    // For `rows` source rows in chunks of 2^chunk_shift. Throws std::bad_alloc.
    chunk_sources(std::int32_t rows, std::int32_t chunk_shift);

    // Room for every chunk's sources, so that no thread allocates later: call
    // once the source bits are filled, before any thread calls of(). Throws
    // std::bad_alloc.
    void reserve(const source_mask& sources);

    // The sources of chunk `chunk` (source rows `rows`); safe to call from
    // several threads at once once the pyramid is whole.
    const std::vector<followed_source>& of(const fast_cone_inputs& in, std::int32_t chunk,
                                           cell_span rows);

    // Gives up the memory of chunk `chunk`'s sources once no task needs them.
    void release(std::int32_t chunk) {
        std::vector<followed_source>().swap(lists_[static_cast<std::size_t>(chunk)]);
    }

  private:
    std::int32_t rows_;
    std::int32_t chunk_shift_;
    std::unique_ptr<std::once_flag[]> found_;
    std::vector<std::vector<followed_source>> lists_;
};

}  // namespace velmora
