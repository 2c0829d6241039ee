/*
 * Paints one 32 × 32 icon, a banded night sky over ice with the runner on top, and writes it out
 * at four sizes. The background has to go down first, since the runner is blitted over it.
 * writeIcons draws that canvas once and only varies the whole-number enlargement for each theme
 * folder.
 */
#include "Icons.h"

#include "ImageFile.h"
#include "Palette.h"
#include "Runner.h"

#include <allegro5/allegro_image.h>

#include <filesystem>

namespace
{
using namespace Palette;

// The icon is drawn once at the smallest size and enlarged pixel by pixel, like the game's pictures.
constexpr int DRAWN_SIZE = 32;
// Keep these multiples of DRAWN_SIZE: the factors come out as 1, 2, 4 and 8, while 48 would divide
// down to 1 and put a 32-pixel picture in the 48x48 folder.
constexpr int SIZES[] = {32, 64, 128, 256};
constexpr int CORNER = 3;
constexpr int FLOOR_TOP = 29;
// The running frame the icon shows, mid-stride.
constexpr int POSE = 2;

void fillRoundedSquare(Canvas& icon)
{
    for (int y = 0; y < DRAWN_SIZE; ++y)
    {
        const Rgba sky = y < DRAWN_SIZE / 3 ? NIGHT1 : y < 2 * DRAWN_SIZE / 3 ? NIGHT2 : NIGHT3;
        const Rgba ground = y == FLOOR_TOP ? ICE_LIGHT : ICE;
        icon.fillRect(0, y, DRAWN_SIZE, 1, y < FLOOR_TOP ? sky : ground);
    }
    // Cuts 3, 2, then 1 pixels from the ends of successive rows, working inwards from the top and
    // bottom edges at once.
    for (int step = 0; step < CORNER; ++step)
    {
        const int cut = CORNER - step;
        for (int x : {0, DRAWN_SIZE - cut})
        {
            icon.fillRect(x, step, cut, 1, CLEAR);
            icon.fillRect(x, DRAWN_SIZE - 1 - step, cut, 1, CLEAR);
        }
    }
}
}

Canvas Icons::icon()
{
    Canvas icon(DRAWN_SIZE, DRAWN_SIZE);
    fillRoundedSquare(icon);
    const Canvas runner =
        Runner::runStrip().cropped(POSE * Runner::FRAME_WIDTH, 0, Runner::FRAME_WIDTH, Runner::RUN_FRAME_HEIGHT).trimmed();
    // Trimming removed the empty rows below the feet, so the lowest drawn pixels land on row 29,
    // the lit top row of the ice.
    icon.blit(runner, (DRAWN_SIZE - runner.width()) / 2, FLOOR_TOP + 1 - runner.height());
    return icon;
}

void writeIcons(const std::string& themeFolder)
{
    al_init_image_addon();
    const Canvas icon = Icons::icon();
    for (int size : SIZES)
    {
        const std::string folder = themeFolder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(folder);
        saveImage(icon, size / DRAWN_SIZE, folder + "/icerunner.png");
    }
}
