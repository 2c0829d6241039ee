/*
 * Draws each of the game's pictures and saves it, enlarged by PIXEL, under the path that
 * TableFiles gives for its table entry. The image addon is set up before the first save, and the
 * check against the table's picture list comes after the last one. An exception from saveImage
 * ends the run at once and leaves the pictures already written in place.
 */
#include "Pictures.h"

#include "Icons.h"
#include "ImageFile.h"
#include "Props.h"
#include "Runner.h"
#include "Scenery.h"
#include "Screens.h"
#include "TableFiles.h"

#include <allegro5/allegro_image.h>

#include <array>

void writePictures(const std::string& folder)
{
    using AssetTable::Id;
    al_init_image_addon();
    TableFiles files(folder);
    saveImage(Screens::start(), PIXEL, files.path(Id::BMP_START_BACKGROUND));
    saveImage(Screens::highscores(), PIXEL, files.path(Id::BMP_HIGHSCORES_BACKGROUND));
    saveImage(Screens::instructions(), PIXEL, files.path(Id::BMP_INSTRUCTIONS_BACKGROUND));
    saveImage(Scenery::sky(), PIXEL, files.path(Id::BMP_GAME_SKY_LAYER));
    saveImage(Scenery::mountains(), PIXEL, files.path(Id::BMP_GAME_MOUNTAINS_LAYER));
    saveImage(Scenery::dunes(), PIXEL, files.path(Id::BMP_GAME_DUNES_LAYER));
    saveImage(Runner::runStrip(), PIXEL, files.path(Id::BMP_GAME_PLAYER_RUN));
    saveImage(Runner::hitPicture(), PIXEL, files.path(Id::BMP_GAME_PLAYER_HIT));
    saveImage(Runner::jumpStrip(), PIXEL, files.path(Id::BMP_GAME_PLAYER_JUMP));
    saveImage(Props::platformTile(), PIXEL, files.path(Id::BMP_GAME_PLATFORM));
    // Pairs with Props::obstacles() by position, so the first entry gets the snow lump and the
    // last the ice boulder. Reordering either list puts pictures under the wrong entries.
    const std::array<Id, 6> obstacleIds = {Id::BMP_GAME_OBSTACLE1, Id::BMP_GAME_OBSTACLE2, Id::BMP_GAME_OBSTACLE3,
                                           Id::BMP_GAME_OBSTACLE4, Id::BMP_GAME_OBSTACLE5, Id::BMP_GAME_OBSTACLE6};
    const std::vector<Canvas> obstacles = Props::obstacles();
    for (std::size_t i = 0; i < obstacles.size(); ++i)
    {
        // A seventh obstacle without an entry here would make at() throw instead of reading past
        // the array.
        saveImage(obstacles[i], PIXEL, files.path(obstacleIds.at(i)));
    }
    saveImage(Props::snowballStrip(), PIXEL, files.path(Id::BMP_GAME_SNOWBALL));
    saveImage(Props::iceSpike(), PIXEL, files.path(Id::BMP_GAME_ICESPIKE));
    saveImage(Props::spikeWarning(), PIXEL, files.path(Id::BMP_GAME_ICESPIKE_WARN));
    // The 32-pixel icon is doubled like the rest, giving a 64 × 64 file.
    saveImage(Icons::icon(), PIXEL, files.path(Id::BMP_WINDOW_ICON));
    files.requireEvery(AssetTable::PICTURES);
}
