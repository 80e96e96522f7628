#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// A failure of the picture transfer between a pixel array and the screen: a
// number, the routine it comes from and a description.
struct dib_error {
    std::uint32_t number = 0;
    const char* source = "";
    const char* description = "";

    bool operator==(const dib_error& other) const { return number == other.number; }
};

inline constexpr const char* read_source = "DIBHelper.GetDIBPixelsWithPalette";
inline constexpr const char* draw_source = "DIBHelper.SetDIBPixels24Bit";

inline constexpr dib_error bad_depth_error{0x800403E9, read_source,
                                           "The number of bits per pixel must be 1, 4, or 8"};
inline constexpr dib_error no_bitmap_error{0x800403EB, read_source,
                                           "Error creating compatible bitmap"};
inline constexpr dib_error image_copy_error{
    0x800403ED, read_source, "Error copying image from PictureBox into compatible bitmap"};
inline constexpr dib_error row_reading_error{0x800403EF, read_source, "Error using GetDIBits"};
inline constexpr dib_error drawing_error{0x800403F0, draw_source, "Error using StretchDIBits"};

// The answer of a transfer routine: nothing on success, the error otherwise.
using dib_status = std::optional<dib_error>;

// The error as one line for a message box, e.g. "Error &H800403F0
// (DIBHelper.SetDIBPixels24Bit): Error using StretchDIBits".
std::string describe(const dib_error& error);

}  // namespace velmora
