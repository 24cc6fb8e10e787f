/*
 * Paints the four townsfolk as small palette-indexed figures and collects them into six-direction
 * images. PaintCritter turns each direction and walk phase into a Pose, and Figure draws a ground
 * shadow, then legs, arms, torso and head, on a 40 x 66 canvas, in back-to-front order before
 * outlining it. LookOf supplies the colour ramps, shade levels, hat, robe and beard that every
 * drawing helper reads. Each helper draws relative to kCentre and kFeet, and the same two values
 * are passed to AnchorDirection, so the anchor always sits between the feet.
 */
#include "demo/critter_art.h"

#include <cmath>

#include "demo/canvas.h"
#include "demo/palette.h"

namespace hexlor::demo {
namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 66;
// Row on which the boots rest; it is also the anchor row given to AnchorDirection, so moving it
// shifts every figure against its hex.
constexpr int kFeet = 62;
constexpr int kCentre = 20;
constexpr double kPi = 3.14159265358979;

enum class Hat { kNone, kStraw, kHelmet, kCap };

struct Look {
  Ramp shirt;
  int shirtLevel;
  Ramp legs;
  int legsLevel;
  Ramp hair;
  int hairLevel;
  Hat hat;
  bool robe;
  bool beard;
};

Look LookOf(Critter critter) {
  switch (critter) {
    case Critter::kFarmer:
      return {Ramp::kGrass, 7, Ramp::kBlue, 6, Ramp::kWood, 4, Hat::kStraw, false, false};
    case Critter::kGuard:
      return {Ramp::kRed, 7, Ramp::kSlate, 5, Ramp::kWood, 3, Hat::kHelmet, false, false};
    case Critter::kTrader:
      return {Ramp::kBlue, 8, Ramp::kBlue, 5, Ramp::kDirt, 3, Hat::kCap, true, false};
    case Critter::kElder:
      return {Ramp::kViolet, 6, Ramp::kViolet, 4, Ramp::kStone, 13, Hat::kNone, true, true};
  }
  // Reached only for a value outside the enum; it gives the farmer's colours with no hat.
  return {Ramp::kGrass, 7, Ramp::kBlue, 6, Ramp::kWood, 4, Hat::kNone, false, false};
}

// The pose of one frame: which way the figure faces and how far its limbs swing.
struct Pose {
  double facingX;  // screen right
  double facingZ;  // towards the viewer
  double swing;    // -1..1
  double lift;     // 0..1, how far the forward foot is raised
};

// Horizontal offset of the left (side -1) or right (side 1) limb. It shrinks to zero in profile
// (facingZ 0) and flips with the facing: facingZ = sin(-60°) ≈ -0.87, side 1 and width 2.5 give
// about +2.2.
double SideX(const Pose& pose, int side, double width) {
  return -side * pose.facingZ * width;
}

void Leg(Canvas& c, const Look& look, const Pose& pose, int side) {
  const double hipX = kCentre + SideX(pose, side, 2.5);
  const double swing = side * pose.swing * 4;
  const double footX = hipX + pose.facingX * swing;
  // Only the foot on the forward-swinging side is raised, by up to 2 pixels; the other foot stays
  // on kFeet.
  const double footY = kFeet - (side * pose.swing > 0 ? pose.lift * 2 : 0);
  // Three one-pixel strands make each leg three pixels wide. The left strand uses the level above
  // legsLevel and the other two use the level below it.
  for (int i = -1; i <= 1; ++i) {
    c.Line({hipX + i, 40}, {footX + i, footY - 2},
           Shade(look.legs, look.legsLevel + (i < 0 ? 1 : -1)));
  }
  // The boot is a 4 x 2 block, moved one pixel right when the figure faces right.
  c.FillRect(static_cast<int>(footX) - 1 + (pose.facingX > 0.3 ? 1 : 0),
             static_cast<int>(footY) - 2, 4, 2, Shade(Ramp::kWood, 2));
}

void Arm(Canvas& c, const Look& look, const Pose& pose, int side) {
  const double shoulderX = kCentre + SideX(pose, side, 6.0);
  // The hand swings against the leg on the same side: the leg moves by +side*swing*4*facingX and
  // the hand by -side*swing*3*facingX.
  const double handX = shoulderX - side * pose.swing * 3 * pose.facingX;
  for (int i = 0; i <= 1; ++i) {
    c.Line({shoulderX + i, 24}, {handX + i, 37}, Shade(look.shirt, look.shirtLevel - 1 + i));
  }
  c.FillBall({handX + 0.5, 38.5}, 1.8, 1.8, Ramp::kSkin, 8, 2);
}

void Torso(Canvas& c, const Look& look, const Pose& pose) {
  // Half-width of the shoulders: 3.5 in profile, rising to 7 when the figure faces the viewer or
  // faces away.
  const double shoulders = 3.5 + 3.5 * std::abs(pose.facingZ);
  // A robe reaches to one row above the feet and widens toward its hem; a tunic stops at row 42
  // and tapers slightly.
  const double bottom = look.robe ? kFeet - 1 : 42;
  const double hem = look.robe ? shoulders + 3 : shoulders - 0.5;
  c.FillPolygon({{kCentre - shoulders, 22},
                 {kCentre + shoulders + 1, 22},
                 {kCentre + hem + 1, bottom},
                 {kCentre - hem, bottom}},
                [&](int x, int y) {
                  // Columns left of the centre are two levels higher and columns right of it one
                  // level lower, with a band in the middle at the base level.
                  const int light = x < kCentre - 1 ? 2 : (x > kCentre + 2 ? -1 : 0);
                  const bool belt = !look.robe && (y == 36 || y == 37);
                  return belt ? Shade(Ramp::kWood, 3)
                              : Shade(look.shirt, look.shirtLevel + light - (y > 40 ? 1 : 0));
                });
  // The guard, the only look with a helmet, also gets a metal breastplate.
  if (look.hat == Hat::kHelmet) {  // a breastplate over the tunic
    c.FillBall({kCentre + 0.5, 28}, shoulders - 0.5, 6, Ramp::kMetal, 8, 4);
  }
}

void Head(Canvas& c, const Look& look, const Pose& pose) {
  const double x = kCentre + 0.5 + pose.facingX * 0.8;
  c.FillRect(kCentre - 1, 19, 3, 3, Shade(Ramp::kSkin, 6));
  c.FillBall({x, 15}, 5, 5.5, Ramp::kSkin, 8, 4);
  // When the figure faces away (the directions with facingZ near -0.87), hair covers the head and
  // no eyes or beard are drawn.
  if (pose.facingZ < -0.3) {
    c.FillBall({x, 14.5}, 5.2, 5.5, look.hair, look.hairLevel, 3);
  } else {
    c.FillBall({x - pose.facingX * 1.5, 12}, 5.2, 3.2, look.hair, look.hairLevel, 3);
    const double eyes = x + pose.facingX * 2.5;
    for (int side : {-1, 1}) {
      const double ex = eyes + side * 1.8 * pose.facingZ;
      // In profile (directions 1 and 4, facingZ 0) only the eye on the side the figure faces is
      // drawn; the views turned toward the viewer show both eyes.
      if (std::abs(pose.facingZ) > 0.3 || side * pose.facingX > 0)
        c.Put(static_cast<int>(ex), 15, kNearBlack);
    }
    if (look.beard) c.FillBall({x + pose.facingX * 1.5, 19}, 3.5, 3, Ramp::kStone, 13, 2);
  }
  switch (look.hat) {
    case Hat::kStraw:
      c.FillBall({x, 11}, 10, 2.5, Ramp::kStraw, 11, 3);
      c.FillBall({x, 9}, 5, 3, Ramp::kStraw, 12, 3);
      break;
    case Hat::kHelmet:
      c.FillBall({x, 12}, 5.6, 4.5, Ramp::kMetal, 9, 5);
      c.FillRect(static_cast<int>(x) - 6, 13, 13, 1, Shade(Ramp::kMetal, 5));
      break;
    case Hat::kCap:
      c.FillBall({x, 10.5}, 5, 2.5, Ramp::kRed, 9, 3);
      break;
    case Hat::kNone:
      break;
  }
}

FrmFrame Figure(const Look& look, const Pose& pose) {
  Canvas c(kWidth, kHeight);
  c.FillPolygon({{kCentre - 9.0, kFeet},
                 {kCentre + 0.5, kFeet - 3.0},
                 {kCentre + 10.0, kFeet},
                 {kCentre + 0.5, kFeet + 3.0}},
                [](int, int) { return Shade(Ramp::kGrass, 1); });
  // Limbs on the side turned away from the viewer first, then the body, then the near side.
  const int far = pose.facingX >= 0 ? -1 : 1;
  // Robed figures get no legs, because the robe runs down to cover them.
  if (!look.robe) Leg(c, look, pose, far), Leg(c, look, pose, -far);
  Arm(c, look, pose, far);
  Torso(c, look, pose);
  Head(c, look, pose);
  Arm(c, look, pose, -far);
  // The outline comes after every part, so the dark border wraps the whole silhouette and not each
  // limb.
  c.Outline(kNearBlack);
  return c.ToFrame();
}

}  // namespace

FrmImage PaintCritter(Critter critter, bool walking) {
  const Look look = LookOf(critter);
  // Walking gives four frames per direction at 8 frames per second; standing gives one frame.
  const int frames = walking ? 4 : 1;
  FrmImage image;
  image.framesPerSecond = walking ? 8 : 1;
  for (int d = 0; d < 6; ++d) {
    // Directions turn in 60° steps starting at -60°: d 0 gives facing (0.5, -0.87), up and to the
    // right, and d 3 gives (-0.5, 0.87).
    const double angle = (-60.0 + 60.0 * d) * kPi / 180.0;
    std::vector<FrmFrame> band;
    for (int f = 0; f < frames; ++f) {
      // The four phases, 0°, 90°, 180° and 270°, give swing 0, 1, 0, -1 and lift 1, 0, 1, 0.
      const double phase = f * kPi / 2;
      const Pose pose{std::cos(angle), std::sin(angle), walking ? std::sin(phase) : 0.0,
                      walking ? std::abs(std::cos(phase)) : 0.0};
      band.push_back(Figure(look, pose));
    }
    image.directions.push_back(band);
    // Each band is anchored as soon as it is pushed, so direction d is the last entry at that
    // point.
    AnchorDirection(image, d, kCentre, kFeet);
  }
  return image;
}

}  // namespace hexlor::demo
