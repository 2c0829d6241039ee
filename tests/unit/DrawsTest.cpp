#include "Draws.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
const unsigned SEED = 54;
const int COUNT = 40;

std::vector<int> drawn(int count)
{
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i)
    {
        numbers.push_back(rand());
    }
    return numbers;
}
}

// The checker replays a run from the draws it saved: a seed must give the game's own numbers with
// the checker's table, and a saved place must give them again after any other draws and seeds.
TEST(DrawsTest, ATableOfItsOwnDrawsWhatTheLibrarysDraws)
{
    srand(SEED);
    const std::vector<int> library = drawn(COUNT);
    Draws draws;
    srand(SEED);
    EXPECT_EQ(drawn(COUNT), library);
}

TEST(DrawsTest, ARestoredPlaceDrawsTheSameNumbersEveryTime)
{
    Draws draws;
    srand(SEED);
    drawn(COUNT);
    const Draws::State saved = draws.save();
    const std::vector<int> first = drawn(COUNT);
    draws.restore(saved);
    EXPECT_EQ(drawn(COUNT), first);
    srand(SEED + 1);
    drawn(COUNT);
    draws.restore(saved);
    EXPECT_EQ(drawn(COUNT), first);
}

TEST(DrawsTest, TheLibraryGoesOnWhereItWasOnceTheTableIsGone)
{
    srand(SEED);
    drawn(COUNT);
    const std::vector<int> expected = drawn(COUNT);
    srand(SEED);
    drawn(COUNT);
    {
        Draws draws;
        srand(SEED + 1);
        drawn(COUNT);
    }
    EXPECT_EQ(drawn(COUNT), expected);
}
