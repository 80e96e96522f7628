#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

// A picture as one palette index (or, for the 1- and 4-bit forms, one bit or
// nibble value) per pixel, indexed (x, y) with y = 0 the top row.
class pixel_array {
  public:
    pixel_array() = default;

    // Sizes the array to width x height, every pixel set to fill. Answers
    // false, leaving an empty array, when the sizes are negative or the
    // memory is not there.
    [[nodiscard]] bool try_allocate(int width, int height, std::uint8_t fill = 0) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    [[nodiscard]] bool empty() const { return pixels_.empty(); }

    std::uint8_t& operator()(int x, int y) { return pixels_[index(x, y)]; }
    std::uint8_t operator()(int x, int y) const { return pixels_[index(x, y)]; }
    // The pixel at (x, y), or 0 outside the array.
    std::uint8_t at_or_zero(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ ? pixels_[index(x, y)] : 0;
    }
    std::uint8_t* row(int y) { return pixels_.data() + index(0, y); }
    const std::uint8_t* row(int y) const { return pixels_.data() + index(0, y); }

    bool operator==(const pixel_array&) const = default;

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace velmora
