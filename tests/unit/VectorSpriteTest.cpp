/*
 * Checks vector sums, the step a sprite takes per move, the pixels its picture lands on and when
 * two boxes touch. The vector and movement tests use values that binary floating point holds
 * exactly, so plain equality is enough. The drawing test reads single pixels back from memory
 * bitmaps, and the collision test feeds one table of boxes to the same function in both argument
 * orders.
 */
#include "Sprite.h"
#include "TestAllegro.h"
#include "Vector.h"

#include <gtest/gtest.h>

namespace
{
TEST(VectorTest, PlusEqualsChangesTheVectorAndReturnsASeparateCopy)
{
    Vector v(1, 2);
    Vector result = (v += Vector(3, 4));
    EXPECT_EQ(v.x, 4.0f);
    EXPECT_EQ(v.y, 6.0f);
    EXPECT_EQ(result.x, 4.0f);
    EXPECT_EQ(result.y, 6.0f);
    result.x = 100;
    EXPECT_EQ(v.x, 4.0f) << "the result must be a copy, not a reference";
}

TEST(VectorTest, PlusAndMinusLeaveBothOperandsAlone)
{
    // Const operands also require both operators to accept vectors that cannot be changed.
    const Vector a(1.5f, -2);
    const Vector b(0.25f, 3);
    const Vector sum = a + b;
    const Vector difference = a - b;
    EXPECT_EQ(sum.x, 1.75f);
    EXPECT_EQ(sum.y, 1.0f);
    EXPECT_EQ(difference.x, 1.25f);
    EXPECT_EQ(difference.y, -5.0f);
    EXPECT_EQ(a.x, 1.5f);
    EXPECT_EQ(a.y, -2.0f);
    EXPECT_EQ(b.x, 0.25f);
    EXPECT_EQ(b.y, 3.0f);
}

TEST(SpriteTest, MoveAddsTheVelocityOncePerCall)
{
    // No picture is needed, as nothing is drawn. The second move starts from the first one's
    // result: x goes 10, 8, 6 and y goes 10, 10.5, 11.
    Sprite sprite(nullptr, Vector(10, 10), Vector(-2, 0.5f));
    sprite.move();
    EXPECT_EQ(sprite.m_position.x, 8.0f);
    EXPECT_EQ(sprite.m_position.y, 10.5f);
    sprite.move();
    EXPECT_EQ(sprite.m_position.x, 6.0f);
    EXPECT_EQ(sprite.m_position.y, 11.0f);
}

TEST(SpriteTest, DefaultSpriteStandsStillWithoutAPicture)
{
    Sprite sprite;
    // Moving first makes the zero position prove a zero default velocity as well.
    sprite.move();
    EXPECT_EQ(sprite.m_position.x, 0.0f);
    EXPECT_EQ(sprite.m_position.y, 0.0f);
    EXPECT_EQ(sprite.m_image, nullptr);
}

// The memory blitter rounds 10.75 to column 11: a position truncated on the way would land on 10.
TEST(SpriteTest, DrawsThePictureAtTheUnroundedPosition)
{
    ALLEGRO_BITMAP* canvas = TestAllegro::bitmap(40, 40);
    ALLEGRO_BITMAP* picture = TestAllegro::bitmap(4, 4);
    al_set_target_bitmap(picture);
    al_clear_to_color(al_map_rgb(255, 0, 0));
    // Clearing and drawing act on the current target, so the canvas must be the target again
    // before draw().
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    Sprite(picture, Vector(10.75f, 20.75f), Vector(0, 0)).draw();
    unsigned char r, g, b;
    // The 4 by 4 picture should cover columns 11 to 14 and rows 21 to 24. The probes take the
    // pixel left of it, the one above it, its first and last corners, and the one diagonally past
    // the end. Red alone tells picture from canvas, since the canvas is black.
    al_unmap_rgb(al_get_pixel(canvas, 10, 21), &r, &g, &b);
    EXPECT_EQ(r, 0);
    al_unmap_rgb(al_get_pixel(canvas, 11, 20), &r, &g, &b);
    EXPECT_EQ(r, 0);
    al_unmap_rgb(al_get_pixel(canvas, 11, 21), &r, &g, &b);
    EXPECT_EQ(r, 255);
    al_unmap_rgb(al_get_pixel(canvas, 14, 24), &r, &g, &b);
    EXPECT_EQ(r, 255);
    al_unmap_rgb(al_get_pixel(canvas, 15, 25), &r, &g, &b);
    EXPECT_EQ(r, 0);
}

struct Boxes
{
    const char* name;
    float x1, y1, w1, h1;
    float x2, y2, w2, h2;
    // True when the ranges meet both across and down. A box at 0 of width 10 ends at column 9, so
    // one starting at 9 touches it, while one starting at 9.5 or 10 does not.
    bool overlap;
};

// Boxes are the closed pixel ranges x .. x + w - 1, y .. y + h - 1.
const Boxes COLLIDE_CASES[] = {
    {"abutting columns", 0, 0, 10, 10, 10, 0, 10, 10, false},
    {"abutting rows", 0, 0, 10, 10, 0, 10, 10, 10, false},
    {"one shared column", 0, 0, 10, 10, 9, 0, 10, 10, true},
    {"one shared pixel", 0, 0, 10, 10, 9, 9, 10, 10, true},
    {"half a pixel past the last column", 0, 0, 10, 10, 9.5f, 0, 10, 10, false},
    {"half a pixel past the last row", 0, 0, 10, 10, 0, 9.5f, 10, 10, false},
    {"fraction inside the last column", 0, 0, 10, 10, 8.75f, 0, 10, 10, true},
    {"wholly inside", 0, 0, 100, 100, 40, 40, 5, 5, true},
    {"far apart", 0, 0, 10, 10, 500, 500, 10, 10, false},
    {"left, overlapping rows", 0, 0, 10, 10, -20, 5, 10, 10, false},
    {"above, overlapping columns", 0, 0, 10, 10, 5, -20, 10, 10, false},
    // In float, 16777216 + 1 rounds back to 16777216 and the last column would come out one short.
    {"identical boxes at 2^24", 16777216.0f, 0, 1, 1, 16777216.0f, 0, 1, 1, true},
    // In float, 0.1 + 10 - 1 rounds up to exactly 9.1f; the exact value is below it.
    {"float rounding would touch", 9.1f, 0, 10, 10, 0.1f, 0, 10, 10, false},
};

TEST(SpriteCollideTest, OverlapOfClosedPixelBoxesInEitherOrder)
{
    for (const Boxes& c : COLLIDE_CASES)
    {
        // The last row needs sums finer than float: the second box ends at about 9.1000000015 and
        // the first starts at about 9.1000003815, a gap that float rounding closes.
        EXPECT_EQ(Sprite::collide(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap) << c.name;
        // Overlap does not depend on order, so a comparison that is strict for one box only would
        // show up here.
        EXPECT_EQ(Sprite::collide(c.x2, c.y2, c.w2, c.h2, c.x1, c.y1, c.w1, c.h1), c.overlap) << c.name << ", swapped";
    }
}
}
