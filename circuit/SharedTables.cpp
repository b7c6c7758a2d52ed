#include "circuit/SharedTables.h"

#include "circuit/OpAmpTable.h"
#include "circuit/VcaTableSet.h"

#include <cfenv>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace norvwirn
{

namespace
{
    void buildVcaTables() { VcaTableSet::instance(); }
    void buildOpAmpTable16() { OpAmpTable::forSupply (16.0); }
    void buildOpAmpTable19() { OpAmpTable::forSupply (19.0); }

    /** Runs builds on threads of their own, in the caller's floating-point
    environment, and joins them on destruction. */
    class BuildThreads
    {
    public:
        explicit BuildThreads (int count) { threads.reserve (static_cast<std::size_t> (count)); }

        ~BuildThreads()
        {
            for (auto& thread : threads)
                thread.join();
        }

        /** Starts build on a new thread; when no thread can be had, nothing
        happens and the build is left to the caller. A build that fails on
        its thread leaves its table unbuilt, for the caller to retry. */
        void start (void (*build)())
        {
            std::fenv_t environment;
            std::fegetenv (&environment);

            try
            {
                threads.emplace_back ([build, environment]
                                      {
                std::fesetenv (&environment);
                try { build(); }
                catch (...) {} });
            }
            catch (const std::system_error&)
            {
            }
        }

    private:
        std::vector<std::thread> threads;
    };

    void buildConcurrently()
    {
        {
            BuildThreads threads (2);
            threads.start (buildVcaTables); // the longest build starts first
            threads.start (buildOpAmpTable19);
            buildOpAmpTable16();
        }

        // Instant for tables built above; builds here what a thread could not.
        buildOpAmpTable19();
        buildVcaTables();
    }
} // namespace

void prepareSharedTables()
{
    // Threads are started by the first call only; later calls find the tables built.
    static const bool built = (buildConcurrently(), true);
    (void) built;
}

} // namespace norvwirn
