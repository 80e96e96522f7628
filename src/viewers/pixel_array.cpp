/*
 * Allocates the pixel store so that running out of memory becomes a false answer and not an
 * exception.
 */
#include "viewers/pixel_array.h"

#include <new>
#include <stdexcept>

namespace velmora {

bool pixel_array::try_allocate(int width, int height, std::uint8_t fill) noexcept {
    pixels_.clear();
    width_ = 0;
    height_ = 0;
    if (width < 0 || height < 0) return false;
    try {
        pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // Set only after the allocation succeeded, so the sizes always match the stored pixels.
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace velmora
