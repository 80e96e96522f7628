#include "mpi/shared_text_output.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/grid_memory_guard.h"
#include "grids/grid_output.h"
#include "grids/placed_writing.h"
#include "grids/text_grid_rows.h"
#include "mpi/tile_plan.h"

namespace velmora::mpi {
namespace {

// What the first process tells the others when its writer comes to the rows:
// whether to write, where the rows start in which file, and their layout.
struct text_order {
    bool go = false;
    std::uint64_t at = 0;
    std::string temporary;
    text_row_layout layout;
};

void put_number(std::string& bytes, std::int64_t n) {
    char raw[sizeof n];
    std::memcpy(raw, &n, sizeof n);
    bytes.append(raw, sizeof n);
}

void put_text(std::string& bytes, const std::string& text) {
    put_number(bytes, static_cast<std::int64_t>(text.size()));
    bytes += text;
}

std::string packed(const text_order& order) {
    std::string bytes;
    put_number(bytes, order.go ? 1 : 0);
    put_number(bytes, static_cast<std::int64_t>(order.at));
    put_number(bytes, order.layout.top_row_first ? 1 : 0);
    put_number(bytes, order.layout.value_decimals);
    put_number(bytes, order.layout.empty_apart ? 1 : 0);
    put_text(bytes, order.temporary);
    put_text(bytes, order.layout.empty_cell);
    return bytes;
}

class unpacking {
  public:
    explicit unpacking(const std::string& bytes) : bytes_(bytes) {}
    std::int64_t number() {
        std::int64_t n = 0;
        if (at_ + sizeof n <= bytes_.size()) std::memcpy(&n, bytes_.data() + at_, sizeof n);
        at_ += sizeof n;
        return n;
    }
    std::string text() {
        const auto size = static_cast<std::size_t>(number());
        std::string t = at_ <= bytes_.size() ? bytes_.substr(at_, size) : std::string{};
        at_ += size;
        return t;
    }

  private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

text_order unpacked(const std::string& bytes) {
    unpacking in(bytes);
    text_order order;
    order.go = in.number() != 0;
    order.at = static_cast<std::uint64_t>(in.number());
    order.layout.top_row_first = in.number() != 0;
    order.layout.value_decimals = static_cast<int>(in.number());
    order.layout.empty_apart = in.number() != 0;
    order.temporary = in.text();
    order.layout.empty_cell = in.text();
    return order;
}

// This process's share: the text of its run of tiles in the order of the
// file, written at its place once every process knows the length of every
// share; `total` the bytes of all the shares. False when a tile could not be
// read, formatted or written here (its message written to err) or elsewhere.
[[nodiscard]] bool write_share(const mpi_job& job, const tile_store& store, bool in_codes,
                               const text_order& order, std::ostream& err, int threads,
                               std::uint64_t& total) {
    const tile_plan& plan = store.plan();
    const cell_span run = read_tiles_of(plan.count(), job.rank(), job.size());
    piece_text text;
    bool ok = true;
    try {
        coded_grid band;
        for (std::int32_t i = 0; ok && i <= run.last - run.first; ++i) {
            const std::int32_t t = order.layout.top_row_first ? run.last - i : run.first + i;
            if (!store.load(t, in_codes, band)) {
                err << plan.name_of(t) << "cannot read " << store.path_of(t) << "\n" << std::flush;
                ok = false;
                break;
            }
            append_band_text(text, band, order.layout, threads);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
        err << grids_memory_message << "\n" << std::flush;
    } catch (const std::length_error&) {
        ok = false;
        err << grids_memory_message << "\n" << std::flush;
    }
    if (!ok) text = piece_text{};
    // The shares follow one another in the order of the file: the runs of the
    // last processes first when the top row comes first.
    const std::vector<std::int64_t> sizes =
        job.count_of_each(ok ? static_cast<std::int64_t>(text.size()) : -1);
    std::uint64_t at = order.at;
    total = 0;
    for (int q = 0; q < job.size(); ++q) {
        const std::int64_t size = sizes[static_cast<std::size_t>(q)];
        if (size < 0) return false;
        const bool before = order.layout.top_row_first ? q > job.rank() : q < job.rank();
        if (before) at += static_cast<std::uint64_t>(size);
        total += static_cast<std::uint64_t>(size);
    }
    if (text.size() == 0) return true;
    const outcome written = write_bytes_at(order.temporary, at, text.pieces());
    if (!written.ok()) {
        err << written.reason() << "\n" << std::flush;
        return false;
    }
    return true;
}

}  // namespace

bool shared_text_rows::place_text(grid_output& out, const text_row_layout& layout) {
    text_order order;
    order.go = true;
    order.temporary = out.temporary_path();
    order.layout = layout;
    std::uintmax_t at = 0;
    if (!out.hand_over(at)) order.go = false;
    order.at = at;
    std::string bytes = packed(order);
    job_.share(bytes);
    told_ = true;
    if (!order.go) return true;  // the output's own fault, which the writer reports
    std::uint64_t total = 0;
    const bool mine = write_share(job_, store_, in_codes(), order, err_, threads_, total);
    if (!job_.all_ok(mine)) return false;
    out.take_back(total);
    return true;
}

void shared_text_rows::release_others() {
    if (told_) return;
    std::string bytes = packed(text_order{});
    job_.share(bytes);
    told_ = true;
}

bool write_share_when_told(const mpi_job& job, const tile_store& store, bool in_codes,
                           std::ostream& err, int threads) {
    std::string bytes;
    job.share(bytes);
    const text_order order = unpacked(bytes);
    if (!order.go) return true;
    std::uint64_t total = 0;
    const bool mine = write_share(job, store, in_codes, order, err, threads, total);
    return job.all_ok(mine);
}

}  // namespace velmora::mpi
