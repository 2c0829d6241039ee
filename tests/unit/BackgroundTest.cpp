/*
 * Checks a background of three scrolling layers, each made of a left and a right copy of one
 * picture. The first group of tests is plain arithmetic: it sets the global world speed, calls
 * update() or scroll() and compares the copies' x positions with values worked out by hand. The
 * second group draws the same Background twice onto one bitmap, once copy by copy as the reference
 * and once through its own draw(), and counts the pixels that differ. Both groups share the global
 * layer pictures, which have to be in place before a Background is built because its sprites hold
 * pointers to them.
 */
#include "Background.h"
#include "GameContent.h"
#include "TestAllegro.h"
#include "WindowView.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class BackgroundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        // The speed is a global that the tests overwrite, so each one starts again from -2, at
        // which the dunes move 0.5 px per tick.
        Allegro::PLAYER_VELOCITY = -2.0f;
    }

    // Passes only if the two copies lie edge to edge, 1280 px apart, with their tops on row 0. The
    // layer name goes into the failure message, as three layers share these checks.
    static void expectLayerAt(const Sprite& left, const Sprite& right, float leftX, const char* layer)
    {
        EXPECT_FLOAT_EQ(left.m_position.x, leftX) << layer;
        EXPECT_FLOAT_EQ(right.m_position.x, leftX + 1280) << layer;
        EXPECT_FLOAT_EQ(left.m_position.y, 0.0f) << layer;
        EXPECT_FLOAT_EQ(right.m_position.y, 0.0f) << layer;
    }
};

TEST_F(BackgroundTest, StartsWithEachLayerCoveringTheScreenAndTheOneBeyondIt)
{
    Background background;
    EXPECT_EQ(background.firstLayerL.m_image, GameContent::BMP_GAME_DUNES_LAYER);
    EXPECT_EQ(background.firstLayerR.m_image, GameContent::BMP_GAME_DUNES_LAYER);
    EXPECT_EQ(background.secondLayerL.m_image, GameContent::BMP_GAME_MOUNTAINS_LAYER);
    EXPECT_EQ(background.secondLayerR.m_image, GameContent::BMP_GAME_MOUNTAINS_LAYER);
    EXPECT_EQ(background.thirdLayerL.m_image, GameContent::BMP_GAME_SKY_LAYER);
    EXPECT_EQ(background.thirdLayerR.m_image, GameContent::BMP_GAME_SKY_LAYER);
    expectLayerAt(background.firstLayerL, background.firstLayerR, 0, "dunes");
    expectLayerAt(background.secondLayerL, background.secondLayerR, 0, "mountains");
    expectLayerAt(background.thirdLayerL, background.thirdLayerR, 0, "sky");
}

TEST_F(BackgroundTest, LayersScrollAtAQuarterAnEighthAndASixteenthOfTheWorldSpeed)
{
    struct Case
    {
        float worldSpeed;
        float dunes;
        float mountains;
        float sky;
    };
    // The first row is -2 divided by 4, 8 and 16, the second -12 divided likewise: -3, -1.5 and
    // -0.75. The last row shows that a stopped world leaves the layers at rest.
    const Case cases[] = {{-2.0f, -0.5f, -0.25f, -0.125f}, {-12.0f, -3.0f, -1.5f, -0.75f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        // A new background for each case keeps the offsets from adding up. The speed is set after
        // it is built, so update() has to use the speed current at the call.
        Background background;
        Allegro::PLAYER_VELOCITY = c.worldSpeed;
        background.update();
        SCOPED_TRACE(c.worldSpeed);
        expectLayerAt(background.firstLayerL, background.firstLayerR, c.dunes, "dunes");
        expectLayerAt(background.secondLayerL, background.secondLayerR, c.mountains, "mountains");
        expectLayerAt(background.thirdLayerL, background.thirdLayerR, c.sky, "sky");
    }
}

TEST_F(BackgroundTest, DunesWrapOnTick2561AtTheStartSpeedAndNotAtExactlyMinus1280)
{
    Background background;
    // 2560 ticks of 0.5 px come to exactly 1280 px. Steps of 0.5, 0.25 and 0.125 are exact in
    // binary, so no rounding shifts the tick on which the wrap falls.
    for (int tick = 1; tick <= 2560; ++tick)
    {
        background.update();
    }
    EXPECT_FLOAT_EQ(background.firstLayerL.m_position.x, -1280.0f);
    EXPECT_FLOAT_EQ(background.firstLayerR.m_position.x, 0.0f);

    // The left copy goes to -1280.5, past the limit, and comes back 2560 px further right at
    // 1279.5. The right copy is then at -0.5, so the two still meet. The slower layers have
    // covered 2561 x 0.25 = 640.25 and 2561 x 0.125 = 320.125 px and have not wrapped.
    background.update();
    EXPECT_FLOAT_EQ(background.firstLayerL.m_position.x, 1279.5f);
    EXPECT_FLOAT_EQ(background.firstLayerR.m_position.x, -0.5f);
    expectLayerAt(background.secondLayerL, background.secondLayerR, -640.25f, "mountains");
    expectLayerAt(background.thirdLayerL, background.thirdLayerR, -320.125f, "sky");
}

TEST_F(BackgroundTest, EveryCopyWrapsOnlyOnceStrictlyLeftOfMinus1280)
{
    Background background;
    Sprite* copies[] = {&background.firstLayerL, &background.firstLayerR, &background.secondLayerL,
                        &background.secondLayerR, &background.thirdLayerL, &background.thirdLayerR};
    // Each copy is judged by its own x, whatever its partner does. A wrap adds 2560 instead of
    // setting a fixed place, so the overshoot is kept: -1283 becomes 1277 and -1280.25 becomes
    // 1279.75, while exactly -1280 stays.
    const float before[] = {-1280.0f, -1280.25f, -1279.0f, -1283.0f, 0.0f, -1280.125f};
    const float after[] = {-1280.0f, 1279.75f, -1279.0f, 1277.0f, 0.0f, 1279.875f};
    for (int i = 0; i < 6; ++i)
    {
        copies[i]->m_position.x = before[i];
    }
    background.scroll();
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(copies[i]->m_position.x, after[i]) << "copy " << i << " from " << before[i];
    }
}

// The background leaves out what cannot change a pixel when it draws to the window; these
// compare it with every copy drawn whole, on a display when one can be opened.
class BackgroundDrawingTest : public ::testing::Test
{
protected:
    // Stays null when no display can be opened, which is how TearDown knows that nothing was made.
    ALLEGRO_DISPLAY* display = nullptr;
    ALLEGRO_BITMAP* target = nullptr;
    int previousFlags = 0;

    void SetUp() override
    {
        TestAllegro::useStandardCatalogue();
        display = al_create_display(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (display == nullptr)
        {
            // Skipping leaves SetUp at once and the test body does not run, but TearDown still
            // does.
            GTEST_SKIP() << "no display to draw on";
        }
        previousFlags = al_get_new_bitmap_flags();
        // Replaces the whole set of flags for the bitmaps made from here on, the layers and the
        // target included. The old set is put back in TearDown.
        al_set_new_bitmap_flags(ALLEGRO_VIDEO_BITMAP);
        GameContent::BMP_GAME_SKY_LAYER = layer(skyPixel);
        GameContent::BMP_GAME_MOUNTAINS_LAYER = layer(mountainPixel);
        GameContent::BMP_GAME_DUNES_LAYER = layer(dunePixel);
        target = al_create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    }

    void TearDown() override
    {
        if (display == nullptr)
        {
            return;
        }
        // The layers are read from the globals at this point, so pictures put in by replaceLayers
        // are the ones destroyed. The bitmaps go while the display they were made on still exists.
        for (ALLEGRO_BITMAP* bitmap : {target, GameContent::BMP_GAME_SKY_LAYER, GameContent::BMP_GAME_MOUNTAINS_LAYER,
                                       GameContent::BMP_GAME_DUNES_LAYER})
        {
            al_destroy_bitmap(bitmap);
        }
        al_set_new_bitmap_flags(previousFlags);
        al_destroy_display(display);
        // The layer globals still point to destroyed bitmaps here, so the catalogue is set up
        // again before another test uses them.
        TestAllegro::useStandardCatalogue();
    }

    // Bands of one colour broken by stars and a moon, stripes, jagged peaks and empty rows above them.
    static uint32_t skyPixel(int x, int y)
    {
        // Neighbouring pixels differ in these rows, so they hold no run of a single colour.
        if (y >= 100 && y < 200)
        {
            return rgba(x % 7 * 30, y % 5 * 40, 90, 255);
        }
        // Stars one pixel wide and four rows high, at x = 5, 306, 607, 908 and 1209, cut otherwise
        // flat rows into pieces.
        if (y >= 300 && y < 304 && x % 301 == 5)
        {
            return rgba(250, 250, 255, 255);
        }
        if (y >= 220 && y < 260 && x >= 600 && x < 640)
        {
            return rgba(255, 240, 200, 255);
        }
        return y < 100 ? rgba(10, 20, 60, 255) : rgba(40, 60, 120, 255);
    }

    static uint32_t mountainPixel(int x, int y)
    {
        // The peak row falls from 360 at x = 0 to 200 at x = 160 and rises again, repeating every
        // 320 px. The last term adds 0 to 4 rows of jitter, so neighbouring columns start at
        // different heights. Rows above 200 are empty throughout.
        const int peak = 200 + std::abs(x % 320 - 160) + x * 7 % 5;
        if (y < peak)
        {
            return 0;
        }
        if (y >= 600)
        {
            return rgba(90, 100, 120, 255);
        }
        return y < 350 ? rgba(200, 210, 230, 255) : rgba(120 + x % 3 * 20, 130, 150, 255);
    }

    static uint32_t dunePixel(int x, int y)
    {
        // Rows 450 to 519 are opaque just where (x / 4 + y) % 5 is 0: blocks 4 px wide, 20 px
        // apart, shifting from row to row. In the gaps of rows 480 to 519 each 11th column is half
        // see-through. At (11, 480) the sum is 2 + 480, which leaves 2, so that pixel gets alpha
        // 128.
        if (y < 450 || (y < 520 && (x / 4 + y) % 5 != 0))
        {
            return y >= 480 && y < 520 && x % 11 == 0 ? rgba(60, 60, 60, 128) : 0;
        }
        return y >= 650 ? rgba(240, 248, 255, 255) : rgba(220 - x % 4 * 10, 235, 250, 255);
    }

    // Packs red into the lowest byte, so on a little-endian machine the bytes lie in memory as
    // red, green, blue, alpha, the order of the format layer() locks with. For example, (10, 20,
    // 60, 255) gives 0xFF3C140A.
    static uint32_t rgba(int r, int g, int b, int a)
    {
        return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
               static_cast<uint32_t>(a) << 24;
    }

    // Makes a screen-sized picture by asking the function for each pixel. The caller owns the
    // result.
    static ALLEGRO_BITMAP* layer(uint32_t (*pixel)(int, int))
    {
        ALLEGRO_BITMAP* made = al_create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        // A write-only lock does not keep the old contents, so the loops below have to fill each
        // pixel.
        ALLEGRO_LOCKED_REGION* region =
            al_lock_bitmap(made, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
        {
            // The pitch can be negative when rows are stored bottom-up, so the offset is worked
            // out in a signed type.
            uint8_t* row = static_cast<uint8_t*>(region->data) + static_cast<std::ptrdiff_t>(y) * region->pitch;
            for (int x = 0; x < SCREEN_WIDTH; ++x)
            {
                const uint32_t value = pixel(x, y);
                std::memcpy(row + 4 * x, &value, 4);
            }
        }
        al_unlock_bitmap(made);
        return made;
    }

    // Clears to black first, so nothing is left from the previous drawing and a spot no layer
    // covers is black in both results. The pixels are returned as a copy, which lets the next call
    // reuse the target.
    std::vector<uint32_t> drawn(void (*draw)(Background&), Background& background)
    {
        al_set_target_bitmap(target);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        draw(background);
        return TestAllegro::pixels(target);
    }

    // The reference picture: sky, mountains, then dunes, back to front, and left before right
    // within a layer. The order shows in the result wherever see-through pixels overlap.
    static void drawEveryCopyWhole(Background& background)
    {
        for (Sprite* copy : {&background.thirdLayerL, &background.thirdLayerR, &background.secondLayerL,
                             &background.secondLayerR, &background.firstLayerL, &background.firstLayerR})
        {
            copy->draw();
        }
    }

    // Gives the member function draw() the plain function type that drawn() takes.
    static void drawBackground(Background& background)
    {
        background.draw();
    }

    // Puts other pictures in place of the layers; the fixture destroys them.
    static void replaceLayers(uint32_t (*sky)(int, int), uint32_t (*mountains)(int, int), uint32_t (*dunes)(int, int))
    {
        // Holds the addresses of the globals, so the globals themselves get the new pictures. Call
        // this before building a Background: the sprites of an existing one would keep pointers to
        // destroyed bitmaps.
        ALLEGRO_BITMAP** layers[] = {&GameContent::BMP_GAME_SKY_LAYER, &GameContent::BMP_GAME_MOUNTAINS_LAYER,
                                     &GameContent::BMP_GAME_DUNES_LAYER};
        uint32_t (*pixels[])(int, int) = {sky, mountains, dunes};
        for (int i = 0; i < 3; ++i)
        {
            al_destroy_bitmap(*layers[i]);
            *layers[i] = layer(pixels[i]);
        }
    }

    void expectSamePixels(Background& background, const std::string& where)
    {
        const std::vector<uint32_t> expected = drawn(drawEveryCopyWhole, background);
        const std::vector<uint32_t> actual = drawn(drawBackground, background);
        size_t differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            // Counts the differences, so a mismatch gives one failure with its size instead of one
            // per pixel. The comparison is exact, with no tolerance for rounding.
            differing += expected[i] != actual[i];
        }
        EXPECT_EQ(differing, 0u) << where;
    }

    // The left copy of each layer at the x given, the right copy 1280 pixels further.
    struct Placement
    {
        const char* what;
        float dunes;
        float mountains;
        float sky;
    };

    void expectSamePixelsAt(const std::vector<Placement>& placements)
    {
        // One background serves all the placements, since each sets the x of all six copies.
        Background background;
        for (const Placement& c : placements)
        {
            background.firstLayerL.m_position.x = c.dunes;
            background.firstLayerR.m_position.x = c.dunes + 1280;
            background.secondLayerL.m_position.x = c.mountains;
            background.secondLayerR.m_position.x = c.mountains + 1280;
            background.thirdLayerL.m_position.x = c.sky;
            background.thirdLayerR.m_position.x = c.sky + 1280;
            expectSamePixels(background, c.what);
        }
    }
};

TEST_F(BackgroundDrawingTest, DrawsTheSamePixelsAsEveryCopyDrawnWhole)
{
    // The last placement is the furthest left a copy gets before it wraps: the left copies are
    // just off the screen and the right ones fill it from x = 0.
    expectSamePixelsAt({
        {"at the start", 0, 0, 0},
        {"quarter, eighth and sixteenth pixels", -0.5f, -0.25f, -0.125f},
        {"half pixels everywhere", -142.5f, -71.5f, -35.5f},
        {"odd fractions", -1279.7f, -640.33f, -320.011f},
        {"a whole screen left", -1280.0f, -1280.0f, -1280.0f},
    });
}

// Spans that end on a copy's edge and on the screen's, a see-through layer with no opaque row
// in front of the sky, and opaque rows in front that meet the sky's spans at their ends.
TEST_F(BackgroundDrawingTest, DrawsTheSamePixelsWhereSpansEndAtTheEdgesOfCopiesAndOfTheScreen)
{
    // With the sky at -640 its flat half ends at x = 0. With the sky at 640 it leaves columns 0 to
    // 639 bare, so the see-through mountains blend with the cleared black there.
    replaceLayers(
        [](int x, int y) { return x < 640 ? rgba(10, 20, 60, 255) : rgba(x % 5 * 50, y % 3 * 80, 90, 255); },
        [](int x, int y) { return x % 640 < 320 ? rgba(200, 210, 230, 100 + y % 2) : 0; },
        [](int x, int y) { return y >= 600 ? rgba(220 - x % 4 * 10, 235, 250, 255) : 0; });
    expectSamePixelsAt({
        {"whole pixels", 0, 0, 0},
        {"the sky's colour ending on the screen's left edge", -1280, -320, -640},
        {"the see-through spans ending on the screen's edges", -0.25f, -640, 640},
        {"fractions", -1279.75f, -320.125f, -639.875f},
    });
}

// See-through layers over the flat and picture runs of the layers behind, over each other, and
// over themselves where a layer's two copies overlap: blended on top, back to front.
TEST_F(BackgroundDrawingTest, DrawsTheSamePixelsWhereSeeThroughLayersOverlapOpaqueOnes)
{
    // Mountain alpha switches between 90 and 91 by column and dune alpha between 128 and 188 by
    // row. The dunes are see-through for two columns at both edges, so where their copies overlap
    // the pixels are blended twice.
    replaceLayers(
        [](int x, int y) { return x % 200 < 100 ? rgba(10, 20, 60, 255) : rgba(x % 3 * 60, y % 4 * 50, 90, 255); },
        [](int x, int y) {
            return x % 160 < 40 ? rgba(200, 100, 50, 90 + x % 2) : y >= 360 ? rgba(90, 100, 120, 255) : 0;
        },
        [](int x, int y) {
            return x < 2 || x >= 1278 || (x + y) % 97 < 30 ? rgba(60, 60, 60, 128 + y % 2 * 60) : 0;
        });
    expectSamePixelsAt({
        {"whole pixels", 0, 0, 0},
        {"fractions", -0.25f, -320.125f, -639.875f},
        {"every layer scrolled apart", -1000.75f, -77.3f, -5.1f},
    });
    // Set by hand because expectSamePixelsAt keeps the copies 1280 px apart. Here the left copy
    // ends at 679.75 and the right one starts at 678.75.
    Background background;
    background.firstLayerL.m_position.x = -600.25f;
    background.firstLayerR.m_position.x = 678.75f;
    expectSamePixels(background, "the dunes' copies overlapping by a pixel");
}

// Stripes of two colours 64 pixels wide: a flat piece each in every band, more pieces than
// the renderer takes in one call.
TEST_F(BackgroundDrawingTest, DrawsTheSamePixelsWithMorePiecesThanOneCallTakes)
{
    // The 1280 px row holds 20 stripes. The other two layers are fully transparent, so all of them
    // stay visible.
    replaceLayers([](int x, int) { return x / 64 % 2 == 0 ? rgba(10, 20, 60, 255) : rgba(40, 60, 120, 255); },
                  [](int, int) { return 0u; }, [](int, int) { return 0u; });
    expectSamePixelsAt({
        {"whole pixels", 0, 0, 0},
        {"fractions", -0.25f, -320.125f, -639.875f},
    });
}

TEST_F(BackgroundDrawingTest, DrawsTheSamePixelsWhileScrollingAndWhenTheCopiesDoNotMeetExactly)
{
    Background background;
    // Most of these speeds have no exact binary form, so rounding builds up and the copies may
    // drift slightly from 1280 px apart.
    const float speeds[] = {-2.0f, -2.005f, -7.3f, -12.0002f};
    for (float speed : speeds)
    {
        // The background is not reset between speeds. Over the 444 ticks at each speed the dunes
        // travel about 2587 px, enough for both of their copies to wrap.
        Allegro::PLAYER_VELOCITY = speed;
        for (int frame = 0; frame < 12; ++frame)
        {
            for (int tick = 0; tick < 37; ++tick)
            {
                background.update();
            }
            expectSamePixels(background, "speed " + std::to_string(speed) + ", frame " + std::to_string(frame));
        }
    }
    background.firstLayerR.m_position.x += 0.001f;
    background.secondLayerL.m_position.x -= 0.001f;
    expectSamePixels(background, "copies a thousandth of a pixel apart");

    struct Seam
    {
        const char* what;
        float left;
        float right;
    };
    // The left copy ends 1280 px after its x. In the first case that is 1179.49 and the right copy
    // starts at 1179.51, so neither covers the centre at 1179.5. In the second the gap from 1179.1
    // to 1179.3 holds no centre. In the third, the shared strip from 1179.6 to 1179.9 holds none
    // either.
    const Seam seams[] = {
        // Pixel column 1179 is left uncovered: the layers behind the dunes show through it.
        {"a gap across a pixel centre", -100.51f, 1179.51f},
        {"a gap between two pixel centres", -100.9f, 1179.3f},
        {"an overlap of a third of a pixel", -100.1f, 1179.6f},
    };
    for (const Seam& seam : seams)
    {
        // Only the dunes are moved. The mountains and sky stay where the scrolling left them, and
        // show through any gap.
        background.firstLayerL.m_position.x = seam.left;
        background.firstLayerR.m_position.x = seam.right;
        expectSamePixels(background, seam.what);
    }
}

// Scaled into a window's letterbox, as a run is drawn straight into an enlarged window, each
// window pixel shows the pixel under its centre, as the copies drawn whole through the same
// transform show it.
TEST_F(BackgroundDrawingTest, DrawsTheSamePixelsScaledIntoTheWindow)
{
    Background background;
    background.firstLayerL.m_position.x = -600.25f;
    background.firstLayerR.m_position.x = 679.75f;
    background.secondLayerL.m_position.x = -77.3f;
    background.secondLayerR.m_position.x = 1202.7f;
    // The first four sizes have the screen's shape or nearly so. At the largest scale that fits,
    // 1600 x 1000 leaves 100 rows over and 1920 x 1017 leaves 112 columns.
    for (const auto& [width, height] : {std::pair{1600, 900}, std::pair{1366, 768}, std::pair{1920, 1080},
                                        std::pair{2560, 1440}, std::pair{1600, 1000}, std::pair{1920, 1017}})
    {
        ALLEGRO_BITMAP* window = al_create_bitmap(width, height);
        // The window bitmap has to be the target before beginFrame(), which is expected to leave
        // it so. Both ways of drawing go through the same steps, so a difference can come only
        // from the drawing itself.
        const auto drawnInto = [&](void (*draw)(Background&)) {
            al_set_target_bitmap(window);
            WindowView view;
            EXPECT_TRUE(view.beginFrame(true));
            EXPECT_EQ(al_get_target_bitmap(), window) << "drawn straight into the window";
            draw(background);
            view.endFrame();
            return TestAllegro::pixels(window);
        };
        // The reference pixels are copied out before the second pass draws over the same bitmap.
        const std::vector<uint32_t> expected = drawnInto(drawEveryCopyWhole);
        const std::vector<uint32_t> actual = drawnInto(drawBackground);
        size_t differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            differing += expected[i] != actual[i];
        }
        EXPECT_EQ(differing, 0u) << width << " x " << height;
        al_destroy_bitmap(window);
    }
}
}
