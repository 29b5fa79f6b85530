#pragma once
#include <string>

namespace horodisk::bench {

// The processor's name from /proc/cpuinfo ("model name"), or "unknown processor".
std::string ProcessorName();

// With --load or HORODISK_BENCH_LOAD=1, one busy thread per core for the whole run, so that
// a run shows the figures of a loaded machine as well as an idle one. Returns the
// condition for the report, e.g. "idle" or "loaded (15 busy threads)".
std::string StartLoadIfAsked(int& argc, char** argv);
void StopLoad();

}  // namespace horodisk::bench
