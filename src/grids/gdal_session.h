#pragma once
#include <string>

namespace velmora {

// While one lives, GDAL's drivers are registered and its error reports are
// kept from the terminal: the grid routines show their own messages, and
// last_error() gives GDAL's text of the latest fault for them.
class gdal_session {
  public:
    gdal_session();
    ~gdal_session();
    gdal_session(const gdal_session&) = delete;
    gdal_session& operator=(const gdal_session&) = delete;

    std::string last_error() const;
};

}  // namespace velmora
