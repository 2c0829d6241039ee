// Preloaded into the game by the window tests: SIGUSR1 holds the game on the tick it has reached,
// SIGUSR2 lets it go on. While it is held, the timer's events are taken out of the queue unseen,
// so the game draws the same moment again whenever something else asks for a frame (a resize),
// and the window can be compared at two sizes showing one and the same frame.

#include <allegro5/allegro.h>

#include <dlfcn.h>

#include <csignal>

namespace
{
volatile std::sig_atomic_t held = 0;

void hold(int)
{
    held = 1;
}

void release(int)
{
    held = 0;
}

[[gnu::constructor]] void catchHoldSignals()
{
    std::signal(SIGUSR1, hold);
    std::signal(SIGUSR2, release);
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool isHeldTick(const ALLEGRO_EVENT& event)
{
    return held && event.type == ALLEGRO_EVENT_TIMER;
}
}

extern "C" void al_wait_for_event(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT* event)
{
    static const auto real = next<void (*)(ALLEGRO_EVENT_QUEUE*, ALLEGRO_EVENT*)>("al_wait_for_event");
    do
    {
        real(queue, event);
    } while (isHeldTick(*event));
}

extern "C" bool al_is_event_queue_empty(ALLEGRO_EVENT_QUEUE* queue)
{
    static const auto real = next<bool (*)(ALLEGRO_EVENT_QUEUE*)>("al_is_event_queue_empty");
    ALLEGRO_EVENT waiting;
    while (al_peek_next_event(queue, &waiting) && isHeldTick(waiting))
    {
        al_drop_next_event(queue);
    }
    return real(queue);
}
