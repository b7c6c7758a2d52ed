#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Ends the test program with a failure when a step that must end has not ended
// long after any run of it could: a step that hangs (a parser looping for
// ever) then fails its test instead of holding CI until CI's own limit. It
// measures nothing; the limit only tells a hang from a slow machine.
class Watchdog
{
public:
    explicit Watchdog (const char* step, std::chrono::seconds limit = std::chrono::seconds (120))
        : thread ([this, step, limit]
                  {
                      std::unique_lock<std::mutex> lock (mutex);

                      if (! ended.wait_for (lock, limit, [this] { return stepEnded; }))
                      {
                          std::fprintf (stderr, "FAILED: %s did not end: it hangs\n", step);
                          std::fflush (stderr);
                          std::_Exit (EXIT_FAILURE);
                      } })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stepEnded = true;
        }

        ended.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool stepEnded = false;
    std::thread thread;
};
