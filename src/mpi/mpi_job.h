#pragma once
#include <mpi.h>

#include <cstdint>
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

    // Every process's counts added up, on every process.
    void add_up(std::vector<std::int64_t>& counts) const {
        MPI_Allreduce(MPI_IN_PLACE, counts.data(), static_cast<int>(counts.size()), MPI_INT64_T,
                      MPI_SUM, MPI_COMM_WORLD);
    }

    // Every process's records of T (plain bytes), one after the other in
    // the order of the processes, on every process.
    template <class T>
    std::vector<T> gather_all(const std::vector<T>& mine) const {
        MPI_Datatype record;
        MPI_Type_contiguous(static_cast<int>(sizeof(T)), MPI_BYTE, &record);
        MPI_Type_commit(&record);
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
        MPI_Allgatherv(mine.data(), count, record, all.data(), counts.data(), starts.data(), record,
                       MPI_COMM_WORLD);
        MPI_Type_free(&record);
        return all;
    }

  private:
    int rank_ = 0;
    int size_ = 1;
};

}  // namespace velmora::mpi
