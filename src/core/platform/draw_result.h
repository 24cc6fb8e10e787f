/*
 * Names the drawing device's result codes as 32-bit unsigned constants: one success value, the
 * failure base, five codes that reuse general platform values, and the remaining codes built as
 * the base plus a code number. Callers compare a returned result against these names. Because each
 * constant is inline constexpr, the header can be included in many files and still has a single
 * definition.
 */
#pragma once

#include <cstdint>

namespace hexlor {

// Result codes of the drawing device. They carry the values of the DirectDraw 7 result codes
// of the same names, so a logged code can be looked up in any DirectDraw reference. Five share
// their value with a general platform result (E_NOTIMPL, E_FAIL, CO_E_NOTINITIALIZED,
// E_OUTOFMEMORY, E_INVALIDARG); every other failure is the DirectDraw facility's base value
// plus the code's number. They are listed in ascending order of unsigned value.

inline constexpr std::uint32_t kDdOk = 0;

// The DirectDraw facility's failure base: severity bit set, facility 0x876.
inline constexpr std::uint32_t kDderrBase = 0x88760000;

// The values 0x80004001 through 0x80070057 are below 0x88760000, which is why these five come
// before the base-derived codes. A result equal to one of them cannot be told from the same
// general failure reported by another source.
inline constexpr std::uint32_t kDderrUnsupported = 0x80004001;
// Every failure value here has bit 31 set, so a signed reading of any of them is negative. kDdOk
// is the only value in the list that is zero.
inline constexpr std::uint32_t kDderrGeneric = 0x80004005;
inline constexpr std::uint32_t kDderrNotInitialized = 0x800401F0;
inline constexpr std::uint32_t kDderrOutOfMemory = 0x8007000E;
inline constexpr std::uint32_t kDderrInvalidParams = 0x80070057;
// The base has bit 31 set for severity and 0x876 in bits 16 and up. The code number goes in the
// low 16 bits, so adding any number here (all below 700) leaves those bits alone: 0x88760000 + 5 =
// 0x88760005.
inline constexpr std::uint32_t kDderrAlreadyInitialized = kDderrBase + 5;
inline constexpr std::uint32_t kDderrCannotAttachSurface = kDderrBase + 10;
inline constexpr std::uint32_t kDderrCannotDetachSurface = kDderrBase + 20;
inline constexpr std::uint32_t kDderrCurrentlyNotAvail = kDderrBase + 40;
inline constexpr std::uint32_t kDderrException = kDderrBase + 55;
inline constexpr std::uint32_t kDderrHeightAlign = kDderrBase + 90;
inline constexpr std::uint32_t kDderrIncompatiblePrimary = kDderrBase + 95;
inline constexpr std::uint32_t kDderrInvalidCaps = kDderrBase + 100;
inline constexpr std::uint32_t kDderrInvalidClipList = kDderrBase + 110;
inline constexpr std::uint32_t kDderrInvalidMode = kDderrBase + 120;
inline constexpr std::uint32_t kDderrInvalidObject = kDderrBase + 130;
inline constexpr std::uint32_t kDderrInvalidPixelFormat = kDderrBase + 145;
inline constexpr std::uint32_t kDderrInvalidRect = kDderrBase + 150;
inline constexpr std::uint32_t kDderrLockedSurfaces = kDderrBase + 160;
// Numbers 180, 181 and 182 are consecutive. The list then jumps from 182 to 205, with no named
// code in between.
inline constexpr std::uint32_t kDderrNo3D = kDderrBase + 170;
inline constexpr std::uint32_t kDderrNoAlphaHw = kDderrBase + 180;
inline constexpr std::uint32_t kDderrNoStereoHardware = kDderrBase + 181;
inline constexpr std::uint32_t kDderrNoSurfaceLeft = kDderrBase + 182;
inline constexpr std::uint32_t kDderrNoClipList = kDderrBase + 205;
inline constexpr std::uint32_t kDderrNoColorConvHw = kDderrBase + 210;
inline constexpr std::uint32_t kDderrNoCooperativeLevelSet = kDderrBase + 212;
inline constexpr std::uint32_t kDderrNoColorKey = kDderrBase + 215;
inline constexpr std::uint32_t kDderrNoColorKeyHw = kDderrBase + 220;
inline constexpr std::uint32_t kDderrNoDirectDrawSupport = kDderrBase + 222;
inline constexpr std::uint32_t kDderrNoExclusiveMode = kDderrBase + 225;
inline constexpr std::uint32_t kDderrNoFlipHw = kDderrBase + 230;
inline constexpr std::uint32_t kDderrNoGdi = kDderrBase + 240;
inline constexpr std::uint32_t kDderrNoMirrorHw = kDderrBase + 250;
// Base plus 255 is 0x887600FF. From the next code on, the number needs more than the low byte.
inline constexpr std::uint32_t kDderrNotFound = kDderrBase + 255;
inline constexpr std::uint32_t kDderrNoOverlayHw = kDderrBase + 260;
inline constexpr std::uint32_t kDderrOverlappingRects = kDderrBase + 270;
inline constexpr std::uint32_t kDderrNoRasterOpHw = kDderrBase + 280;
inline constexpr std::uint32_t kDderrNoRotationHw = kDderrBase + 290;
inline constexpr std::uint32_t kDderrNoStretchHw = kDderrBase + 310;
inline constexpr std::uint32_t kDderrNot4BitColor = kDderrBase + 316;
inline constexpr std::uint32_t kDderrNot4BitColorIndex = kDderrBase + 317;
inline constexpr std::uint32_t kDderrNot8BitColor = kDderrBase + 320;
inline constexpr std::uint32_t kDderrNoTextureHw = kDderrBase + 330;
inline constexpr std::uint32_t kDderrNoVSyncHw = kDderrBase + 335;
inline constexpr std::uint32_t kDderrNoZBufferHw = kDderrBase + 340;
inline constexpr std::uint32_t kDderrNoZOverlayHw = kDderrBase + 350;
inline constexpr std::uint32_t kDderrOutOfCaps = kDderrBase + 360;
inline constexpr std::uint32_t kDderrOutOfVideoMemory = kDderrBase + 380;
inline constexpr std::uint32_t kDderrOverlayCantClip = kDderrBase + 382;
inline constexpr std::uint32_t kDderrOverlayColorKeyOnlyOneActive = kDderrBase + 384;
inline constexpr std::uint32_t kDderrPaletteBusy = kDderrBase + 387;
inline constexpr std::uint32_t kDderrColorKeyNotSet = kDderrBase + 400;
inline constexpr std::uint32_t kDderrSurfaceAlreadyAttached = kDderrBase + 410;
inline constexpr std::uint32_t kDderrSurfaceAlreadyDependent = kDderrBase + 420;
inline constexpr std::uint32_t kDderrSurfaceBusy = kDderrBase + 430;
inline constexpr std::uint32_t kDderrCantLockSurface = kDderrBase + 435;
inline constexpr std::uint32_t kDderrSurfaceIsObscured = kDderrBase + 440;
// 450 is 0x1C2, so kDderrSurfaceLost is 0x887601C2. A logged 0x887601C2 maps back to this name.
inline constexpr std::uint32_t kDderrSurfaceLost = kDderrBase + 450;
inline constexpr std::uint32_t kDderrSurfaceNotAttached = kDderrBase + 460;
inline constexpr std::uint32_t kDderrTooBigHeight = kDderrBase + 470;
inline constexpr std::uint32_t kDderrTooBigSize = kDderrBase + 480;
inline constexpr std::uint32_t kDderrTooBigWidth = kDderrBase + 490;
inline constexpr std::uint32_t kDderrUnsupportedFormat = kDderrBase + 510;
inline constexpr std::uint32_t kDderrUnsupportedMask = kDderrBase + 520;
inline constexpr std::uint32_t kDderrInvalidStream = kDderrBase + 521;
inline constexpr std::uint32_t kDderrVerticalBlankInProgress = kDderrBase + 537;
// 540 is 0x21C, giving 0x8876021C.
inline constexpr std::uint32_t kDderrWasStillDrawing = kDderrBase + 540;
inline constexpr std::uint32_t kDderrDdsCapsComplexRequired = kDderrBase + 542;
inline constexpr std::uint32_t kDderrXAlign = kDderrBase + 560;
// Numbers 561 through 592 run without a gap, each one above the previous. A code added within this
// run must keep that order.
inline constexpr std::uint32_t kDderrInvalidDirectDrawGuid = kDderrBase + 561;
inline constexpr std::uint32_t kDderrDirectDrawAlreadyCreated = kDderrBase + 562;
inline constexpr std::uint32_t kDderrNoDirectDrawHw = kDderrBase + 563;
inline constexpr std::uint32_t kDderrPrimarySurfaceAlreadyExists = kDderrBase + 564;
inline constexpr std::uint32_t kDderrNoEmulation = kDderrBase + 565;
inline constexpr std::uint32_t kDderrRegionTooSmall = kDderrBase + 566;
inline constexpr std::uint32_t kDderrClipperIsUsingHwnd = kDderrBase + 567;
inline constexpr std::uint32_t kDderrNoClipperAttached = kDderrBase + 568;
inline constexpr std::uint32_t kDderrNoHwnd = kDderrBase + 569;
inline constexpr std::uint32_t kDderrHwndSubclassed = kDderrBase + 570;
inline constexpr std::uint32_t kDderrHwndAlreadySet = kDderrBase + 571;
inline constexpr std::uint32_t kDderrNoPaletteAttached = kDderrBase + 572;
inline constexpr std::uint32_t kDderrNoPaletteHw = kDderrBase + 573;
inline constexpr std::uint32_t kDderrBltFastCantClip = kDderrBase + 574;
inline constexpr std::uint32_t kDderrNoBltHw = kDderrBase + 575;
inline constexpr std::uint32_t kDderrNoDdRopsHw = kDderrBase + 576;
inline constexpr std::uint32_t kDderrOverlayNotVisible = kDderrBase + 577;
inline constexpr std::uint32_t kDderrNoOverlayDest = kDderrBase + 578;
inline constexpr std::uint32_t kDderrInvalidPosition = kDderrBase + 579;
inline constexpr std::uint32_t kDderrNotAOverlaySurface = kDderrBase + 580;
inline constexpr std::uint32_t kDderrExclusiveModeAlreadySet = kDderrBase + 581;
inline constexpr std::uint32_t kDderrNotFlippable = kDderrBase + 582;
inline constexpr std::uint32_t kDderrCantDuplicate = kDderrBase + 583;
inline constexpr std::uint32_t kDderrNotLocked = kDderrBase + 584;
inline constexpr std::uint32_t kDderrCantCreateDc = kDderrBase + 585;
inline constexpr std::uint32_t kDderrNoDc = kDderrBase + 586;
inline constexpr std::uint32_t kDderrWrongMode = kDderrBase + 587;
inline constexpr std::uint32_t kDderrImplicitlyCreated = kDderrBase + 588;
inline constexpr std::uint32_t kDderrNotPalettized = kDderrBase + 589;
inline constexpr std::uint32_t kDderrUnsupportedMode = kDderrBase + 590;
inline constexpr std::uint32_t kDderrNoMipmapHw = kDderrBase + 591;
inline constexpr std::uint32_t kDderrInvalidSurfaceType = kDderrBase + 592;
// A second unbroken run, 600 to 603, follows the step up from 592.
inline constexpr std::uint32_t kDderrNoOptimizeHw = kDderrBase + 600;
inline constexpr std::uint32_t kDderrNotLoaded = kDderrBase + 601;
inline constexpr std::uint32_t kDderrNoFocusWindow = kDderrBase + 602;
inline constexpr std::uint32_t kDderrNotOnMipmapSublevel = kDderrBase + 603;
inline constexpr std::uint32_t kDderrDcAlreadyCreated = kDderrBase + 620;
inline constexpr std::uint32_t kDderrNoNonLocalVidMem = kDderrBase + 630;
inline constexpr std::uint32_t kDderrCantPageLock = kDderrBase + 640;
inline constexpr std::uint32_t kDderrCantPageUnlock = kDderrBase + 660;
inline constexpr std::uint32_t kDderrNotPageLocked = kDderrBase + 680;
// 690 to 697 are consecutive. The list then ends with 699.
inline constexpr std::uint32_t kDderrMoreData = kDderrBase + 690;
inline constexpr std::uint32_t kDderrExpired = kDderrBase + 691;
inline constexpr std::uint32_t kDderrTestFinished = kDderrBase + 692;
inline constexpr std::uint32_t kDderrNewMode = kDderrBase + 693;
inline constexpr std::uint32_t kDderrD3DNotInitialized = kDderrBase + 694;
inline constexpr std::uint32_t kDderrVideoNotActive = kDderrBase + 695;
inline constexpr std::uint32_t kDderrNoMonitorInformation = kDderrBase + 696;
inline constexpr std::uint32_t kDderrNoDriverSupport = kDderrBase + 697;
// The largest value: 699 is 0x2BB, giving 0x887602BB. Any code added after it must be larger to
// keep the ascending order.
inline constexpr std::uint32_t kDderrDeviceDoesntOwnSurface = kDderrBase + 699;

}  // namespace hexlor
