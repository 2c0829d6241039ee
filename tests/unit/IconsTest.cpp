// Checks the committed menu icons: one for every size the desktop asks for, each the same drawing
// enlarged pixel by pixel, a rounded square with clear corners and the red-parka runner inside.

#include "TestAllegro.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
const int SIZES[] = {32, 64, 128, 256};
const int DRAWN_SIZE = 32;
const int WINDOW_ICON_SIZE = 64;
// The runner's parka, as a little-endian ABGR word.
const uint32_t PARKA = 0xff4b43d8;
// Masks the top byte of a pixel word, its opacity.
const uint32_t ALPHA = 0xff000000;

struct Icon
{
    int size = 0;
    std::vector<uint32_t> pixels;

    // Rows follow one another without gaps. There is no range check, so callers make sure of the
    // size first.
    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size + x]; }
};

// Returns an icon of size 0 if the file does not decode, so the caller's check of the size ends
// the test before at() reads an empty vector. A failure is added here rather than asserted because
// the ASSERT macros only work in functions that return nothing.
Icon loadIcon(int size)
{
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::string path = std::string(ICERUNNER_SOURCE_DIR) + "/packaging/icons/" + name + "/apps/icerunner.png";
    // A memory bitmap can be decoded and read without a display.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(path.c_str());
    Icon icon;
    if (bitmap == nullptr)
    {
        ADD_FAILURE() << path << " does not decode";
        return icon;
    }
    EXPECT_EQ(al_get_bitmap_width(bitmap), size) << path;
    EXPECT_EQ(al_get_bitmap_height(bitmap), size) << path;
    // The smaller side, so that an icon too short in either direction fails the caller's size
    // check.
    icon.size = std::min(al_get_bitmap_width(bitmap), al_get_bitmap_height(bitmap));
    icon.pixels = TestAllegro::pixels(bitmap);
    al_destroy_bitmap(bitmap);
    return icon;
}
}

TEST(IconsTest, EverySizeIsTheSameDrawingEnlarged)
{
    const Icon drawn = loadIcon(DRAWN_SIZE);
    ASSERT_EQ(drawn.size, DRAWN_SIZE);
    for (int size : SIZES)
    {
        const Icon icon = loadIcon(size);
        ASSERT_EQ(icon.size, size);
        const int factor = size / DRAWN_SIZE;
        // Counted, so that a wrong icon gives one message instead of up to 65536.
        int differing = 0;
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                // Integer division maps each block back to its source pixel: at 256 px the factor
                // is 8, and columns 8 to 15 all compare with column 1.
                differing += icon.at(x, y) != drawn.at(x / factor, y / factor);
            }
        }
        EXPECT_EQ(differing, 0) << size << " px icon: pixels that differ from the drawing enlarged";
    }
}

TEST(IconsTest, RoundedSquareWithTheRunnerInside)
{
    // The smallest size is enough here, because the test above ties the larger ones to it.
    const Icon icon = loadIcon(DRAWN_SIZE);
    ASSERT_EQ(icon.size, DRAWN_SIZE);
    const int last = DRAWN_SIZE - 1;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
    {
        EXPECT_EQ(icon.at(x, y) & ALPHA, 0u) << "corner (" << x << ", " << y << ") is not clear";
    }
    int clear = 0;
    int parka = 0;
    for (uint32_t pixel : icon.pixels)
    {
        // Only the opacity is looked at, as the colour of a fully clear pixel does not show.
        clear += (pixel & ALPHA) == 0;
        parka += pixel == PARKA;
    }
    EXPECT_LT(clear, DRAWN_SIZE) << "more than the corners is clear";
    EXPECT_GT(parka, 0) << "no runner in its red parka";
}

// The window shows the same icon as the menu, at the size of the menu's 64 px icon.
TEST(IconsTest, TheWindowIconIsTheMenuIcon)
{
    const Icon menu = loadIcon(WINDOW_ICON_SIZE);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* window = al_load_bitmap((std::string(ICERUNNER_SOURCE_DIR) + "/img/icon.png").c_str());
    ASSERT_NE(window, nullptr) << "img/icon.png does not decode";
    // Copied out before the bitmap is destroyed on the next line.
    const std::vector<uint32_t> pixels = TestAllegro::pixels(window);
    al_destroy_bitmap(window);
    EXPECT_EQ(pixels, menu.pixels);
}
