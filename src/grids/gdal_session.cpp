#include "grids/gdal_session.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

namespace velmora {
namespace {

void register_once() {
    // Registration is idempotent in GDAL; the static makes it a single call.
    static const bool registered = [] {
        GDALAllRegister();
        return true;
    }();
    (void)registered;
}

}  // namespace

gdal_session::gdal_session() {
    register_once();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
}

gdal_session::~gdal_session() { CPLPopErrorHandler(); }

std::string gdal_session::last_error() const {
    const char* text = CPLGetLastErrorMsg();
    return text ? text : "";
}

}  // namespace velmora
