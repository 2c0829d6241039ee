// The programs of the frame budget: the game's window, 60 Hz timer, sound and event loop (a tick
// for every timer event, a frame only once the queue is empty), drawing in every frame one of
//   scene   the run screen in a full scene (snow, hazards, platforms and obstacles), ticked by
//           the timer and put back every second so that it stays full
//   layer   one full-screen layer picture with the default blending: the floor of a frame made
//           of picture art under a software renderer
//   empty   nothing
// each between a clear and a flip, shown in the window as the game shows its frames. Runs until
// escape is pressed or it is terminated; given a number of frames, it ticks and draws that many
// back to back instead and exits, for counting what a frame costs (bench/frame_instructions.sh
// counts only what runs inside drawFramesBackToBack). With --fullscreen it first switches the
// window to fullscreen, as F11 does in the game (a window manager must be running).
//   frame_loop [--fullscreen] scene|layer|empty [FRAMES]   (in the folder holding img/, audio/ and the font)

#include "Audio.h"
#include "FullScene.h"
#include "GameContent.h"
#include "WindowView.h"
#include "allegro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace
{
// The window manager answers a switch to fullscreen within this time, or never.
const double FULLSCREEN_WAIT_SECONDS = 10.0;

enum class Drawing
{
    SCENE,
    LAYER,
    EMPTY,
};

std::optional<Drawing> drawingNamed(const char* name)
{
    const std::pair<const char*, Drawing> names[] = {
        {"scene", Drawing::SCENE}, {"layer", Drawing::LAYER}, {"empty", Drawing::EMPTY}};
    for (const auto& [known, drawing] : names)
    {
        if (std::strcmp(name, known) == 0)
        {
            return drawing;
        }
    }
    return std::nullopt;
}

class Loop
{
public:
    explicit Loop(Drawing drawing)
        : drawing(drawing)
    {
        if (drawing == Drawing::SCENE)
        {
            putSceneBack();
        }
        else
        {
            // The run's music keeps the mixer as busy as in a run.
            Audio::playMusic(GameContent::MUS_GAME, GameScreen::MUSIC_GAIN);
        }
    }

    void tick()
    {
        if (drawing != Drawing::SCENE)
        {
            return;
        }
        if (++sinceReplay == FullScene::TICKS_PER_REPLAY)
        {
            putSceneBack();
        }
        scene->update();
    }

    void drawFrame()
    {
        if (!view.beginFrame(true))
        {
            return;
        }
        al_clear_to_color(al_map_rgb(0, 0, 0));
        if (drawing == Drawing::SCENE)
        {
            scene->draw();
        }
        if (drawing == Drawing::LAYER)
        {
            al_draw_bitmap(GameContent::BMP_GAME_SKY_LAYER, 0, 0, 0);
        }
        view.endFrame();
    }

private:
    Drawing drawing;
    WindowView view;
    std::optional<GameScreen> scene;
    int sinceReplay = 0;

    void putSceneBack()
    {
        scene.emplace(FullScene::scene());
        FullScene::reseed();
        sinceReplay = 0;
    }
};

// Returns whether the window grew to fill the screen in time.
bool goFullscreen()
{
    WindowView::toggleFullscreen(Allegro::display);
    ALLEGRO_MONITOR_INFO monitor;
    al_get_monitor_info(0, &monitor);
    ALLEGRO_TIMEOUT until;
    al_init_timeout(&until, FULLSCREEN_WAIT_SECONDS);
    ALLEGRO_EVENT event;
    while (al_wait_for_event_until(Allegro::event_queue, &event, &until))
    {
        if (event.type == ALLEGRO_EVENT_DISPLAY_RESIZE)
        {
            al_acknowledge_resize(Allegro::display);
        }
        if (al_get_display_width(Allegro::display) == monitor.x2 - monitor.x1 &&
            al_get_display_height(Allegro::display) == monitor.y2 - monitor.y1)
        {
            return true;
        }
    }
    return false;
}

bool isEscape(const ALLEGRO_EVENT& event)
{
    return event.type == ALLEGRO_EVENT_KEY_DOWN && event.keyboard.keycode == ALLEGRO_KEY_ESCAPE;
}

// Never inlined, so that Valgrind finds it by its name.
[[gnu::noinline]] void drawFramesBackToBack(Loop& loop, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        loop.tick();
        loop.drawFrame();
    }
}

void runOnTheTimer(Loop& loop)
{
    bool refresh = false;
    bool quit = false;
    while (!quit)
    {
        ALLEGRO_EVENT event;
        al_wait_for_event(Allegro::event_queue, &event);
        if (event.type == ALLEGRO_EVENT_TIMER)
        {
            refresh = true;
            loop.tick();
        }
        quit = isEscape(event);
        if (refresh && al_is_event_queue_empty(Allegro::event_queue))
        {
            loop.drawFrame();
            refresh = false;
        }
    }
}
}

int main(int argc, char** argv)
{
    const bool fullscreen = argc > 1 && std::string_view(argv[1]) == "--fullscreen";
    argc -= fullscreen;
    argv += fullscreen;
    const std::optional<Drawing> drawing = argc == 2 || argc == 3 ? drawingNamed(argv[1]) : std::nullopt;
    if (!drawing)
    {
        std::fprintf(stderr, "usage: frame_loop [--fullscreen] scene|layer|empty [FRAMES]\n");
        return 2;
    }
    FullScene::startAllegro("frame_loop");
    if (fullscreen && !goFullscreen())
    {
        std::fprintf(stderr, "frame_loop: the window did not become fullscreen\n");
        Allegro::shutdown();
        return 1;
    }
    Loop loop(*drawing);
    if (argc == 3)
    {
        drawFramesBackToBack(loop, std::atoi(argv[2]));
    }
    else
    {
        runOnTheTimer(loop);
    }
    Allegro::shutdown();
    return 0;
}
