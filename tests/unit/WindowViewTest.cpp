#include "Particle.h"
#include "Sprite.h"
#include "TestAllegro.h"
#include "WindowView.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{
enum class Target
{
    MEMORY,
    // Video bitmaps on a real display, drawn by the renderer the game draws with; skipped without one.
    DISPLAY,
};

void PrintTo(Target target, std::ostream* out)
{
    *out << (target == Target::MEMORY ? "memory bitmaps" : "video bitmaps");
}

std::string targetName(const ::testing::TestParamInfo<Target>& info)
{
    return info.param == Target::MEMORY ? "InMemory" : "OnADisplay";
}

// A world frame in which every pixel differs from its neighbours, and a small sprite drawn at a
// place between pixels, as the run's sprites are; shown in windows of several sizes.
class WindowViewTest : public ::testing::TestWithParam<Target>
{
protected:
    ALLEGRO_DISPLAY* display = nullptr;
    int previousFlags = 0;
    std::vector<ALLEGRO_BITMAP*> made;
    ALLEGRO_BITMAP* scene = nullptr;
    ALLEGRO_BITMAP* sprite = nullptr;
    static constexpr float SPRITE_X = 100.3f;
    static constexpr float SPRITE_Y = 200.6f;

    void SetUp() override
    {
        previousFlags = al_get_new_bitmap_flags();
        if (GetParam() == Target::DISPLAY)
        {
            display = al_create_display(SCREEN_WIDTH, SCREEN_HEIGHT);
            if (display == nullptr)
            {
                GTEST_SKIP() << "no display to draw on";
            }
            al_set_new_bitmap_flags(ALLEGRO_VIDEO_BITMAP);
        }
        scene = bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        sprite = bitmap(8, 8);
        paint(scene, [](int x, int y) { return al_map_rgb(x * 7 % 256, y * 13 % 256, (x + y) % 2 * 255); });
        paint(sprite, [](int x, int y) { return al_map_rgba(x * 30, y * 30, 0, 255); });
    }

    void TearDown() override
    {
        for (ALLEGRO_BITMAP* bitmap : made)
        {
            al_destroy_bitmap(bitmap);
        }
        al_set_new_bitmap_flags(previousFlags);
        if (display != nullptr)
        {
            al_destroy_display(display);
        }
    }

    ALLEGRO_BITMAP* bitmap(int width, int height)
    {
        made.push_back(al_create_bitmap(width, height));
        return made.back();
    }

    template <typename Colour>
    static void paint(ALLEGRO_BITMAP* bitmap, Colour colour)
    {
        ALLEGRO_BITMAP* previous = al_get_target_bitmap();
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_WRITEONLY);
        al_set_target_bitmap(bitmap);
        for (int y = 0; y < al_get_bitmap_height(bitmap); ++y)
        {
            for (int x = 0; x < al_get_bitmap_width(bitmap); ++x)
            {
                al_put_pixel(x, y, colour(x, y));
            }
        }
        al_unlock_bitmap(bitmap);
        al_set_target_bitmap(previous);
    }

    // Snowflakes between pixels, two of them over the world's edges.
    static std::vector<Particle> flakes()
    {
        const float places[][2] = {{300.4f, 100.7f}, {301.9f, 102.2f}, {0.3f, 400.5f}, {1279.6f, 719.2f}};
        std::vector<Particle> made;
        for (const auto& [x, y] : places)
        {
            Particle flake;
            flake.position = Vector(x, y);
            flake.color = al_map_rgb(200 + made.size(), 210, 220);
            made.push_back(flake);
        }
        return made;
    }

    // Draws the frame through a view into a window of the given size; returns its pixels, or
    // nothing when the view drew nothing. On whole pixels, the frame is drawn as a run's is: the
    // sprite where it shows unscaled, and snowflakes.
    std::vector<uint32_t> shown(WindowView& view, ALLEGRO_BITMAP* window, bool onWholePixels = false)
    {
        al_set_target_bitmap(window);
        if (!view.beginFrame(onWholePixels))
        {
            return {};
        }
        al_clear_to_color(al_map_rgb(0, 0, 0));
        al_draw_bitmap(scene, 0, 0, 0);
        if (onWholePixels)
        {
            al_draw_bitmap(sprite, Sprite::placed(SPRITE_X), Sprite::placed(SPRITE_Y), 0);
            Particle::drawAll(flakes());
        }
        else
        {
            al_draw_bitmap(sprite, SPRITE_X, SPRITE_Y, 0);
        }
        view.endFrame();
        EXPECT_EQ(al_get_target_bitmap(), window) << "the window is the target again after the frame";
        return TestAllegro::pixels(window);
    }

    std::vector<uint32_t> shownIn(int width, int height, bool onWholePixels = false)
    {
        WindowView view;
        return shown(view, bitmap(width, height), onWholePixels);
    }
};

const uint32_t BLACK = 0xff000000;

uint32_t at(const std::vector<uint32_t>& pixels, int width, int x, int y)
{
    return pixels[static_cast<size_t>(y) * width + x];
}

// The world pixels, across or down, that a window pixel's centre at `window` falls in: within
// `precision` of an edge, the ones on both sides of it.
std::set<int> worldPixelsUnder(int window, float corner, float scale, int worldSize, float precision)
{
    const float world = (window + 0.5f - corner) / scale;
    std::set<int> under;
    for (float nudged : {world - precision, world + precision})
    {
        under.insert(std::clamp(static_cast<int>(std::floor(nudged)), 0, worldSize - 1));
    }
    return under;
}

bool isAWorldPixelUnderItsCentre(uint32_t pixel, const std::vector<uint32_t>& world, const Letterbox& box, int x,
                                 int y, float precision)
{
    for (int column : worldPixelsUnder(x, box.worldX(), box.scale(), SCREEN_WIDTH, precision))
    {
        for (int row : worldPixelsUnder(y, box.worldY(), box.scale(), SCREEN_HEIGHT, precision))
        {
            if (pixel == at(world, SCREEN_WIDTH, column, row))
            {
                return true;
            }
        }
    }
    return false;
}

// Without a frame picture to copy from: any frame at the world's size, and a frame on whole
// pixels enlarged, unless the window's pixel centres come too close to the world's pixel edges.
TEST_P(WindowViewTest, DrawsStraightIntoTheWindowWhereNoCopyIsNeeded)
{
    struct Case
    {
        int width;
        int height;
        bool onWholePixels;
        bool straight;
    };
    for (const Case& c : {Case{1280, 720, false, true}, Case{1280, 720, true, true}, Case{2560, 1440, true, true},
                          Case{2560, 1440, false, false}, Case{1600, 900, true, true}, Case{1600, 900, false, false},
                          Case{1366, 768, true, true}, Case{1920, 1017, true, true}, Case{1920, 1001, true, true},
                          Case{1919, 1079, true, false},
                          Case{100, 56, true, false}})
    {
        ALLEGRO_BITMAP* window = bitmap(c.width, c.height);
        al_set_target_bitmap(window);
        WindowView view;
        ASSERT_TRUE(view.beginFrame(c.onWholePixels));
        EXPECT_EQ(al_get_target_bitmap() == window, c.straight)
            << c.width << " x " << c.height << (c.onWholePixels ? " on whole pixels" : "");
        view.endFrame();
    }
}

TEST_P(WindowViewTest, AtWholeScalesShowsEveryWorldPixelAsAnExactBlock)
{
    for (bool onWholePixels : {false, true})
    {
        const std::vector<uint32_t> world = shownIn(SCREEN_WIDTH, SCREEN_HEIGHT, onWholePixels);
        for (int scale : {2, 3})
        {
            const int width = SCREEN_WIDTH * scale;
            const std::vector<uint32_t> window = shownIn(width, SCREEN_HEIGHT * scale, onWholePixels);
            ASSERT_EQ(window.size(), world.size() * scale * scale);
            int differing = 0;
            for (int y = 0; y < SCREEN_HEIGHT * scale; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    differing += at(window, width, x, y) != at(world, SCREEN_WIDTH, x / scale, y / scale);
                }
            }
            EXPECT_EQ(differing, 0) << "scale " << scale << (onWholePixels ? ", on whole pixels" : "");
        }
    }
}

// A window of the world's pixels but larger shows them unscaled in its middle.
TEST_P(WindowViewTest, AtTheWorldsScaleMovesTheFrameIntoItsLetterbox)
{
    const std::vector<uint32_t> world = shownIn(SCREEN_WIDTH, SCREEN_HEIGHT);
    for (const auto& [width, height] : {std::pair{1280, 1024}, std::pair{2560, 720}})
    {
        const Letterbox box = Letterbox::inside(width, height);
        const std::vector<uint32_t> window = shownIn(width, height);
        int differing = 0;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                const uint32_t expected = inBox ? at(world, SCREEN_WIDTH, x - box.x, y - box.y) : BLACK;
                differing += at(window, width, x, y) != expected;
            }
        }
        EXPECT_EQ(differing, 0) << width << " x " << height;
    }
    // The next frame at the world's own size is drawn without the move.
    EXPECT_EQ(shownIn(SCREEN_WIDTH, SCREEN_HEIGHT), world);
}

// Any other size shows in each window pixel of the letterbox the world's pixel under its centre
// (either one, for a centre on the edge between two), so no colour that mixes neighbours or
// shows one picture's pixel over another's neighbour; and black bars outside it. Straight into
// the window or copied, enlarged or shrunk.
TEST_P(WindowViewTest, AtOtherScalesShowsTheWorldPixelUnderEachCentreAndBlackBars)
{
    // In world pixels. The window's renderer places edges to 1/256 of a pixel; the library's own
    // renderer of bitmaps in memory steps across a scaled copy in fixed point, less precisely.
    const float precision = GetParam() == Target::MEMORY ? 1.0f / 32 : 1.0f / 256;
    for (bool onWholePixels : {false, true})
    {
        const std::vector<uint32_t> world = shownIn(SCREEN_WIDTH, SCREEN_HEIGHT, onWholePixels);
        for (const auto& [width, height] : {std::pair{1600, 1000}, std::pair{1366, 768}, std::pair{1920, 1017},
                                           std::pair{1920, 1001}, std::pair{1919, 1079}, std::pair{100, 56},
                                           std::pair{720, 1280}})
        {
            const Letterbox box = Letterbox::inside(width, height);
            const std::vector<uint32_t> window = shownIn(width, height, onWholePixels);
            int unlike = 0;
            int litBars = 0;
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                    const uint32_t pixel = at(window, width, x, y);
                    unlike += inBox && !isAWorldPixelUnderItsCentre(pixel, world, box, x, y, precision);
                    litBars += !inBox && pixel != BLACK;
                }
            }
            EXPECT_EQ(unlike, 0) << width << " x " << height << (onWholePixels ? " on whole pixels" : "");
            EXPECT_EQ(litBars, 0) << width << " x " << height << (onWholePixels ? " on whole pixels" : "");
        }
    }
}

// Scaled, a picture is put where the renderer shows it from unscaled into the window, close to
// half a pixel too; exactly at half, the renderer's own rounding goes either way. Only a window
// is drawn into scaled: bitmaps in memory, drawn by another renderer, round otherwise.
TEST_P(WindowViewTest, PlacesAPictureOnTheWholePixelTheRendererPutsItOnUnscaled)
{
    if (display == nullptr)
    {
        GTEST_SKIP() << "the rule of the window's renderer";
    }
    ALLEGRO_BITMAP* window = al_get_backbuffer(display);
    ALLEGRO_BITMAP* dot = bitmap(4, 4);
    // One lit pixel, away from the edges that may be left out.
    paint(dot, [](int x, int y) { return x == 1 && y == 1 ? al_map_rgb(255, 255, 255) : al_map_rgb(0, 0, 0); });
    const float places[][2] = {{10.49f, 20.49f}, {10.51f, 20.51f}, {300.25f, 400.75f}, {1180.499f, 352.499f},
                               {1180.501f, 352.501f}};
    for (const auto& [x, y] : places)
    {
        al_set_target_bitmap(window);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        al_draw_bitmap(dot, x, y, 0);
        const std::vector<uint32_t> pixels = TestAllegro::pixels(window);
        int column = -1, row = -1;
        for (size_t i = 0; i < pixels.size() && column < 0; ++i)
        {
            if (pixels[i] != BLACK)
            {
                column = static_cast<int>(i % SCREEN_WIDTH);
                row = static_cast<int>(i / SCREEN_WIDTH);
            }
        }
        EXPECT_EQ(column, Sprite::wholePixel(x) + 1) << x;
        EXPECT_EQ(row, Sprite::wholePixel(y) + 1) << y;
    }
}

TEST_P(WindowViewTest, AWindowTooSmallForOnePixelDrawsNothing)
{
    WindowView view;
    ALLEGRO_BITMAP* window = bitmap(1, 1);
    al_set_target_bitmap(window);
    EXPECT_FALSE(view.beginFrame(true));
    EXPECT_EQ(al_get_target_bitmap(), window);
}

INSTANTIATE_TEST_SUITE_P(Targets, WindowViewTest, ::testing::Values(Target::MEMORY, Target::DISPLAY), targetName);
}
