#include "grids/text_row_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "grids/bytes_at.h"
#include "grids/field_scanner.h"
#include "grids/gdal_reading.h"
#include "grids/grid_format.h"
#include "grids/grid_header.h"
#include "grids/grid_header_reading.h"
#include "grids/header_line.h"
#include "platform/machine_threads.h"

namespace velmora {
namespace {

// The blocks [from, to) is cut into, taken by threads one after the other.
struct block_plan {
    std::uintmax_t from = 0;
    std::uintmax_t to = 0;
    std::size_t bytes = 1;
    std::int64_t count() const {
        return to > from ? static_cast<std::int64_t>((to - from + bytes - 1) / bytes) : 0;
    }
    std::uintmax_t start(std::int64_t b) const {
        return from + static_cast<std::uintmax_t>(b) * bytes;
    }
    std::uintmax_t stop(std::int64_t b) const {
        return std::min<std::uintmax_t>(start(b) + bytes, to);
    }
};

// The file open for reading by offsets, closed with it.
class open_file {
  public:
    explicit open_file(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), error_(fd_ < 0 ? errno : 0) {}
    ~open_file() {
        if (fd_ >= 0) ::close(fd_);
    }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;
    int fd() const { return fd_; }
    int error() const { return error_; }

  private:
    int fd_;
    int error_;
};

outcome refusal(const std::string& path, int error) {
    return outcome::refused(path + ": " + std::generic_category().message(error ? error : EIO));
}

// The bytes that end a field, as the scanner's table has them.
constexpr bool ends_field(char c) {
    return c == ' ' || c == '\t' || c == ';' || c == '\r' || c == '\n';
}

// Eight bytes at a time: bit 7 of each byte of the answer set where the
// byte of w equals c (exactly, without the borrow of the shorter trick).
constexpr std::uint64_t bytes_equal(std::uint64_t w, unsigned char c) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t x = w ^ (0x0101010101010101ull * c);
    return ~(((x & low7) + low7) | x | low7);
}

constexpr std::uint64_t field_ends(std::uint64_t w) {
    return bytes_equal(w, ' ') | bytes_equal(w, '\t') | bytes_equal(w, ';') | bytes_equal(w, '\r') |
           bytes_equal(w, '\n');
}

// Fields that start at t[from .. to), t[from - 1] being the byte before.
std::int64_t starts_between(const char* t, std::size_t from, std::size_t to) {
    std::int64_t count = 0;
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t high = 0x8080808080808080ull;
        constexpr std::uint64_t even = 0x00FF00FF00FF00FFull;
        // Bit 7 of byte 0 where the byte before the word ends a field.
        std::uint64_t before = ends_field(t[i - 1]) ? 0x80 : 0;
        while (i + 8 <= to) {
            // Up to 255 words add their starts up byte by byte.
            std::uint64_t bytes = 0;
            for (int k = 0; k < 255 && i + 8 <= to; ++k, i += 8) {
                std::uint64_t w;
                std::memcpy(&w, t + i, sizeof w);
                const std::uint64_t ends = field_ends(w);
                bytes += (((ends << 8) | before) & ~ends & high) >> 7;
                before = ends >> 56;
            }
            const std::uint64_t pairs = (bytes & even) + ((bytes >> 8) & even);
            count += static_cast<std::int64_t>((pairs * 0x0001000100010001ull) >> 48);
        }
    }
    for (; i < to; ++i) count += !ends_field(t[i]) && ends_field(t[i - 1]);
    return count;
}

constexpr bool same_as_scanner() {
    for (int c = 0; c < 256; ++c)
        if (ends_field(static_cast<char>(c)) != !is_field_byte(static_cast<char>(c))) return false;
    return true;
}
static_assert(same_as_scanner(), "the index ends fields where the scanner does");

// Runs work(block, text) over every block on up to `threads` threads, text
// holding the block's bytes led by the byte before it (a line end before the
// data part's first). The first fault stops the rest.
template <class Work>
outcome over_blocks(const text_data_part& part, const block_plan& plan, int threads, Work work) {
    open_file file(part.path);
    if (file.fd() < 0) return refusal(part.path, file.error());
    const std::int64_t blocks = plan.count();
    std::atomic<std::int64_t> next{0};
    std::atomic<int> fault{0};
    auto run = [&] {
        std::vector<char> text;
        for (;;) {
            const std::int64_t b = next++;
            if (b >= blocks || fault.load() != 0) return;
            const std::uintmax_t start = plan.start(b);
            const std::uintmax_t lead = start > part.begin ? 1 : 0;
            const std::size_t size = static_cast<std::size_t>(plan.stop(b) - start + lead);
            text.resize(size + 1 - lead);
            if (lead == 0) text[0] = '\n';
            char* into = text.data() + (1 - lead);
            if (!read_bytes_at(file.fd(), into, size, start - lead)) {
                int expected = 0;
                fault.compare_exchange_strong(expected, errno ? errno : EIO);
                return;
            }
            if (const int failed = work(b, text, file.fd())) {
                int expected = 0;
                fault.compare_exchange_strong(expected, failed);
                return;
            }
        }
    };
    run_on_threads(static_cast<int>(std::min<std::int64_t>(std::max(threads, 1), blocks)), run);
    if (fault.load() != 0) return refusal(part.path, fault.load());
    return {};
}

// Fields that start in text[1 ..], text[0] being the byte before.
std::int64_t field_starts(const std::vector<char>& text) {
    return starts_between(text.data(), 1, text.size());
}

// The byte after the field that runs on at `at` (at or after the end of the
// block read); 0 with errno on a fault.
std::uint64_t end_of_field(int fd, std::uintmax_t at, std::uintmax_t file_end) {
    char chunk[4096];
    while (at < file_end) {
        const std::size_t size =
            static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof chunk, file_end - at));
        if (!read_bytes_at(fd, chunk, size, at)) return 0;
        for (std::size_t i = 0; i < size; ++i)
            if (ends_field(chunk[i])) return at + i;
        at += size;
    }
    return file_end;
}

}  // namespace

outcome find_text_data_part(const std::string& path, text_data_part& part, bool& text) {
    text = false;
    const int named = grid_format_of(path);
    if (named == geotiff_format || (named == unknown_format && looks_binary(path))) return {};
    field_scanner file;
    grid_header header;
    int format = surfer_format;
    outcome read = read_grid_header(path, header, file, format);
    if (!read.ok()) return read;
    if (format == esri_format) {
        if (!file.open(header.file_name)) return read.then(refusal(path, errno));
        for (int i = 0; i <= header.last_header_line; ++i)
            if (!skip_line(file)) break;
    }
    part.path = path;
    part.begin = file.position();
    part.end = file.file_size();
    part.nrows = header.nrows;
    part.ncols = header.ncols;
    part.top_row_first = format == esri_format;
    // What is not a regular file cannot be entered in the middle.
    text = part.end > 0;
    return read;
}

std::int64_t field_counts::total() const {
    std::int64_t sum = 0;
    for (const std::int64_t n : blocks) sum += n;
    return sum;
}

outcome count_text_fields(const text_data_part& part, std::uintmax_t from, std::uintmax_t to,
                          int threads, field_counts& counts, std::size_t block_bytes) {
    counts.from = std::max(from, part.begin);
    counts.to = std::min(to, part.end);
    counts.block_bytes = std::max<std::size_t>(block_bytes, 1);
    const block_plan plan{counts.from, counts.to, counts.block_bytes};
    counts.blocks.assign(static_cast<std::size_t>(plan.count()), 0);
    return over_blocks(part, plan, threads, [&](std::int64_t b, const auto& text, int) {
        counts.blocks[static_cast<std::size_t>(b)] = field_starts(text);
        return 0;
    });
}

outcome find_row_ends(const text_data_part& part, const field_counts& counts,
                      std::int64_t first_value, int threads, std::vector<row_end>& ends) {
    const block_plan plan{counts.from, counts.to, counts.block_bytes};
    const std::int64_t blocks = plan.count();
    if (static_cast<std::size_t>(blocks) != counts.blocks.size())
        return outcome::refused(part.path + ": " + std::generic_category().message(EINVAL));
    // Each block's first value, from the fields of the blocks before it.
    std::vector<std::int64_t> firsts(static_cast<std::size_t>(blocks) + 1, first_value);
    for (std::size_t b = 0; b < counts.blocks.size(); ++b)
        firsts[b + 1] = firsts[b] + counts.blocks[b];

    const std::int64_t ncols = part.ncols;
    const std::int64_t rows_ended = static_cast<std::int64_t>(part.nrows) - 1;
    std::vector<std::vector<row_end>> found(static_cast<std::size_t>(blocks));
    outcome located =
        over_blocks(part, plan, threads, [&](std::int64_t b, const auto& text, int fd) {
            std::vector<row_end>& mine = found[static_cast<std::size_t>(b)];
            const char* t = text.data();
            const std::size_t n = text.size();
            const std::uintmax_t start = plan.start(b);                // the file offset of t[1]
            std::int64_t value = firsts[static_cast<std::size_t>(b)];  // of the next start
            // The next value that ends a row, and the row after it.
            std::int64_t target = (value / ncols + 1) * ncols - 1;
            std::size_t i = 1;
            while (i < n && (target + 1) / ncols <= rows_ended) {
                // Stretches without the target's start are counted, not walked.
                const std::size_t stretch = std::min(n, i + 4096);
                const std::int64_t starts = starts_between(t, i, stretch);
                if (value + starts <= target) {
                    value += starts;
                    i = stretch;
                    continue;
                }
                // The target's start lies in the stretch.
                while (i < stretch &&
                       !(!ends_field(t[i]) && ends_field(t[i - 1]) && value++ == target))
                    ++i;
                if (i == stretch) continue;
                while (i < n && !ends_field(t[i])) ++i;
                std::uint64_t end = start + i - 1;
                if (i == n) {
                    // The row's last value runs on past the block.
                    errno = 0;
                    end = end_of_field(fd, plan.stop(b), part.end);
                    if (end == 0) return errno ? errno : EIO;
                }
                mine.push_back({static_cast<std::int32_t>((target + 1) / ncols), end});
                target += ncols;
            }
            return 0;
        });
    if (!located.ok()) return located;
    for (const std::vector<row_end>& block : found)
        ends.insert(ends.end(), block.begin(), block.end());
    return {};
}

text_row_index text_row_index::of_ends(const text_data_part& part, const std::vector<row_end>& ends,
                                       std::int64_t values) {
    text_row_index index;
    index.path = part.path;
    index.file_size = part.end;
    index.values = values;
    index.row_starts.assign(static_cast<std::size_t>(std::max(part.nrows, 0)), absent);
    if (!index.row_starts.empty()) index.row_starts[0] = part.begin;
    for (const row_end& e : ends)
        if (e.first > 0 && e.first < part.nrows)
            index.row_starts[static_cast<std::size_t>(e.first)] = e.second;
    return index;
}

outcome index_text_rows(const text_data_part& part, int threads, text_row_index& index,
                        std::size_t block_bytes) {
    field_counts counts;
    outcome counted = count_text_fields(part, part.begin, part.end, threads, counts, block_bytes);
    if (!counted.ok()) return counted;
    std::vector<row_end> ends;
    outcome found = find_row_ends(part, counts, 0, threads, ends);
    if (!found.ok()) return found;
    index = text_row_index::of_ends(part, ends, counts.total());
    return {};
}

}  // namespace velmora
