#pragma once

#include <fstream>
#include <string>

#if defined(__linux__)
    #include <malloc.h>
#endif

// How far a piece of work raises the process's peak resident memory, from the
// moment this is made. Measured on Linux, where a process may reset its own
// peak; elsewhere nothing is measured and the growth reads 0.
class PeakMemoryGrowth
{
public:
    PeakMemoryGrowth()
    {
#if defined(__linux__)
        // Memory freed earlier is handed back first, so that the work's own
        // allocations show as growth rather than as reuse.
        malloc_trim (0);
        std::ofstream ("/proc/self/clear_refs") << "5";
        startKiB = statusKiB ("VmRSS:");
#endif
    }

    double megabytes() const
    {
#if defined(__linux__)
        return (double) (statusKiB ("VmHWM:") - startKiB) / 1024.0;
#else
        return 0.0;
#endif
    }

private:
    long long startKiB = 0;

    static long long statusKiB (const std::string& field)
    {
        std::ifstream status ("/proc/self/status");

        for (std::string line; std::getline (status, line);)
            if (line.compare (0, field.size(), field) == 0)
                return std::stoll (line.substr (field.size()));

        return 0;
    }
};
