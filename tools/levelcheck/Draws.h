#pragma once

#include <array>
#include <cstdint>

// The place reached in the game's random numbers, saved and put back so that a replay draws what
// the run drew. The GNU C library's rand() is random(): its whole state is the table handed to
// initstate(), which setstate() completes with the place reached in it.
class Draws
{
public:
    static const int TABLE_WORDS = 32;
    using State = std::array<int32_t, TABLE_WORDS>;

    // Makes the table its own; rand() keeps drawing what srand() seeds, as with the library's table.
    Draws();
    // Gives the library back the table it had, where it had got to.
    ~Draws();
    Draws(const Draws&) = delete;
    Draws& operator=(const Draws&) = delete;

    State save();
    void restore(const State& state);

private:
    // setstate() writes the place reached into the table it leaves, so a state is put back into
    // the other one.
    State tables[2];
    int current = 0;
    char* previous;
};
