#pragma once
#include <cstdint>
#include <functional>

namespace velmora {

// The threads of a pass over the rows of a grid of `cells` cells: `threads`
// when above 0, otherwise the machine's, or one for a small grid where the
// threads would cost more than they save.
int row_pass_threads(int threads, std::int64_t cells);

// Calls work(first, last) for contiguous ranges of rows 0..rows-1 that
// together cover each row once, on up to `threads` threads (the calling
// thread among them), and returns when all are done. When no thread can be
// started the calling thread does the rest itself. work must not throw.
void for_row_ranges(std::int32_t rows, int threads,
                    const std::function<void(std::int32_t first, std::int32_t last)>& work);

}  // namespace velmora
