/*
 * Reads the processor's name for the report and, on request, keeps the machine busy while
 * benchmarks run. The worker threads sit in a function-local static and poll one shared atomic
 * flag. After a loaded start, StopLoad must run before exit, since destroying a joinable
 * std::thread terminates the process.
 */
#include "machine_load.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace horodisk::bench {

namespace {

std::atomic<bool> stopLoad{false};
std::vector<std::thread>& LoadThreads() {
    static std::vector<std::thread> threads;
    return threads;
}

}  // namespace

std::string ProcessorName() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("model name", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon != std::string::npos && colon + 2 <= line.size()) return line.substr(colon + 2);
    }
    return "unknown processor";
}

std::string StartLoadIfAsked(int& argc, char** argv) {
    bool load = false;
    if (const char* env = std::getenv("HORODISK_BENCH_LOAD")) load = std::strcmp(env, "1") == 0;
    // The option is ours, not the benchmark library's: taken out of the arguments.
    int kept = 1;
    // Kept arguments move down over removed ones: {bench, --load, -v} becomes {bench, -v} with
    // argc 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--load") == 0)
            load = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (!load) return "idle";
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
        LoadThreads().emplace_back([] {
            // Integer work in registers: it holds a core, as a compiler or a test run does.
            volatile unsigned long sink = 0;
            unsigned long x = 88172645463325252ul;
            while (!stopLoad.load(std::memory_order_relaxed)) {
                for (int k = 0; k < 4096; ++k) x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                // The volatile store keeps the compiler from dropping the loop above.
                sink = x;
            }
        });
    return "loaded (" + std::to_string(n) + " busy threads)";
}

void StopLoad() {
    // Set before the joins, which would otherwise wait forever.
    stopLoad = true;
    for (std::thread& t : LoadThreads()) t.join();
    LoadThreads().clear();
}

}  // namespace horodisk::bench
