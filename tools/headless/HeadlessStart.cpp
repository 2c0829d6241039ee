/*
 * Prepares a process to play the game unseen: Allegro and its addons come up first, then the
 * content is loaded from the root, and last the working directory moves to a fresh scratch folder.
 * The working directory is shared by the whole process, so each move changes where later relative
 * paths lead.
 */
#include "HeadlessStart.h"

#include "GameContent.h"
#include "StartupError.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_image.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

bool startHeadless(const char* program, const char* root)
{
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit) || !al_init_image_addon() || !al_init_acodec_addon())
    {
        std::fprintf(stderr, "%s: Allegro could not be started\n", program);
        return false;
    }
    // The flags apply only to bitmaps created afterwards, so this must come before the content is
    // loaded; there is no display to hold video bitmaps.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    // Samples can only be made once audio has been installed, even without a device; the OSS
    // driver fails quietly where there is none, and the run plays silently.
    al_set_config_value(al_get_system_config(), "audio", "driver", "oss");
    al_install_audio();
    std::filesystem::current_path(root);
    try
    {
        GameContent::loadContent();
    }
    catch (const StartupError& error)
    {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return false;
    }
    return true;
}

std::filesystem::path enterScratchFolder(const char* program)
{
    const std::filesystem::path inMemory = "/dev/shm";
    const std::filesystem::path parent =
        std::filesystem::is_directory(inMemory) ? inMemory : std::filesystem::temp_directory_path();
    // mkdtemp() overwrites the six X's in place, so the string must be writable and afterwards
    // holds the real folder name.
    std::string folder = (parent / (std::string(program) + "-XXXXXX")).string();
    if (mkdtemp(folder.data()) == nullptr)
    {
        std::fprintf(stderr, "%s: no scratch folder for the scores: %s\n", program, std::strerror(errno));
        return {};
    }
    std::filesystem::current_path(folder);
    return folder;
}

// The order matters: startHeadless() moves to the root, which would undo an earlier move into the
// scratch folder.
std::filesystem::path startHeadlessInScratchFolder(const char* program, const char* root)
{
    if (!startHeadless(program, root))
    {
        return {};
    }
    return enterScratchFolder(program);
}
