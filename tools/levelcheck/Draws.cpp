/*
 * Keeps rand()'s state in two tables, one live and one idle, which restore() fills and switches
 * to.
 */
#include "Draws.h"

#include <cstdlib>

namespace
{
char* bytesOf(Draws::State& table)
{
    return reinterpret_cast<char*>(table.data());
}
}

Draws::Draws() : previous(initstate(1, bytesOf(tables[current]), sizeof tables[current]))
{
}

Draws::~Draws()
{
    setstate(previous);
}

Draws::State Draws::save()
{
    // Re-selecting the live table makes the library write its place there before the copy.
    setstate(bytesOf(tables[current]));
    return tables[current];
}

void Draws::restore(const State& state)
{
    const int other = 1 - current;
    tables[other] = state;
    setstate(bytesOf(tables[other]));
    current = other;
}
