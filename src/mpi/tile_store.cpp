#include "mpi/tile_store.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/file_replacement.h"

namespace velmora::mpi {
namespace {

constexpr char tile_magic[8] = {'V', 'L', 'M', 'T', 'I', 'L', 'E', '1'};

// What leads each tile's file.
struct tile_head {
    char magic[8];
    std::uint64_t key;
    std::int32_t first_row;
    std::int32_t last_row;
    std::int32_t cols;
    std::int32_t in_codes;
    float largest;
    std::int32_t unused;
};

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

}  // namespace

tile_store::tile_store(std::string output_path, std::uint64_t key, tile_plan plan,
                       std::int32_t cols)
    : folder_(std::move(output_path) + ".tiles"), key_(key), plan_(plan), cols_(cols) {}

std::string tile_store::path_of(std::int32_t t) const {
    return folder_ + "/tile-" + std::to_string(t) + ".bin";
}

bool tile_store::make_folder(std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directory(folder_, ec);
    if (ec) {
        error = folder_ + ": " + ec.message();
        return false;
    }
    return true;
}

bool tile_store::save(std::int32_t t, const coded_grid& rows, cone_band_summary summary,
                      std::string& error) const {
    const cell_span span = plan_.rows_of(t);
    tile_head head{};
    std::memcpy(head.magic, tile_magic, sizeof tile_magic);
    head.key = key_;
    head.first_row = span.first;
    head.last_row = span.last;
    head.cols = cols_;
    head.in_codes = rows.ready ? 1 : 0;
    head.largest = summary.largest;
    const std::size_t cells = static_cast<std::size_t>(span.last - span.first + 1) * cols_;
    const void* data = rows.ready ? static_cast<const void*>(rows.codes.data())
                                  : static_cast<const void*>(rows.values.data());
    file_replacement file;
    if (!file.open(path_of(t), error)) return false;
    if (std::fwrite(&head, sizeof head, 1, file.stream()) != 1 ||
        std::fwrite(data, 4, cells, file.stream()) != cells) {
        error = path_of(t) + ": " + system_error_text(errno);
        file.discard();
        return false;
    }
    if (const int failure = file.commit()) {
        error = path_of(t) + ": " + system_error_text(failure);
        return false;
    }
    return true;
}

namespace {

// Opens tile t's file and checks its head against the run; null when it is
// missing, cut short or of another run.
file_handle open_tile(const std::string& path, std::uint64_t key, cell_span span, std::int32_t cols,
                      tile_head& head) {
    file_handle f(std::fopen(path.c_str(), "rb"));
    if (!f) return nullptr;
    if (std::fread(&head, sizeof head, 1, f.get()) != 1) return nullptr;
    if (std::memcmp(head.magic, tile_magic, sizeof tile_magic) != 0 || head.key != key ||
        head.first_row != span.first || head.last_row != span.last || head.cols != cols)
        return nullptr;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const std::uintmax_t cells = static_cast<std::uintmax_t>(span.last - span.first + 1) * cols;
    if (ec || size != sizeof head + 4 * cells) return nullptr;
    return f;
}

}  // namespace

bool tile_store::finished(std::int32_t t) const {
    tile_head head{};
    return open_tile(path_of(t), key_, plan_.rows_of(t), cols_, head) != nullptr;
}

bool tile_store::summary(std::int32_t t, cone_band_summary& out) const {
    tile_head head{};
    if (!open_tile(path_of(t), key_, plan_.rows_of(t), cols_, head)) return false;
    out.largest = head.largest;
    return true;
}

bool tile_store::load(std::int32_t t, bool in_codes, coded_grid& rows) const {
    tile_head head{};
    const cell_span span = plan_.rows_of(t);
    const file_handle f = open_tile(path_of(t), key_, span, cols_, head);
    if (!f || (head.in_codes != 0) != in_codes) return false;
    const std::int32_t count = span.last - span.first + 1;
    const std::size_t cells = static_cast<std::size_t>(count) * cols_;
    rows.ready = in_codes;
    void* data = nullptr;
    if (in_codes) {
        rows.codes.resize(count, cols_);
        data = rows.codes.data();
    } else {
        rows.values.resize(count, cols_);
        data = rows.values.data();
    }
    return std::fread(data, 4, cells, f.get()) == cells;
}

void tile_store::remove_all() const {
    std::error_code ec;
    for (std::int32_t t = 0; t < plan_.count(); ++t) std::filesystem::remove(path_of(t), ec);
    std::filesystem::remove(folder_, ec);  // only when nothing else was put there
}

bool stored_rows::fetch(int r) {
    const std::int32_t t = r / store_.plan().rows_per_tile;
    if (t == tile_) return true;
    tile_ = -1;
    if (!store_.load(t, in_codes_, rows_)) {
        ui_.show_message(store_.plan().name_of(t) + "cannot read " + store_.path_of(t),
                         message_icon::none);
        return false;
    }
    tile_ = t;
    return true;
}

const std::int32_t* stored_rows::code_row(int r) {
    if (!fetch(r)) return nullptr;
    return rows_.codes.row(r - store_.plan().rows_of(tile_).first);
}

const float* stored_rows::value_row(int r) {
    if (!fetch(r)) return nullptr;
    return rows_.values.row(r - store_.plan().rows_of(tile_).first);
}

}  // namespace velmora::mpi
