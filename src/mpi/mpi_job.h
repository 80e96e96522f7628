#pragma once
#include <mpi.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace velmora::mpi {

// The processes of the job (MPI_COMM_WORLD) and the few exchanges the run
// needs between its steps.
class mpi_job {
  public:
    mpi_job() {
        MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
        MPI_Comm_size(MPI_COMM_WORLD, &size_);
    }
    int rank() const { return rank_; }
    int size() const { return size_; }
    [[nodiscard]] bool is_first() const { return rank_ == 0; }

    // True when every process answers true: the end of a step, after which
    // all go on or all stop.
    [[nodiscard]] bool all_ok(bool ok) const {
        int mine = ok ? 1 : 0;
        int all = 0;
        MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
        return all == 1;
    }

    // The first process's list, on every process.
    void share(std::vector<std::int32_t>& values) const {
        std::int64_t count = static_cast<std::int64_t>(values.size());
        MPI_Bcast(&count, 1, MPI_INT64_T, 0, MPI_COMM_WORLD);
        values.resize(static_cast<std::size_t>(count));
        if (count > 0)
            MPI_Bcast(values.data(), static_cast<int>(count), MPI_INT32_T, 0, MPI_COMM_WORLD);
    }

    // The first process's bytes, on every process.
    void share(void* bytes, int size) const { MPI_Bcast(bytes, size, MPI_BYTE, 0, MPI_COMM_WORLD); }

    // The first process's text, on every process.
    void share(std::string& text) const {
        std::int64_t size = static_cast<std::int64_t>(text.size());
        MPI_Bcast(&size, 1, MPI_INT64_T, 0, MPI_COMM_WORLD);
        text.resize(static_cast<std::size_t>(size));
        if (size > 0) MPI_Bcast(text.data(), static_cast<int>(size), MPI_CHAR, 0, MPI_COMM_WORLD);
    }

    // Each process's count, in the order of the processes, on every process.
    std::vector<std::int64_t> count_of_each(std::int64_t mine) const {
        std::vector<std::int64_t> all(static_cast<std::size_t>(size_));
        MPI_Allgather(&mine, 1, MPI_INT64_T, all.data(), 1, MPI_INT64_T, MPI_COMM_WORLD);
        return all;
    }

    // Every process's counts added up, on every process.
    void add_up(std::vector<std::int64_t>& counts) const {
        MPI_Allreduce(MPI_IN_PLACE, counts.data(), static_cast<int>(counts.size()), MPI_INT64_T,
                      MPI_SUM, MPI_COMM_WORLD);
    }

    // A process other than the first asks it for a tile, telling whether its
    // last tile failed; answers the tile, -1 for none, and its records of T
    // (plain bytes) in `records`.
    template <class T>
    [[nodiscard]] std::int32_t ask_for_tile(bool failed, std::vector<T>& records) const {
        std::int32_t state = failed ? 1 : 0;
        MPI_Send(&state, 1, MPI_INT32_T, 0, ask_tag, MPI_COMM_WORLD);
        std::int32_t tile = -1;
        MPI_Recv(&tile, 1, MPI_INT32_T, 0, tile_tag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
        records.clear();
        if (tile < 0) return tile;
        const record_type<T> record;
        MPI_Status status;
        MPI_Probe(0, records_tag, MPI_COMM_WORLD, &status);
        int count = 0;
        MPI_Get_count(&status, record.type, &count);
        records.resize(static_cast<std::size_t>(count));
        MPI_Recv(records.data(), count, record.type, 0, records_tag, MPI_COMM_WORLD,
                 MPI_STATUS_IGNORE);
        return tile;
    }

    // The first process: the next process's request, its rank in `from` and
    // whether its last tile failed. Waits without keeping a core busy, so
    // that the process's own threads have them all.
    [[nodiscard]] bool next_request(int& from) const {
        std::int32_t state = 0;
        MPI_Request request;
        MPI_Irecv(&state, 1, MPI_INT32_T, MPI_ANY_SOURCE, ask_tag, MPI_COMM_WORLD, &request);
        MPI_Status status;
        for (int done = 0;;) {
            MPI_Test(&request, &done, &status);
            if (done) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        from = status.MPI_SOURCE;
        return state != 0;
    }

    // The first process answers a request with a tile, -1 for none, and
    // the tile's records.
    template <class T>
    void hand_out(int to, std::int32_t tile, const std::vector<T>& records) const {
        MPI_Send(&tile, 1, MPI_INT32_T, to, tile_tag, MPI_COMM_WORLD);
        if (tile < 0) return;
        const record_type<T> record;
        MPI_Send(records.data(), static_cast<int>(records.size()), record.type, to, records_tag,
                 MPI_COMM_WORLD);
    }

    // Every process's records of T, one after the other in the order of
    // the processes, on the first process (empty on the others).
    template <class T>
    std::vector<T> gather_to_first(const std::vector<T>& mine) const {
        const record_type<T> record;
        const int count = static_cast<int>(mine.size());
        std::vector<int> counts(static_cast<std::size_t>(size_));
        MPI_Gather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
        std::vector<int> starts(counts.size());
        std::int64_t total = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            starts[i] = static_cast<int>(total);
            total += counts[i];
        }
        std::vector<T> all(is_first() ? static_cast<std::size_t>(total) : 0);
        MPI_Gatherv(mine.data(), count, record.type, all.data(), counts.data(), starts.data(),
                    record.type, 0, MPI_COMM_WORLD);
        return all;
    }

    // Every process's records of T, one after the other in the order of
    // the processes, on every process.
    template <class T>
    std::vector<T> gather_to_all(const std::vector<T>& mine) const {
        const record_type<T> record;
        const int count = static_cast<int>(mine.size());
        std::vector<int> counts(static_cast<std::size_t>(size_));
        MPI_Allgather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, MPI_COMM_WORLD);
        std::vector<int> starts(counts.size());
        std::int64_t total = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            starts[i] = static_cast<int>(total);
            total += counts[i];
        }
        std::vector<T> all(static_cast<std::size_t>(total));
        MPI_Allgatherv(mine.data(), count, record.type, all.data(), counts.data(), starts.data(),
                       record.type, MPI_COMM_WORLD);
        return all;
    }

    // The lowest of every process's values, place by place, on every process.
    void lowest_of_all(std::vector<float>& values) const {
        MPI_Allreduce(MPI_IN_PLACE, values.data(), static_cast<int>(values.size()), MPI_FLOAT,
                      MPI_MIN, MPI_COMM_WORLD);
    }

  private:
    static constexpr int ask_tag = 11;
    static constexpr int tile_tag = 12;
    static constexpr int records_tag = 13;

    // Records of T as MPI sees them: so many plain bytes.
    template <class T>
    struct record_type {
        MPI_Datatype type;
        record_type() {
            MPI_Type_contiguous(static_cast<int>(sizeof(T)), MPI_BYTE, &type);
            MPI_Type_commit(&type);
        }
        ~record_type() { MPI_Type_free(&type); }
        record_type(const record_type&) = delete;
        record_type& operator=(const record_type&) = delete;
    };
    int rank_ = 0;
    int size_ = 1;
};

}  // namespace velmora::mpi
