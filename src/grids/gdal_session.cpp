/*
 * Collects GDAL's failure texts from two places: the calling thread's own error state and a
 * mutex-guarded record shared by the process. Each session notes the record's count at its start,
 * and last_error() compares against it.
 */
#include "grids/gdal_session.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

#include <mutex>

namespace velmora {
namespace {

// The failures reported on threads without a handler of their own.
struct worker_failures {
    std::mutex lock;
    std::uint64_t count = 0;
    std::string latest;
};

worker_failures& failures() {
    static worker_failures f;
    return f;
}

void CPL_STDCALL keep_worker_failure(CPLErr kind, CPLErrorNum, const char* text) {
    // Warnings and debug messages neither count nor replace the latest failure.
    if (kind < CE_Failure) return;
    worker_failures& f = failures();
    const std::lock_guard<std::mutex> hold(f.lock);
    ++f.count;
    f.latest = text != nullptr ? text : "";
}

std::uint64_t worker_failure_count() {
    worker_failures& f = failures();
    const std::lock_guard<std::mutex> hold(f.lock);
    return f.count;
}

void register_once() {
    // Registration is idempotent in GDAL; the static makes it a single call.
    static const bool registered = [] {
        GDALAllRegister();
        CPLSetErrorHandler(keep_worker_failure);
        return true;
    }();
    (void)registered;
}

}  // namespace

gdal_session::gdal_session() {
    register_once();
    // The handler stack belongs to the thread, so a session must end on the thread that began it,
    // nested ones in reverse order.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
    started_ = worker_failure_count();
}

gdal_session::~gdal_session() { CPLPopErrorHandler(); }

std::string gdal_session::last_error() const {
    const char* text = CPLGetLastErrorMsg();
    if (text != nullptr && *text != '\0') return text;
    worker_failures& f = failures();
    const std::lock_guard<std::mutex> hold(f.lock);
    // With started_ at 3, a count still at 3 means the text is older than this session.
    return f.count > started_ ? f.latest : std::string();
}

}  // namespace velmora
