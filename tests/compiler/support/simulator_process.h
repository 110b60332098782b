#pragma once
// One h8run for all the programs a test process runs: h8run_server.py loads
// the simulator's modules once and runs each program with h8run's own main,
// so a table of programs pays the interpreter's start only once.  Where that
// process cannot be had, every program gets an h8run process of its own, as
// before; the answers are the same either way.

#include <string>
#include <vector>

struct SimulatorAnswer {
    int status = -1;        // h8run's exit status; -1 when it could not be run
    std::string output;     // its stdout
    std::string diagnostics;  // its stderr
    bool shared = false;    // answered by the shared process
};

// Runs h8run (at `tool`) with the arguments and the standard input.
SimulatorAnswer RunSimulator(const std::string& tool, const std::vector<std::string>& arguments,
                             const std::string& input);
// The same in an h8run process of its own.
SimulatorAnswer RunSimulatorProcess(const std::string& tool, const std::vector<std::string>& arguments,
                                    const std::string& input);
