/*
 * Draws the runner's frames from small skeletons. A pose function gives the hip, the lean and the
 * joints for a frame index, and drawPose turns that into pixels, from the far limbs to the near
 * ones. The strips pass their pose function to strip, which draws frame by frame and sets the
 * results side by side; the hit picture joins one fixed pose with a flash. Coordinates count from
 * a frame's top-left corner with y growing downwards, and nothing is carried over between calls.
 */
#include "Runner.h"

#include "Palette.h"

#include <cmath>

namespace
{
using namespace Palette;

// Both points are positions in the frame, not offsets; the hip or shoulder the limb hangs from is
// passed to the drawing function separately.
struct Limb
{
    Point joint;  // knee or elbow
    Point end;    // foot or hand
};

// The pose functions start from Pose{}, so a field they leave out is zero: dazed stays false
// unless a pose sets it.
struct Pose
{
    Point hip;
    int lean;  // how far the shoulders sit ahead of the hip; negative leans back
    Limb nearLeg;
    Limb farLeg;
    Limb nearArm;
    Limb farArm;
    int scarfPhase;
    bool dazed;
};

// Derived from the hip so that body, head, scarf and arms stay joined: hip (11, 20) with lean 3
// gives (14, 12).
Point shoulderOf(const Pose& pose)
{
    return {pose.hip.x + pose.lean, pose.hip.y - 8};
}

void drawLeg(Canvas& frame, Point hip, const Limb& leg, Rgba trousers)
{
    frame.line(hip, leg.joint, trousers, 2);
    frame.line(leg.joint, leg.end, trousers, 2);
    // Fur-lined boot, toe pointing the way the runner runs.
    frame.fillRect(leg.end.x - 1, leg.end.y - 1, 3, 2, ICE);
    frame.set(leg.end.x - 1, leg.end.y - 1, SNOW);
    // The boot covers end.x - 1 to end.x + 1, so this pixel sticks out one column in front, on the
    // sole's row.
    frame.set(leg.end.x + 2, leg.end.y, ICE_SHADOW);
}

void drawArm(Canvas& frame, Point shoulder, const Limb& arm, Rgba sleeve)
{
    frame.line(shoulder, arm.joint, sleeve, 2);
    frame.line(arm.joint, arm.end, sleeve, 2);
    // The fist has its top-left corner on the arm's end, so it reaches one pixel further right and
    // down.
    frame.fillRect(arm.end.x, arm.end.y, 2, 2, ICE);
    frame.set(arm.end.x, arm.end.y, SNOW);
}

// The near arm crosses the parka, so it gets an outline of its own: dark red over the parka, the usual
// outline colour where it reaches out past the body.
void drawNearArm(Canvas& frame, Point shoulder, const Limb& arm)
{
    // The arm gets a canvas of its own so that the outline follows the arm alone and not the body
    // behind it.
    Canvas layer(frame.width(), frame.height());
    drawArm(layer, shoulder, arm, PARKA);
    Canvas rim = layer;
    rim.outline(NIGHT0);
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            // Dark in the rim but empty in the layer means that the outline added this pixel.
            if (rim.at(x, y) == NIGHT0 && !layer.at(x, y).isOpaque())
            {
                frame.set(x, y, frame.at(x, y).isOpaque() ? PARKA_DARK : NIGHT0);
            }
        }
    }
    frame.blit(layer, 0, 0);
}

void drawBody(Canvas& frame, const Pose& pose)
{
    const Point hip = pose.hip;
    const int lean = pose.lean;
    frame.fillPolygon({{hip.x - 4, hip.y + 2},
                       {hip.x + 4, hip.y + 2},
                       {hip.x + 4 + lean, hip.y - 5},
                       {hip.x + 3 + lean, hip.y - 9},
                       {hip.x - 3 + lean, hip.y - 9},
                       {hip.x - 4 + lean / 2, hip.y - 4}},
                      PARKA);
    // The back of the parka in shade, a highlight down the chest.
    for (int y = hip.y - 8; y <= hip.y + 1; ++y)
    {
        // The shading follows the lean. With lean 3 the offset is 3 * 10 / 11 = 2 in the top row
        // and 3 * 1 / 11 = 0 in the bottom one.
        const int back = hip.x - 4 + lean * (hip.y + 2 - y) / 11;
        frame.set(back, y, PARKA_DARK);
        frame.set(back + 1, y, PARKA_DARK);
        frame.set(back + 6, y, y < hip.y - 1 ? PARKA_LIGHT : PARKA);
    }
    // Fur trim along the hem.
    frame.fillRect(hip.x - 4, hip.y + 1, 9, 2, SNOW);
    frame.fillRect(hip.x - 4, hip.y + 2, 9, 1, SNOW_SHADE);
}

void drawHead(Canvas& frame, const Pose& pose)
{
    const Point shoulder = shoulderOf(pose);
    const Point centre{shoulder.x + 1, shoulder.y - 5};
    frame.fillEllipse(centre.x, centre.y, 4, 4, PARKA);
    frame.fillEllipse(centre.x - 1, centre.y, 3, 4, PARKA);
    frame.fillRect(centre.x - 4, centre.y - 1, 2, 4, PARKA_DARK);
    // Fur ring round the face opening, which looks the way the runner goes.
    frame.fillEllipse(centre.x + 2, centre.y, 3, 3, SNOW);
    // Smaller than the fur ellipse and one pixel further forward, so a rim of fur stays visible,
    // thickest at the back.
    frame.fillEllipse(centre.x + 3, centre.y, 2, 2, SKIN);
    if (pose.dazed)
    {
        // Three pixels form a > in place of the single dark eye pixel.
        frame.set(centre.x + 3, centre.y - 1, NIGHT0);
        frame.set(centre.x + 4, centre.y, NIGHT0);
        frame.set(centre.x + 3, centre.y + 1, NIGHT0);
    }
    else
    {
        frame.set(centre.x + 3, centre.y - 1, NIGHT0);
        frame.set(centre.x + 4, centre.y + 1, PARKA_LIGHT);
    }
    frame.set(centre.x, centre.y - 4, PARKA_LIGHT);
    frame.set(centre.x + 1, centre.y - 4, PARKA_LIGHT);
}

void drawScarf(Canvas& frame, const Pose& pose)
{
    const Point shoulder = shoulderOf(pose);
    frame.fillRect(shoulder.x - 3, shoulder.y - 1, 7, 2, SNOW);
    frame.fillRect(shoulder.x - 3, shoulder.y, 7, 1, SNOW_SHADE);
    // The loose end streams out behind, thinning, and ripples from frame to frame.
    for (int k = 1; k <= 8; ++k)
    {
        // The phase moves a quarter turn per frame, so the ripple repeats every four frames and
        // the eight running poses loop cleanly. The swing grows from 0.55 at k = 1 to 1.6 at k =
        // 8, while the last term lifts the tip by two pixels.
        const double ripple = std::sin(k * 0.9 - pose.scarfPhase * 1.5708) * (0.4 + k * 0.15) - k * 0.25;
        const int y = shoulder.y - 1 + static_cast<int>(std::lround(ripple));
        frame.set(shoulder.x - 3 - k, y, SNOW);
        if (k < 5)
        {
            frame.set(shoulder.x - 3 - k, y + 1, SNOW_SHADE);
        }
    }
}

// Painting order stands in for depth: what is drawn later covers what came before.
Canvas drawPose(const Pose& pose, int height)
{
    Canvas frame(Runner::FRAME_WIDTH, height);
    const Point shoulder = shoulderOf(pose);
    drawArm(frame, shoulder, pose.farArm, PARKA_DARK);
    drawLeg(frame, pose.hip, pose.farLeg, TROUSERS_DARK);
    drawBody(frame, pose);
    drawLeg(frame, pose.hip, pose.nearLeg, TROUSERS);
    drawScarf(frame, pose);
    drawHead(frame, pose);
    // This has to come before the near arm, which tells body from empty background by the pixels
    // already opaque here.
    frame.outline(NIGHT0);
    drawNearArm(frame, shoulder, pose.nearArm);
    return frame;
}

// One leg through a full stride, as (knee, foot); the first four keep the foot on the ground.
Limb legAt(int phase, Point hip)
{
    // The first pair is the knee's offset from the hip, the second the foot's fixed place in the
    // frame. A planted foot therefore stays on row 31 while the hip bobs, and slides back three
    // pixels per frame: 16, 13, 10, 7.
    static const int STRIDE[8][4] = {{3, 5, 16, 31}, {2, 5, 13, 31}, {0, 6, 10, 31}, {-2, 5, 7, 31},
                                     {-2, 5, 5, 27}, {0, 4, 7, 25},  {3, 3, 12, 26}, {5, 4, 16, 29}};
    // Wrapping lets a caller ask for a leg half a stride ahead: frame 6 plus 4 is phase 2.
    const int* s = STRIDE[phase % 8];
    return {{hip.x + s[0], hip.y + s[1]}, {s[2], s[3]}};
}

// Arms swing against the legs: bent at the elbow, fist forward or pulled back.
Limb armAt(int phase, Point shoulder)
{
    // 1 at phase 0, 0.5 at phase 2 and 0 at phase 4, so the fist goes from five pixels ahead of
    // the shoulder to five behind it.
    const double forward = (1.0 + std::cos(6.283185307179586 * phase / 8.0)) / 2.0;
    auto blend = [forward](double back, double front) { return static_cast<int>(std::lround(back + (front - back) * forward)); };
    return {{shoulder.x + blend(-3, 2), shoulder.y + blend(3, 4)}, {shoulder.x + blend(-5, 5), shoulder.y + blend(6, 1)}};
}

// The far leg and the near arm run four phases, half a stride, ahead of the near leg and the far
// arm. The index must be 0 to 7, because the hip table is read without wrapping.
Pose runningPose(int frameIndex)
{
    static const int HIP_HEIGHT[8] = {20, 21, 20, 19, 20, 21, 20, 19};
    Pose pose{};
    pose.hip = {11, HIP_HEIGHT[frameIndex]};
    pose.lean = 3;
    pose.nearLeg = legAt(frameIndex, pose.hip);
    pose.farLeg = legAt(frameIndex + 4, pose.hip);
    const Point shoulder = shoulderOf(pose);
    pose.nearArm = armAt(frameIndex + 4, shoulder);
    pose.farArm = armAt(frameIndex, shoulder);
    pose.scarfPhase = frameIndex;
    return pose;
}

// Limbs are placed by hand in frame coordinates, so moving a hip here stretches the limbs instead
// of carrying them along.
Pose jumpingPose(int frameIndex)
{
    Pose pose{};
    pose.scarfPhase = frameIndex;
    switch (frameIndex)
    {
    case 0:  // take-off: stretched, arms thrown up
        pose.hip = {11, 22};
        pose.lean = 2;
        pose.nearLeg = {{12, 28}, {11, 34}};
        pose.farLeg = {{9, 27}, {7, 33}};
        pose.nearArm = {{17, 12}, {20, 9}};
        pose.farArm = {{8, 12}, {6, 9}};
        break;
    case 1:  // tuck
        pose.hip = {11, 22};
        pose.lean = 3;
        pose.nearLeg = {{16, 23}, {14, 28}};
        pose.farLeg = {{14, 24}, {11, 28}};
        pose.nearArm = {{18, 17}, {20, 14}};
        pose.farArm = {{10, 17}, {8, 20}};
        break;
    case 2:  // tight tuck at the top
        pose.hip = {11, 21};
        pose.lean = 3;
        pose.nearLeg = {{16, 21}, {13, 26}};
        pose.farLeg = {{15, 22}, {11, 26}};
        pose.nearArm = {{18, 16}, {19, 19}};
        pose.farArm = {{11, 17}, {14, 19}};
        break;
    default:  // stretching down for the landing
        pose.hip = {11, 22};
        pose.lean = 1;
        pose.nearLeg = {{14, 28}, {15, 34}};
        pose.farLeg = {{10, 28}, {9, 34}};
        pose.nearArm = {{17, 16}, {20, 17}};
        pose.farArm = {{7, 15}, {5, 13}};
        break;
    }
    return pose;
}

// The negative lean puts the shoulder at (8, 12), behind the hip, with both fists flung further
// back and the feet on the running ground row, 31.
Pose recoilPose()
{
    Pose pose{};
    pose.hip = {10, 20};
    pose.lean = -2;
    pose.nearLeg = {{13, 25}, {15, 31}};
    pose.farLeg = {{8, 25}, {6, 31}};
    pose.nearArm = {{7, 15}, {3, 13}};
    pose.farArm = {{6, 12}, {2, 10}};
    pose.scarfPhase = 1;
    pose.dazed = true;
    return pose;
}

// A four-pointed spark where the runner was struck, with two small ones flying off.
void drawSpark(Canvas& picture, Point centre, int reach)
{
    for (int d = -reach; d <= reach; ++d)
    {
        // With reach 4 the centre and its direct neighbours are white and the outer three pixels
        // of every arm yellow; with reach 1 just the centre is white.
        const Rgba colour = std::abs(d) * 2 < reach ? SNOW : WARNING_YELLOW;
        picture.set(centre.x + d, centre.y, colour);
        picture.set(centre.x, centre.y + d, colour);
    }
}

void drawFlash(Canvas& picture)
{
    drawSpark(picture, {18, 9}, 4);
    picture.set(16, 7, WARNING_YELLOW);
    picture.set(20, 7, WARNING_YELLOW);
    picture.set(16, 11, WARNING_YELLOW);
    picture.set(20, 11, WARNING_YELLOW);
    drawSpark(picture, {21, 17}, 1);
    drawSpark(picture, {14, 2}, 1);
}

// Every frame is drawn on its own canvas first, so a limb or outline cannot spill into the
// neighbouring frame.
Canvas strip(int frames, int height, Pose (*poseAt)(int))
{
    Canvas sheet(Runner::FRAME_WIDTH * frames, height);
    for (int i = 0; i < frames; ++i)
    {
        sheet.blit(drawPose(poseAt(i), height), i * Runner::FRAME_WIDTH, 0);
    }
    return sheet;
}
}

namespace Runner
{
Canvas runStrip()
{
    return strip(RUN_FRAMES, RUN_FRAME_HEIGHT, runningPose);
}

// The pose function has four poses; an index above 3 would repeat the landing one.
Canvas jumpStrip()
{
    return strip(JUMP_FRAMES, JUMP_FRAME_HEIGHT, jumpingPose);
}

Canvas hitPicture()
{
    Canvas picture(FRAME_WIDTH, JUMP_FRAME_HEIGHT);
    Canvas flash(FRAME_WIDTH, RUN_FRAME_HEIGHT);
    drawFlash(flash);
    // Outlined before the runner is added, so the flash keeps its own dark edge; the runner then
    // goes over it where they overlap.
    flash.outline(NIGHT0);
    picture.blit(flash, 0, 0);
    picture.blit(drawPose(recoilPose(), RUN_FRAME_HEIGHT), 0, 0);
    return picture;
}
}
