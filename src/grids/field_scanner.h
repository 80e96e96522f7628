#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "grids/field_splitting.h"

namespace velmora {

namespace detail {

// What a character is to the field scanner.
enum class scan_class : unsigned char { field, space, separator, cr, lf };

constexpr std::array<scan_class, 256> make_scan_classes() {
    std::array<scan_class, 256> table{};
    for (std::string_view s : field_separators)
        if (s.size() == 1)
            table[static_cast<unsigned char>(s[0])] =
                s[0] == ' ' ? scan_class::space : scan_class::separator;
    table['\r'] = scan_class::cr;
    table['\n'] = scan_class::lf;
    return table;
}

// Blanks are told apart from the other separators because a line of blanks
// counts as empty.
inline constexpr std::array<scan_class, 256> scanner_classes = make_scan_classes();

}  // namespace detail

// Whether the byte belongs to a field (is neither a separator nor a line end).
constexpr bool is_field_byte(char c) {
    return detail::scanner_classes[static_cast<unsigned char>(c)] == detail::scan_class::field;
}

// Reads a grid file as a stream of fields and line ends, with the field
// rules of split_fields. The file is read in blocks into a buffer of fixed
// size, so a grid whose whole data stand on one line costs no more memory
// than any other. A line ends at CR LF, a lone CR or a lone LF; a last line
// without an ending still ends at the end of the file.
class field_scanner {
  public:
    enum class token { field, line_end, end_of_file, read_error };

    static constexpr std::size_t buffer_size = std::size_t{1} << 20;
    // A longer field is no number and no keyword; it is handed out empty,
    // with field_too_long() set.
    static constexpr std::size_t max_field = 4096;

    field_scanner() = default;
    ~field_scanner() { close(); }
    field_scanner(const field_scanner&) = delete;
    field_scanner& operator=(const field_scanner&) = delete;

    // False when the file cannot be opened; error_text() tells why.
    [[nodiscard]] bool open(const std::string& path);
    void close() noexcept;
    // Right after open: passes over a UTF-8 byte order mark, which editors
    // put before the first word and which belongs to no field.
    void skip_byte_order_mark();
    [[nodiscard]] bool is_open() const { return file_ != nullptr; }
    // The file's size in bytes, 0 when it is no regular file.
    std::uintmax_t file_size() const { return size_; }
    // The byte of the file the next call of next() starts at.
    std::uintmax_t position() const { return base_ + pos_; }
    const std::string& error_text() const { return error_; }

    token next() {
        for (;;) {
            if (pos_ == end_ && !refill()) return finish();
            unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
            switch (detail::scanner_classes[c]) {
                case detail::scan_class::field:
                    after_cr_ = false;
                    return scan_field();
                case detail::scan_class::space:
                    ++pos_;
                    line_open_ = true;
                    after_cr_ = false;
                    break;
                case detail::scan_class::separator:
                    ++pos_;
                    line_open_ = true;
                    text_on_line_ = true;
                    after_cr_ = false;
                    break;
                case detail::scan_class::cr:
                    ++pos_;
                    after_cr_ = true;
                    return end_line();
                case detail::scan_class::lf:
                    ++pos_;
                    if (after_cr_) {  // the LF of a CR LF pair
                        after_cr_ = false;
                        break;
                    }
                    return end_line();
            }
        }
    }

    // The field just handed out; valid until the next call of next().
    std::string_view field() const { return field_; }
    [[nodiscard]] bool field_too_long() const { return too_long_; }
    // After a line end: whether that line held anything but blanks.
    [[nodiscard]] bool line_had_text() const { return line_had_text_; }

  private:
    token end_line() {
        line_had_text_ = text_on_line_;
        text_on_line_ = false;
        line_open_ = false;
        return token::line_end;
    }
    token finish();
    token scan_field();
    // Reads the next block after what is kept from keep_from on, which moves
    // to the front of the buffer. False at the end of the file or on a fault.
    [[nodiscard]] bool refill(std::size_t keep_from);
    [[nodiscard]] bool refill() { return refill(pos_); }

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uintmax_t base_ = 0;  // the file offset of buffer_[0]
    std::uintmax_t size_ = 0;
    bool at_end_ = false;
    bool failed_ = false;
    bool after_cr_ = false;
    bool line_open_ = false;
    bool text_on_line_ = false;
    bool line_had_text_ = false;
    bool too_long_ = false;
    std::string_view field_;
    std::string error_;
};

}  // namespace velmora
