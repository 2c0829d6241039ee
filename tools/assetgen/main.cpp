/*
 * Writes pictures, then sounds, then icons under the given root; the first exception ends the run
 * with status 1, leaving the later steps undone.
 */
#include "Icons.h"
#include "Pictures.h"
#include "Sounds.h"

#include <allegro5/allegro.h>

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s REPOSITORY_ROOT\n", argv[0]);
        // Wrong usage gives 2, so a caller can tell it from a failed run's 1.
        return 2;
    }
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr))
    {
        std::fprintf(stderr, "cannot start Allegro\n");
        return 1;
    }
    const std::string root = argv[1];
    try
    {
        writePictures(root + "/img");
        writeSounds(root + "/audio");
        writeIcons(root + "/packaging/icons");
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
