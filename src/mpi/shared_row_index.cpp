/*
 * Builds a text grid's row index by splitting the bytes of its data part over the processes. Each
 * one first counts the fields in its own share; the exchanged counts tell it how many values come
 * before that share, and from there it finds the row ends in it. The ends gathered from all of
 * them make the index. A raster returns early with no index made.
 */
#include "mpi/shared_row_index.h"

#include <vector>

#include "grids/grid_messages.h"

namespace velmora::mpi {

bool index_rows_together(const mpi_job& job, const std::string& path, int threads,
                         text_row_index& index, bool& indexed, std::ostream& err) {
    text_data_part part;
    bool text = false;
    const auto said = [&](const outcome& o) {
        if (!o.ok()) err << "velmora-mpi: " << o.reason() << "\n" << std::flush;
        return o.ok();
    };
    // Every process reads the header; the run's own reading has accepted it.
    const bool found = said(find_text_data_part(path, part, text));
    if (!job.all_ok(found)) return false;
    indexed = text;
    if (!text) return true;

    // Shares of the data part's bytes, in the order of the processes.
    const std::uintmax_t bytes = part.end - part.begin;
    // Rounded down, so that neighbouring shares meet without gap or overlap: 10 bytes over 4
    // processes start at 0, 2, 5 and 7.
    const auto share_start = [&](int rank) {
        return part.begin +
               bytes * static_cast<std::uintmax_t>(rank) / static_cast<std::uintmax_t>(job.size());
    };
    const std::uintmax_t from = share_start(job.rank());
    const std::uintmax_t to = job.rank() + 1 == job.size() ? part.end : share_start(job.rank() + 1);
    field_counts mine;
    if (!job.all_ok(said(count_text_fields(part, from, to, threads, mine)))) return false;
    const std::vector<std::int64_t> counts = job.count_of_each(mine.total());
    std::int64_t first = 0, values = 0;
    for (int q = 0; q < job.size(); ++q) {
        // With counts 40, 35 and 50, process 2 starts at value 75 of 125.
        if (q < job.rank()) first += counts[static_cast<std::size_t>(q)];
        values += counts[static_cast<std::size_t>(q)];
    }
    std::vector<row_end> ends;
    if (!job.all_ok(said(find_row_ends(part, mine, first, threads, ends)))) return false;
    index = text_row_index::of_ends(part, job.gather_to_all(ends), values);
    if (index.complete(part)) return true;
    if (job.is_first())
        err << "velmora-mpi: " << path << ": " << grid_messages::wrong_point_count << "\n"
            << std::flush;
    return false;
}

}  // namespace velmora::mpi
