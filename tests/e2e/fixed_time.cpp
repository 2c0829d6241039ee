// Preloaded into the game for a seeded test: time() answers the moment given in
// ICERUNNER_FIXED_TIME, so the game's one srand(time(0)) makes the same run every time.
// Only time() is replaced; the clocks that drive the game's timer are left alone.

#include <cstdlib>
#include <ctime>

extern "C" time_t time(time_t* result)
{
    const char* fixed = std::getenv("ICERUNNER_FIXED_TIME");
    time_t now;
    if (fixed != nullptr)
    {
        now = static_cast<time_t>(std::strtoll(fixed, nullptr, 10));
    }
    else
    {
        timespec clock;
        clock_gettime(CLOCK_REALTIME, &clock);
        now = clock.tv_sec;
    }
    if (result != nullptr)
    {
        *result = now;
    }
    return now;
}
