#pragma once
#include <cstdint>
#include <string>

namespace velmora {

// While one lives, GDAL's drivers are registered and its error reports are
// kept from the terminal: the grid routines show their own messages, and
// last_error() gives GDAL's text of the latest fault for them.
//
// GDAL keeps its error state and its handlers per thread. The session's
// thread gets a quiet handler of its own; GDAL's worker threads (a tiled
// GeoTIFF decoded on all cores) have none, so their reports go to a handler
// for the whole process, installed once, which shows nothing and keeps the
// latest failure's text for the session that asks.
class gdal_session {
  public:
    gdal_session();
    ~gdal_session();
    gdal_session(const gdal_session&) = delete;
    gdal_session& operator=(const gdal_session&) = delete;

    // The text of this thread's latest failure, else that of the latest
    // failure on a worker thread since the session began, else empty.
    std::string last_error() const;

  private:
    std::uint64_t started_ = 0;  // count of worker failures when the session began
};

}  // namespace velmora
