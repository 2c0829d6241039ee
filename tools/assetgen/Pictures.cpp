#include "Pictures.h"

#include "ImageFile.h"
#include "Props.h"
#include "Runner.h"
#include "Scenery.h"
#include "Screens.h"

#include <allegro5/allegro_image.h>

void writePictures(const std::string& folder)
{
    al_init_image_addon();
    saveImage(Screens::start(), PIXEL, folder + "/startscreen.bmp");
    saveImage(Screens::highscores(), PIXEL, folder + "/highscoresscreen.bmp");
    saveImage(Screens::instructions(), PIXEL, folder + "/instructionsscreen.bmp");
    saveImage(Scenery::sky(), PIXEL, folder + "/third_layer_background.png");
    saveImage(Scenery::mountains(), PIXEL, folder + "/second_layer_background.png");
    saveImage(Scenery::dunes(), PIXEL, folder + "/first_layer_background.png");
    saveImage(Runner::runStrip(), PIXEL, folder + "/iceman_run.png");
    saveImage(Runner::hitPicture(), PIXEL, folder + "/iceman_hit.png");
    saveImage(Runner::jumpStrip(), PIXEL, folder + "/iceman_jump.png");
    saveImage(Props::platformTile(), PIXEL, folder + "/platform.png");
    const std::vector<Canvas> obstacles = Props::obstacles();
    for (std::size_t i = 0; i < obstacles.size(); ++i)
    {
        saveImage(obstacles[i], PIXEL, folder + "/obstacle" + std::to_string(i + 1) + ".png");
    }
    saveImage(Props::snowballStrip(), PIXEL, folder + "/snowball.png");
    saveImage(Props::iceSpike(), PIXEL, folder + "/icespike.png");
    saveImage(Props::spikeWarning(), PIXEL, folder + "/icespike_warning.png");
}
