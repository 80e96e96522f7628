/*
 * Keeps each tile's result in a file of its own in a folder named after the output, so that it can
 * be checked and read back later. A file is a 64-byte head, a SHA-256 and the raw cells; save
 * writes them in that order. Reading goes through open_tile, which settles whether the file
 * belongs to this run, and then read_cells, which compares the checksum; summary and remove_all
 * stop after the head. stored_rows serves single rows on top of this, holding one loaded tile at a
 * time.
 */
#include "mpi/tile_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/file_replacement.h"

namespace velmora::mpi {
namespace {

// Eight characters without a closing zero, hence memcpy and memcmp rather than string functions.
constexpr char tile_magic[8] = {'V', 'L', 'M', 'T', 'I', 'L', 'E', '2'};
constexpr mode_t folder_mode = 0700;

// What leads each tile's file, followed by the SHA-256 of these bytes and
// of the cells that come after it.
struct tile_head {
    char magic[8];
    unsigned char key[32];
    // Both rows are counted in the whole grid, and the last one belongs to the tile.
    std::int32_t first_row;
    std::int32_t last_row;
    std::int32_t cols;
    // 1 when the cells are 32-bit codes, 0 when they are floats; load refuses the kind it was not
    // asked for.
    std::int32_t in_codes;
    float largest;
    // Brings the head to 64 bytes; save leaves it zero, and it is hashed with the rest.
    std::int32_t unused;
};
// The head is hashed, written and read back as raw bytes, so padding of unspecified content could
// change the checksum.
static_assert(sizeof(tile_head) == 64, "the head has no padding");
constexpr std::size_t tile_lead = sizeof(tile_head) + sizeof(digest);

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// A tile's file opened for reading, its head and recorded checksum read.
struct opened_tile {
    // Stands just after the checksum when open_tile returns sound, which is where read_cells goes
    // on; the cells can thus be read once per opening.
    file_handle file;
    tile_head head{};
    digest recorded{};
};

// Rows 300 to 399 of 50 columns make 5000 cells. Both factors are widened first, so that a large
// tile does not overflow 32 bits.
std::size_t cells_of(cell_span span, std::int32_t cols) {
    return static_cast<std::size_t>(span.last - span.first + 1) * static_cast<std::size_t>(cols);
}

// Opens the tile's file without following a link and checks its head
// against the run: sound when the head is this run's and the size is
// right, the cells not yet read.
tile_state open_tile(const std::string& path, const digest& key, cell_span span, std::int32_t cols,
                     opened_tile& out, std::string& problem) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // Only a name that does not exist counts as missing; another failure, such as a denied
        // folder, is unreadable.
        if (errno == ENOENT) return tile_state::missing;
        problem = "cannot be read (" + system_error_text(errno) + ")";
        return tile_state::unreadable;
    }
    if (S_ISLNK(st.st_mode)) {
        problem = "is a link, not a tile";
        return tile_state::unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = "is not a regular file";
        return tile_state::unreadable;
    }
    // Non-blocking, so that a pipe put in its place since cannot hold the run.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // The name may have changed hands since lstat, so the opened file itself is looked at again.
    // This also refills st, whose size is compared below.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "cannot be read (" + system_error_text(fd < 0 ? errno : EINVAL) + ")";
        if (fd >= 0) ::close(fd);
        return tile_state::unreadable;
    }
    // Non-blocking mode was wanted for the open alone; the reads below go back to ordinary
    // blocking ones.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the stream owns the descriptor, and every return from here on closes it through
    // the handle.
    out.file.reset(::fdopen(fd, "rb"));
    if (!out.file) {
        ::close(fd);
        problem = "cannot be read (" + system_error_text(errno) + ")";
        return tile_state::unreadable;
    }
    if (std::fread(&out.head, sizeof out.head, 1, out.file.get()) != 1 ||
        std::fread(out.recorded.data(), out.recorded.size(), 1, out.file.get()) != 1) {
        problem = "is cut short";
        return tile_state::damaged;
    }
    if (std::memcmp(out.head.magic, tile_magic, sizeof tile_magic) != 0) {
        problem = "is not a tile this program recorded";
        return tile_state::foreign;
    }
    // Compared before the rows and the size, so that another run's tile is reported as foreign and
    // not as damaged.
    if (std::memcmp(out.head.key, key.data(), key.size()) != 0) {
        problem = "was recorded from other inputs";
        return tile_state::foreign;
    }
    // run_key takes the plan and the width too, so under a matching key other rows point to a
    // spoilt head rather than to another run.
    if (out.head.first_row != span.first || out.head.last_row != span.last ||
        out.head.cols != cols) {
        problem = "holds other rows";
        return tile_state::damaged;
    }
    // For 100 rows of 50 columns the file must have 64 + 32 + 4 * 5000 = 20096 bytes.
    const std::uintmax_t size = static_cast<std::uintmax_t>(st.st_size);
    const std::uintmax_t expected =
        tile_lead + 4 * static_cast<std::uintmax_t>(cells_of(span, cols));
    if (size != expected) {
        problem = size < expected ? "is cut short" : "is longer than its cells";
        return tile_state::damaged;
    }
    return tile_state::sound;
}

// Reads the cells (into `into` when given, else through a buffer) and
// compares the checksum of the head and the cells with the recorded one.
tile_state read_cells(opened_tile& tile, std::size_t cells, void* into, std::string& problem) {
    // Same order as in save: the head, then the cells. The recorded checksum is not part of what
    // is hashed.
    sha256 hash;
    hash.add(&tile.head, sizeof tile.head);
    std::size_t bytes = 4 * cells;
    // The caller's memory must have room for 4 * cells bytes. It is filled before the checksum is
    // compared, so after a failure its content must not be used.
    if (into) {
        if (std::fread(into, 1, bytes, tile.file.get()) != bytes) {
            problem = "is cut short";
            return tile_state::damaged;
        }
        hash.add(into, bytes);
    } else {
        // Checking alone needs 64 KiB, however large the tile: 70000 bytes go through as 65536 and
        // then 4464.
        std::vector<unsigned char> block(1 << 16);
        while (bytes > 0) {
            const std::size_t part = std::min(bytes, block.size());
            if (std::fread(block.data(), 1, part, tile.file.get()) != part) {
                problem = "is cut short";
                return tile_state::damaged;
            }
            hash.add(block.data(), part);
            bytes -= part;
        }
    }
    if (hash.finish() != tile.recorded) {
        problem = "fails its checksum";
        return tile_state::damaged;
    }
    return tile_state::sound;
}

}  // namespace

tile_store::tile_store(std::string output_path, const digest& key, tile_plan plan,
                       std::int32_t cols)
    : folder_(std::move(output_path) + ".tiles"), key_(key), plan_(plan), cols_(cols) {}

// The number is not padded: tile 3 is tile-3.bin.
std::string tile_store::path_of(std::int32_t t) const {
    return folder_ + "/tile-" + std::to_string(t) + ".bin";
}

bool tile_store::make_folder(std::string& error) const {
    const std::string refusal =
        "; velmora-mpi keeps its tiles only in a folder it made itself "
        "(remove it, or choose another output)";
    // Creating first and asking questions only on EEXIST leaves no gap between a test for the
    // folder and its making.
    if (::mkdir(folder_.c_str(), folder_mode) == 0) {
        // The mode asked for, whatever the umask took away.
        if (::chmod(folder_.c_str(), folder_mode) != 0) {
            error = folder_ + ": " + system_error_text(errno);
            return false;
        }
        return true;
    }
    if (errno != EEXIST) {
        error = folder_ + ": " + system_error_text(errno);
        return false;
    }
    struct stat st {};
    // lstat, so that a link to a folder is seen as a link and not as the folder it leads to.
    if (::lstat(folder_.c_str(), &st) != 0) {
        error = folder_ + ": " + system_error_text(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        error = folder_ + ": is a link" + refusal;
    } else if (!S_ISDIR(st.st_mode)) {
        error = folder_ + ": is not a folder" + refusal;
    } else if (st.st_uid != ::geteuid()) {
        error = folder_ + ": belongs to another user" + refusal;
    } else if ((st.st_mode & 07777) != folder_mode) {
        // Four octal digits and the closing zero fit, since the mask leaves at most 07777.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        error = folder_ + ": has mode " + mode + ", not 0700" + refusal;
    } else {
        return true;
    }
    return false;
}

tile_state tile_store::check(std::int32_t t, std::string& problem) const {
    opened_tile tile;
    const cell_span span = plan_.rows_of(t);
    const tile_state state = open_tile(path_of(t), key_, span, cols_, tile, problem);
    if (state != tile_state::sound) return state;
    return read_cells(tile, cells_of(span, cols_), nullptr, problem);
}

// `rows` must hold exactly the tile's rows at the store's full width, because the cells are taken
// as one run of memory from its start.
bool tile_store::save(std::int32_t t, const coded_grid& rows, cone_band_summary summary,
                      std::string& error) const {
    const cell_span span = plan_.rows_of(t);
    tile_head head{};
    std::memcpy(head.magic, tile_magic, sizeof tile_magic);
    std::memcpy(head.key, key_.data(), key_.size());
    head.first_row = span.first;
    head.last_row = span.last;
    head.cols = cols_;
    head.in_codes = rows.ready ? 1 : 0;
    head.largest = summary.largest;
    const std::size_t cells = cells_of(span, cols_);
    const void* data = rows.ready ? static_cast<const void*>(rows.codes.data())
                                  : static_cast<const void*>(rows.values.data());
    sha256 hash;
    hash.add(&head, sizeof head);
    hash.add(data, 4 * cells);
    const digest sum = hash.finish();

    // Whatever holds the name goes first: a link or a device found there
    // would otherwise be written through.
    const std::string path = path_of(t);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = path + ": " + system_error_text(errno);
        return false;
    }
    file_replacement file;
    if (!file.open(path, error)) {
        error = path + ": " + error;
        return false;
    }
    // The checksum, not the disk's order, decides whether a tile is taken up
    // again: one a power loss cut short is computed again.
    file.leave_unsynced();
    // Nothing takes the tile's name until commit. The error text is made before discard, which may
    // change errno.
    if (std::fwrite(&head, sizeof head, 1, file.stream()) != 1 ||
        std::fwrite(sum.data(), sum.size(), 1, file.stream()) != 1 ||
        std::fwrite(data, 4, cells, file.stream()) != cells) {
        error = path + ": " + system_error_text(errno);
        file.discard();
        return false;
    }
    if (const int failure = file.commit()) {
        error = path + ": " + system_error_text(failure);
        return false;
    }
    return true;
}

// Costs the same for any size of tile, as the cells are not read; check and load are the ones that
// compare the checksum. `out` is left alone on false.
bool tile_store::summary(std::int32_t t, cone_band_summary& out) const {
    opened_tile tile;
    std::string problem;
    if (open_tile(path_of(t), key_, plan_.rows_of(t), cols_, tile, problem) != tile_state::sound)
        return false;
    out.largest = tile.head.largest;
    return true;
}

// A wrong kind of cells is refused before `rows` is touched, but a tile that fails in read_cells
// has already overwritten it.
bool tile_store::load(std::int32_t t, bool in_codes, coded_grid& rows) const {
    opened_tile tile;
    std::string problem;
    const cell_span span = plan_.rows_of(t);
    if (open_tile(path_of(t), key_, span, cols_, tile, problem) != tile_state::sound ||
        (tile.head.in_codes != 0) != in_codes)
        return false;
    const std::int32_t count = span.last - span.first + 1;
    rows.ready = in_codes;
    void* data = nullptr;
    if (in_codes) {
        rows.codes.resize(count, cols_);
        data = rows.codes.data();
    } else {
        rows.values.resize(count, cols_);
        data = rows.values.data();
    }
    return read_cells(tile, cells_of(span, cols_), data, problem) == tile_state::sound;
}

// Removes just the tiles whose head and size fit this run. A foreign or cut-short file stays, and
// the folder with it.
void tile_store::remove_all() const {
    for (std::int32_t t = 0; t < plan_.count(); ++t) {
        opened_tile tile;
        std::string problem;
        if (open_tile(path_of(t), key_, plan_.rows_of(t), cols_, tile, problem) ==
            tile_state::sound)
            ::unlink(path_of(t).c_str());
    }
    ::rmdir(folder_.c_str());  // only when nothing else was put there
}

bool stored_rows::fetch(int r) {
    const std::int32_t t = r / store_.plan().rows_per_tile;
    if (t == tile_) return true;
    // load may overwrite rows_ and still fail, so the old tile is forgotten first; otherwise a
    // later call for it would be served spoilt rows.
    tile_ = -1;
    if (!store_.load(t, in_codes_, rows_)) {
        ui_.show_message(store_.plan().name_of(t) + "cannot read " + store_.path_of(t),
                         message_icon::none);
        return false;
    }
    tile_ = t;
    return true;
}

// With 100 rows per tile, row 350 is row 50 of tile 3. The pointer leads into the loaded tile, so
// it holds only until a row of another tile is asked for. Rows asked for in order load each tile
// once.
const std::int32_t* stored_rows::code_row(int r) {
    if (!fetch(r)) return nullptr;
    return rows_.codes.row(r - store_.plan().rows_of(tile_).first);
}

// Filled only when the store is read as values; with in_codes_ set, load fills the codes instead.
const float* stored_rows::value_row(int r) {
    if (!fetch(r)) return nullptr;
    return rows_.values.row(r - store_.plan().rows_of(tile_).first);
}

}  // namespace velmora::mpi
