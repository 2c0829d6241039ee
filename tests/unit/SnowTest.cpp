/*
 * Checks the snowfall in two parts. The first fixture drives flakes without a window: it reseeds
 * rand() to replay the draws that the flake code makes, and from them works out where flakes must
 * start, move, vanish and be replaced. The second, run once per kind of drawing target, opens a
 * display and compares the pixels of the snowfall's single draw with those of its flakes drawn one
 * by one. The moving tests share the global random sequence, so an additional rand() call in the
 * flake code or between seeding and use shifts what they expect.
 */
#include "Snow.h"
#include "TestAllegro.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class SnowTest : public ::testing::Test
{
protected:
    Snow snow;

    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        // The removal test predicts draws from this seed and later sets the same seed again, so
        // the two must stay equal.
        srand(5);
    }

    static Particle flake(float x, float y, float vx, float vy)
    {
        Particle made;
        made.position = Vector(x, y);
        made.velocity = Vector(vx, vy);
        made.color = al_map_rgb(200, 200, 200);
        return made;
    }

    // Tests just the left and bottom edges, the ones a flake can leave by, since it moves left and
    // down.
    static void expectInsideWindow(const Particle& flake)
    {
        EXPECT_GE(flake.position.x, 0.0f);
        EXPECT_LE(flake.position.y, 720.0f);
    }
};

TEST_F(SnowTest, NewFlakeTakesFiveRandomDrawsInOrder)
{
    for (unsigned seed = 1; seed <= 50; ++seed)
    {
        srand(seed);
        // Declarators in one declaration are evaluated from left to right, so these five calls
        // have a fixed order. They would not as arguments of one function call.
        const int x = rand(), y = rand(), fall = rand(), drift = rand(), grey = rand();
        srand(seed);
        const Particle made = Particle::createParticle();
        SCOPED_TRACE(seed);
        EXPECT_EQ(made.position.x, static_cast<float>(x % 1280));
        EXPECT_EQ(made.position.y, static_cast<float>(y % 720));
        // Speeds run from 1 up to, but not including, 2 in steps of 1/15: a draw with remainder 6
        // gives 1 + 6/15 = 1.4. The drift takes the same range, negated.
        EXPECT_FLOAT_EQ(made.velocity.y, 1 + (fall % 15) / 15.0f);
        EXPECT_FLOAT_EQ(made.velocity.x, -(1 + (drift % 15) / 15.0f));
        unsigned char r, g, b, a;
        al_unmap_rgba(made.color, &r, &g, &b, &a);
        EXPECT_EQ(r, 192 + grey % 64);
        EXPECT_EQ(g, r);
        EXPECT_EQ(b, r);
        EXPECT_EQ(a, 255);
    }
}

TEST_F(SnowTest, CreateParticlesReplacesEveryFlakeWithThreeHundredNewOnes)
{
    // Old flakes left in the list would show twice: as a count above 300, and as positions outside
    // the ranges below.
    snow.particles.assign(5, flake(-50, 900, -1, 1));
    snow.createParticles();
    ASSERT_EQ(snow.particles.size(), 300u);
    for (const Particle& made : snow.particles)
    {
        EXPECT_GE(made.position.x, 0.0f);
        EXPECT_LT(made.position.x, 1280.0f);
        EXPECT_GE(made.position.y, 0.0f);
        EXPECT_LT(made.position.y, 720.0f);
        EXPECT_LE(made.velocity.x, -1.0f);
        EXPECT_GE(made.velocity.y, 1.0f);
    }
}

// Each flake of the pass draws one random number, in list order, for its extra step to the left.
TEST_F(SnowTest, RemovesFlakesOnlyStrictlyLeftOrBelowTheWindowAndRefillsInTheSameTick)
{
    // The positions are those wanted after the tick; the starting ones are worked back from them.
    struct Case
    {
        const char* what;
        float finalX;
        float finalY;
        bool stays;
    };
    const Case cases[] = {
        {"x exactly 0", 0.0f, 300.0f, true},
        {"x just below 0", -0.25f, 300.0f, false},
        {"y exactly 720", 600.0f, 720.0f, true},
        {"y just beyond 720", 600.0f, 720.25f, false},
        {"far left and below", -3.0f, 800.0f, false},
        {"bottom-right corner", 1279.0f, 719.5f, true},
    };
    const int count = sizeof cases / sizeof cases[0];
    std::vector<int> extraStep;
    for (int i = 0; i < count; ++i)
    {
        // Foretells the extra step, -1 or 0, that the flake at this place in the list will draw
        // once the seed is set again.
        extraStep.push_back(rand() % 2 - 1);
    }
    srand(5);
    snow.particles.clear();
    for (int i = 0; i < count; ++i)
    {
        const float vx = -1.5f, vy = 1.25f;
        // Undoes one tick: to end at x = 0 with an extra step of -1, a flake starts at 0 + 1.5 + 1
        // = 2.5. All values are multiples of a quarter, which floats hold exactly, so the limits
        // can be hit exactly and compared with EXPECT_EQ.
        snow.particles.push_back(flake(cases[i].finalX - vx - extraStep[i], cases[i].finalY - vy, vx, vy));
    }

    snow.update();

    ASSERT_EQ(snow.particles.size(), 300u);
    // Walks the survivors, which must come first and in their old order. The three that stay are
    // followed by 297 new flakes.
    size_t next = 0;
    for (const Case& c : cases)
    {
        if (c.stays)
        {
            EXPECT_EQ(snow.particles[next].position.x, c.finalX) << c.what;
            EXPECT_EQ(snow.particles[next].position.y, c.finalY) << c.what;
            ++next;
        }
    }
    for (; next < snow.particles.size(); ++next)
    {
        expectInsideWindow(snow.particles[next]);
    }
}

TEST_F(SnowTest, KeepsThreeHundredFlakesInsideTheWindowAfterEveryTick)
{
    snow.createParticles();
    // A flake falls at least 1 pixel a tick and so is gone after at most 721 ticks. 2000 ticks
    // therefore see the whole snowfall replaced at least twice.
    for (int tick = 1; tick <= 2000; ++tick)
    {
        snow.update();
        ASSERT_EQ(snow.particles.size(), 300u) << "tick " << tick;
        for (const Particle& flake : snow.particles)
        {
            ASSERT_GE(flake.position.x, 0.0f) << "tick " << tick;
            ASSERT_LE(flake.position.y, 720.0f) << "tick " << tick;
        }
    }
}

TEST_F(SnowTest, FlakeDriftsLeftByItsSpeedPlusAtMostOneExtraPixel)
{
    const Particle start = flake(500, 300, -1.5f, 1.25f);
    bool tookExtraStep = false;
    bool tookNone = false;
    for (int tick = 0; tick < 40; ++tick)
    {
        // A fresh copy every time, so the 40 tries differ only in the random draw: x becomes 500 -
        // 1.5 = 498.5, or 497.5 with the extra step.
        Particle moved = start;
        moved.update();
        EXPECT_FLOAT_EQ(moved.position.y, 301.25f);
        ASSERT_TRUE(moved.position.x == 498.5f || moved.position.x == 497.5f) << moved.position.x;
        tookExtraStep = tookExtraStep || moved.position.x == 497.5f;
        tookNone = tookNone || moved.position.x == 498.5f;
        // The extra step must go into the position alone; added to the speed, it would build up
        // from tick to tick.
        EXPECT_EQ(moved.velocity.x, -1.5f);
    }
    EXPECT_TRUE(tookExtraStep);
    EXPECT_TRUE(tookNone);
}

// The snowfall draws all its flakes at once; wherever it is drawn, in the window, in a picture on
// the window's renderer or in one in memory, it must leave the pixels that a filled circle per
// flake leaves in the window. So this needs a display.
enum class Target
{
    // The order matters: targetName() uses these values as indexes into its list of names.
    MEMORY,
    PICTURE,
    WINDOW,
};

class SnowDrawingTest : public ::testing::TestWithParam<Target>
{
protected:
    ALLEGRO_DISPLAY* display = nullptr;
    ALLEGRO_BITMAP* target = nullptr;
    int previousFlags = 0;

    void SetUp() override
    {
        // The flags are global to the thread and outlive the test, so they are saved before
        // anything can return early.
        previousFlags = al_get_new_bitmap_flags();
        display = al_create_display(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (display == nullptr)
        {
            // Skipping here leaves out the test body, but TearDown() still runs, hence its null
            // checks.
            GTEST_SKIP() << "no display to draw on";
        }
        al_set_new_bitmap_flags(GetParam() == Target::MEMORY ? ALLEGRO_MEMORY_BITMAP : ALLEGRO_VIDEO_BITMAP);
        target = GetParam() == Target::WINDOW ? al_get_backbuffer(display)
                                              : al_create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    }

    void TearDown() override
    {
        // The window's back buffer belongs to the display and goes with it. A bitmap created here
        // is destroyed first, while its display still exists.
        if (target != nullptr && GetParam() != Target::WINDOW)
        {
            al_destroy_bitmap(target);
        }
        al_set_new_bitmap_flags(previousFlags);
        if (display != nullptr)
        {
            al_destroy_display(display);
        }
    }

    template <typename Draw>
    static std::vector<uint32_t> drawn(ALLEGRO_BITMAP* into, Draw draw)
    {
        al_set_target_bitmap(into);
        al_clear_to_color(al_map_rgb(20, 30, 60));
        draw();
        return TestAllegro::pixels(into);
    }

    void expectSamePixelsAsOneCirclePerFlake(Snow& snow)
    {
        // The reference is drawn in the back buffer whatever the target is. It is copied out
        // before the next drawing clears the same buffer, which is what lets WINDOW use it for
        // both.
        const std::vector<uint32_t> expected = drawn(al_get_backbuffer(display), [&] {
            for (Particle& flake : snow.particles)
            {
                flake.draw();
            }
        });
        const std::vector<uint32_t> actual = drawn(target, [&] { snow.draw(); });

        size_t differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            differing += expected[i] != actual[i];
        }
        EXPECT_EQ(differing, 0u);
        // Two empty drawings would also agree, so the reference must differ from a target that was
        // merely cleared.
        EXPECT_NE(expected, drawn(target, [] {})) << "the flakes were drawn";
    }

    static Particle flakeAt(float x, float y, int grey)
    {
        Particle flake;
        flake.position = Vector(x, y);
        flake.color = al_map_rgb(grey, grey, grey);
        return flake;
    }
};

// Flakes that have fallen for a while sit on every kind of fraction; flakes at the window's
// corners and edges are cut by them; flakes that overlap show the later one on top. The last
// places are ones where a pixel's centre lies so near a fan's edge that the renderer's rounding
// decides, and rounds otherwise in a picture, whose rows it counts from the bottom.
TEST_P(SnowDrawingTest, DrawsTheSamePixelsAsOneCirclePerFlakeAsTheSnowFalls)
{
    Snow snow;
    srand(9);
    snow.createParticles();
    for (int tick = 0; tick < 40; ++tick)
    {
        snow.update();
    }
    const float places[][2] = {{0, 0},     {0.5f, 0.5f}, {1279.9f, 719.9f}, {640.25f, 360.75f}, {641.5f, 361},
                               {-1.5f, 720}, {1281, 300},  {300, -1.75f},     {400, 400},         {401.5f, 400.5f},
                               {702.401001f, 598.532166f}, {90, 716.266052f}, {269, 663.266113f},
                               {774.39917f, 653.467773f}};
    int grey = 192;
    for (const auto& [x, y] : places)
    {
        snow.particles.push_back(flakeAt(x, y, grey));
        grey += 6;
    }
    expectSamePixelsAsOneCirclePerFlake(snow);
}

// On a lattice of eighths of a pixel, pixel centres fall exactly on the fans' corners and edges,
// where only the renderer's rule for edges decides.
TEST_P(SnowDrawingTest, DrawsTheSamePixelsAsOneCirclePerFlakeOnEighthsOfAPixel)
{
    Snow snow;
    // With 160 columns the 640 cells fill four rows, and each of the 64 pairs of x and y eighths
    // comes up ten times. Cell 163 is column 3, row 1, fraction 35, which puts its flake at x = 24
    // + 3 + 3/8 = 27.375 and y = 8 + 3 + 4/8 = 11.5.
    const int eighths = 8, spacing = 8, columns = SCREEN_WIDTH / spacing;
    for (int cell = 0; cell < 10 * eighths * eighths; ++cell)
    {
        const int fraction = cell % (eighths * eighths);
        const float x = spacing * (cell % columns) + 3 + static_cast<float>(fraction % eighths) / eighths;
        const float y = spacing * (cell / columns) + 3 + static_cast<float>(fraction / eighths) / eighths;
        snow.particles.push_back(flakeAt(x, y, 255));
    }
    expectSamePixelsAsOneCirclePerFlake(snow);
}

// The result becomes part of the test's name, where gtest accepts only letters, digits and
// underscores and wants no duplicates.
std::string targetName(const ::testing::TestParamInfo<Target>& info)
{
    const char* names[] = {"InAPictureInMemory", "InAPictureOnTheWindow", "InTheWindow"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(OnEveryTarget, SnowDrawingTest,
                         ::testing::Values(Target::MEMORY, Target::PICTURE, Target::WINDOW), targetName);
}
