#include "Letterbox.h"
#include "allegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

namespace
{
// The renderer's float arithmetic, over a few thousand pixels.
const double CLEARANCE_PRECISION = 2e-4;

struct FitCase
{
    const char* name;
    int windowWidth;
    int windowHeight;
    Letterbox expected;
    // The exact ratio of the side that fills the window, not the rounded side divided by the
    // world's.
    float scale;
};

void PrintTo(const FitCase& fitCase, std::ostream* out)
{
    *out << fitCase.name;
}

class LetterboxFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(LetterboxFit, IsTheLargestRectangleOfTheWorldsShapeCentredInTheWindow)
{
    const FitCase& fit = GetParam();
    const Letterbox box = Letterbox::inside(fit.windowWidth, fit.windowHeight);
    EXPECT_EQ(box.x, fit.expected.x);
    EXPECT_EQ(box.y, fit.expected.y);
    EXPECT_EQ(box.width, fit.expected.width);
    EXPECT_EQ(box.height, fit.expected.height);
    EXPECT_FLOAT_EQ(box.scale(), fit.scale);
    EXPECT_EQ(box.isUnscaled(), fit.scale == 1.0f);
    // Inside the window, touching two opposite edges, and the bars on either side within a pixel.
    EXPECT_LE(box.x + box.width, fit.windowWidth);
    EXPECT_LE(box.y + box.height, fit.windowHeight);
    EXPECT_TRUE(box.width == fit.windowWidth || box.height == fit.windowHeight);
    // An odd remainder cannot be halved evenly: 1366 - 1365 leaves one pixel, x is 0 and the right
    // bar is one wider.
    EXPECT_LE(std::abs(fit.windowWidth - box.width - 2 * box.x), 1);
    EXPECT_LE(std::abs(fit.windowHeight - box.height - 2 * box.y), 1);
}

// How near, in window pixels, the centres of `pixels` window pixels from `from` on come to the
// edges between world pixels whose first one is at `corner`.
double leastClearance(int from, int pixels, double corner, double scale)
{
    double least = 1;
    for (int pixel = from; pixel < from + pixels; ++pixel)
    {
        const double world = (pixel + 0.5 - corner) / scale;
        least = std::min(least, std::abs(world - std::round(world)) * scale);
    }
    return least;
}

// Placed at its corner and scale, the world covers the centre of every window pixel of the box,
// and those centres keep from the edges between world pixels the clearance it tells.
void expectWorldOverTheBoxWithCentresClearOfItsPixelEdges(const Letterbox& box)
{
    const double scale = box.scale();
    EXPECT_LE(box.worldX(), box.x + 0.5);
    EXPECT_LE(box.worldY(), box.y + 0.5);
    EXPECT_GT(box.worldX() + SCREEN_WIDTH * scale, box.x + box.width - 0.5);
    EXPECT_GT(box.worldY() + SCREEN_HEIGHT * scale, box.y + box.height - 0.5);
    const double least = std::min(leastClearance(box.x, box.width, box.worldX(), scale),
                                  leastClearance(box.y, box.height, box.worldY(), scale));
    EXPECT_GE(least + CLEARANCE_PRECISION, box.centreClearance());
}

TEST_P(LetterboxFit, PlacesTheWorldOverTheBoxWithCentresClearOfItsPixelEdges)
{
    const FitCase& fit = GetParam();
    expectWorldOverTheBoxWithCentresClearOfItsPixelEdges(Letterbox::inside(fit.windowWidth, fit.windowHeight));
}

// Windows a little taller or wider than the world's shape, as maximised windows under panels
// and title bars are: the scale puts the world's edges within half a window pixel of the exact
// fit, and at nearly all of them it repeats soon enough to keep centres clear by 1/256 of a pixel.
TEST(Letterbox, ScalesEnlargedWindowsWithinHalfAPixelOfTheExactFit)
{
    const double leastClear = 0.5 / Letterbox::LONGEST_PATTERN;
    int sizes = 0;
    int clear = 0;
    for (int across = 1281; across <= 2560; ++across)
    {
        for (const auto& [width, height] : {std::pair{across, 1440}, std::pair{2560, across * 9 / 16 + 1}})
        {
            const Letterbox box = Letterbox::inside(width, height);
            const double exact = box.width * SCREEN_HEIGHT >= box.height * SCREEN_WIDTH
                                     ? static_cast<double>(box.width) / SCREEN_WIDTH
                                     : static_cast<double>(box.height) / SCREEN_HEIGHT;
            ASSERT_LT(std::abs(box.scale() - exact) * SCREEN_WIDTH, 0.5) << width << " x " << height;
            expectWorldOverTheBoxWithCentresClearOfItsPixelEdges(box);
            ++sizes;
            clear += box.centreClearance() >= leastClear;
        }
    }
    EXPECT_GE(clear * 10, sizes * 9) << clear << " of " << sizes << " sizes";
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, LetterboxFit,
    ::testing::Values(
        FitCase{"TheWorldsOwnSize", 1280, 720, {0, 0, 1280, 720}, 1.0f},
        FitCase{"TwiceAsLarge", 2560, 1440, {0, 0, 2560, 1440}, 2.0f},
        FitCase{"FourK", 3840, 2160, {0, 0, 3840, 2160}, 3.0f},
        FitCase{"FullHd", 1920, 1080, {0, 0, 1920, 1080}, 1.5f},
        FitCase{"SixteenByNine", 1600, 900, {0, 0, 1600, 900}, 1.25f},
        FitCase{"TallerThanTheWorld", 1600, 1000, {0, 50, 1600, 900}, 1.25f},
        FitCase{"SixteenByTen", 1920, 1200, {0, 60, 1920, 1080}, 1.5f},
        FitCase{"LaptopScreen", 1366, 768, {0, 0, 1365, 768}, 768.0f / 720},
        FitCase{"MaximisedUnderAPanel", 1920, 1017, {56, 0, 1808, 1017}, 1017.0f / 720},
        FitCase{"AnOddHeight", 1920, 1001, {70, 0, 1779, 1001}, 57.0f / 41},
        FitCase{"AnOddHeightWithNoNearScaleThatRepeatsSoon", 1919, 1079, {0, 0, 1918, 1079}, 1079.0f / 720},
        FitCase{"JustTallerThanTheWorld", 1300, 731, {0, 0, 1299, 731}, 66.0f / 65},
        FitCase{"UnscaledWithBarsAbove", 1280, 1024, {0, 152, 1280, 720}, 1.0f},
        FitCase{"UnscaledWithBarsBeside", 2560, 720, {640, 0, 1280, 720}, 1.0f},
        FitCase{"OnePixelWider", 1281, 720, {0, 0, 1280, 720}, 1.0f},
        FitCase{"Portrait", 720, 1280, {0, 437, 720, 405}, 0.5625f},
        FitCase{"Tiny", 100, 56, {0, 0, 99, 56}, 56.0f / 720},
        FitCase{"AThinStrip", 1000, 2, {498, 0, 3, 2}, 2.0f / 720}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(Letterbox, AWindowTooSmallForOneWorldPixelIsEmpty)
{
    EXPECT_TRUE(Letterbox::inside(0, 0).isEmpty());
    // A width of 1 would need a height of 9/16, which rounds down to 0; at 2 by 2 the height is
    // 1.125, so one row remains.
    EXPECT_TRUE(Letterbox::inside(1, 1).isEmpty());
    EXPECT_TRUE(Letterbox::inside(1000, 0).isEmpty());
    EXPECT_FALSE(Letterbox::inside(2, 2).isEmpty());
}

struct OpeningCase
{
    const char* name;
    int roomWidth;
    int roomHeight;
    int width;
    int height;
};

void PrintTo(const OpeningCase& openingCase, std::ostream* out)
{
    *out << openingCase.name;
}

class LetterboxOpening : public ::testing::TestWithParam<OpeningCase>
{
};

// The room is what the desktop leaves for the window's inside once its frame is on the work area.
TEST_P(LetterboxOpening, IsTheWorldsSizeWhenItFitsElseTheLargestOfItsShapeThatDoes)
{
    const OpeningCase& opening = GetParam();
    const Letterbox size = Letterbox::openingSize(opening.roomWidth, opening.roomHeight);
    EXPECT_EQ(size.width, opening.width);
    EXPECT_EQ(size.height, opening.height);
}

// A larger room does not enlarge the window beyond the world's size. In a smaller one the tighter
// side decides: 695 high allows 1235.6, so 1235 wide, and 1000 wide allows 562.5, so 562 high.
INSTANTIATE_TEST_SUITE_P(
    DesktopRooms, LetterboxOpening,
    ::testing::Values(
        OpeningCase{"LargeScreen", 2558, 1415, 1280, 720},
        OpeningCase{"ExactlyTheWorld", 1280, 720, 1280, 720},
        OpeningCase{"ScreenTheWorldsSizeLessAFrame", 1278, 695, 1235, 695},
        OpeningCase{"LaptopLessPanelAndFrame", 1364, 719, 1278, 719},
        OpeningCase{"NarrowRoom", 1000, 1000, 1000, 562}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });
}
