// velmora-mpi run PROJECT.prc [--tile-rows R] [--threads T] [--resume]: a project's Run
// across the processes of an MPI job (mpirun -n K velmora-mpi run ...), for
// grids larger than one machine's memory. The output is byte for byte the
// one of velmora-cli run.

#include <mpi.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "mpi/distributed_run.h"

int main(int argc, char** argv) {
    // Only this thread calls MPI; the propagation's threads and the first
    // process's own tile thread never do.
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);

    CLI::App app("VELMORA across the processes of an MPI job", "velmora-mpi");
    app.require_subcommand(1);
    velmora::mpi::run_request request;
    CLI::App* run = app.add_subcommand(
        "run",
        "Open the project, then Run with the target grid cut into tiles of rows shared "
        "among the processes: the result goes to the project's output file");
    run->add_option("PROJECT", request.project, "Project file (*.prc)")
        ->required()
        ->check(CLI::ExistingFile);
    run->add_option("--tile-rows", request.tile_rows,
                    "Rows per tile (default: the rows shared evenly, one tile per process)")
        ->check(CLI::PositiveNumber);
    run->add_option("--threads", request.threads,
                    "Threads of each process's propagation (default 1): one process per "
                    "machine with a thread per core")
        ->check(CLI::PositiveNumber);
    run->add_flag("--resume", request.resume,
                  "Compute only the tiles a stopped run with the same inputs did not record");
    int code = 0;
    try {
        app.parse(argc, argv);
        code = velmora::mpi::run_distributed(request, std::cerr);
    } catch (const CLI::ParseError& e) {
        // Every process parses the same arguments; the first one answers.
        code = rank == 0 ? app.exit(e) : e.get_exit_code();
        if (code != 0) code = 2;  // a usage error, as velmora-cli answers it
    }
    MPI_Finalize();
    return code;
}
