/*
 * Checks the DirectDraw error table and the text lookup built on it. The first test pins the table
 * against kDocumentedOrder. That list must be strictly ascending and 119 long, and each table row
 * must match it position by position. Each row must also carry one-line text ending in a period
 * and give that same text back through CUtilites::DirectDrawErrorText. The other tests pin
 * selected numeric values and sample exact messages. They also check that anything outside the
 * table, success included, is answered with "Unknown error.".
 */
#include "core/data/directdraw_errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/data/utilities.h"
#include "core/platform/draw_result.h"

namespace hexlor {
namespace {

// Every DirectDraw 7 failure code, in the order of their DDERR_ names by ascending value.
constexpr std::uint32_t kDocumentedOrder[] = {
    kDderrUnsupported,
    kDderrGeneric,
    kDderrNotInitialized,
    kDderrOutOfMemory,
    kDderrInvalidParams,
    kDderrAlreadyInitialized,
    kDderrCannotAttachSurface,
    kDderrCannotDetachSurface,
    kDderrCurrentlyNotAvail,
    kDderrException,
    kDderrHeightAlign,
    kDderrIncompatiblePrimary,
    kDderrInvalidCaps,
    kDderrInvalidClipList,
    kDderrInvalidMode,
    kDderrInvalidObject,
    kDderrInvalidPixelFormat,
    kDderrInvalidRect,
    kDderrLockedSurfaces,
    kDderrNo3D,
    kDderrNoAlphaHw,
    kDderrNoStereoHardware,
    kDderrNoSurfaceLeft,
    kDderrNoClipList,
    kDderrNoColorConvHw,
    kDderrNoCooperativeLevelSet,
    kDderrNoColorKey,
    kDderrNoColorKeyHw,
    kDderrNoDirectDrawSupport,
    kDderrNoExclusiveMode,
    kDderrNoFlipHw,
    kDderrNoGdi,
    kDderrNoMirrorHw,
    kDderrNotFound,
    kDderrNoOverlayHw,
    kDderrOverlappingRects,
    kDderrNoRasterOpHw,
    kDderrNoRotationHw,
    kDderrNoStretchHw,
    kDderrNot4BitColor,
    kDderrNot4BitColorIndex,
    kDderrNot8BitColor,
    kDderrNoTextureHw,
    kDderrNoVSyncHw,
    kDderrNoZBufferHw,
    kDderrNoZOverlayHw,
    kDderrOutOfCaps,
    kDderrOutOfVideoMemory,
    kDderrOverlayCantClip,
    kDderrOverlayColorKeyOnlyOneActive,
    kDderrPaletteBusy,
    kDderrColorKeyNotSet,
    kDderrSurfaceAlreadyAttached,
    kDderrSurfaceAlreadyDependent,
    kDderrSurfaceBusy,
    kDderrCantLockSurface,
    kDderrSurfaceIsObscured,
    kDderrSurfaceLost,
    kDderrSurfaceNotAttached,
    kDderrTooBigHeight,
    kDderrTooBigSize,
    kDderrTooBigWidth,
    kDderrUnsupportedFormat,
    kDderrUnsupportedMask,
    kDderrInvalidStream,
    kDderrVerticalBlankInProgress,
    kDderrWasStillDrawing,
    kDderrDdsCapsComplexRequired,
    kDderrXAlign,
    kDderrInvalidDirectDrawGuid,
    kDderrDirectDrawAlreadyCreated,
    kDderrNoDirectDrawHw,
    kDderrPrimarySurfaceAlreadyExists,
    kDderrNoEmulation,
    kDderrRegionTooSmall,
    kDderrClipperIsUsingHwnd,
    kDderrNoClipperAttached,
    kDderrNoHwnd,
    kDderrHwndSubclassed,
    kDderrHwndAlreadySet,
    kDderrNoPaletteAttached,
    kDderrNoPaletteHw,
    kDderrBltFastCantClip,
    kDderrNoBltHw,
    kDderrNoDdRopsHw,
    kDderrOverlayNotVisible,
    kDderrNoOverlayDest,
    kDderrInvalidPosition,
    kDderrNotAOverlaySurface,
    kDderrExclusiveModeAlreadySet,
    kDderrNotFlippable,
    kDderrCantDuplicate,
    kDderrNotLocked,
    kDderrCantCreateDc,
    kDderrNoDc,
    kDderrWrongMode,
    kDderrImplicitlyCreated,
    kDderrNotPalettized,
    kDderrUnsupportedMode,
    kDderrNoMipmapHw,
    kDderrInvalidSurfaceType,
    kDderrNoOptimizeHw,
    kDderrNotLoaded,
    kDderrNoFocusWindow,
    kDderrNotOnMipmapSublevel,
    kDderrDcAlreadyCreated,
    kDderrNoNonLocalVidMem,
    kDderrCantPageLock,
    kDderrCantPageUnlock,
    kDderrNotPageLocked,
    kDderrMoreData,
    kDderrExpired,
    kDderrTestFinished,
    kDderrNewMode,
    kDderrD3DNotInitialized,
    kDderrVideoNotActive,
    kDderrNoMonitorInformation,
    kDderrNoDriverSupport,
    kDderrDeviceDoesntOwnSurface,
};

// The hand list is checked on its own first, so a later mismatch at some position is between the
// table and a list already known to be strictly ascending, which also rules out repeated codes.
TEST(DirectDrawErrorsTest, TableHoldsEveryFailureCodeOnceInAscendingOrder) {
  // 119 is the number of failure codes listed above; adding a code to the table means adding it to
  // the list and raising this count.
  ASSERT_EQ(std::size(kDocumentedOrder), 119u);
  for (std::size_t i = 1; i < std::size(kDocumentedOrder); ++i) {
    // Strict less-than catches both a swapped pair and a repeated code; the streamed position
    // names the later entry of the two.
    EXPECT_LT(kDocumentedOrder[i - 1], kDocumentedOrder[i]) << "position " << i;
  }
  const auto table = DirectDrawErrorTable();
  // Sizes must agree before the loop below, since it indexes kDocumentedOrder at every table
  // index.
  ASSERT_EQ(table.size(), std::size(kDocumentedOrder));
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].code, kDocumentedOrder[i]) << "position " << i;
    // The text field is copied into a std::string so the checks below can use its member
    // functions.
    const std::string text = table[i].text;
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '.') << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    // Each of the 119 codes must resolve through the lookup to exactly the text of its own row.
    EXPECT_EQ(CUtilites::DirectDrawErrorText(table[i].code), text);
  }
}

// Spot-checks raw numbers: kDdOk is 0, the first five codes carry values outside the 0x8876 range
// shared by the others, and the rest sample that range up to the last code.
TEST(DirectDrawErrorsTest, CodesCarryTheirDirectDrawValues) {
  const struct {
    std::uint32_t code;
    std::uint32_t value;
  } cases[] = {
      {kDdOk, 0},
      {kDderrUnsupported, 0x80004001},
      {kDderrGeneric, 0x80004005},
      {kDderrNotInitialized, 0x800401F0},
      {kDderrOutOfMemory, 0x8007000E},
      {kDderrInvalidParams, 0x80070057},
      {kDderrAlreadyInitialized, 0x88760005},
      {kDderrNoSurfaceLeft, 0x887600B6},
      {kDderrSurfaceLost, 0x887601C2},
      {kDderrTooBigHeight, 0x887601D6},
      {kDderrTooBigSize, 0x887601E0},
      {kDderrTooBigWidth, 0x887601EA},
      {kDderrXAlign, 0x88760230},
      {kDderrInvalidDirectDrawGuid, 0x88760231},
      {kDderrNoDirectDrawHw, 0x88760233},
      {kDderrHwndAlreadySet, 0x8876023B},
      {kDderrDeviceDoesntOwnSurface, 0x887602BB},
  };
  // The expected value is streamed in hex so a failure shows it in the same form as the table
  // above.
  for (const auto& c : cases) EXPECT_EQ(c.code, c.value) << std::hex << c.value;
}

// Exact texts for a sample of codes, including two-sentence ones such as kDderrHwndAlreadySet,
// whose inner period passes because the first test only checks the last character and newlines.
TEST(DirectDrawErrorsTest, DescribesCodesWithTheirLoggedTexts) {
  const struct {
    std::uint32_t code;
    const char* text;
  } cases[] = {
      {kDderrGeneric, "Generic failure."},
      {kDderrInvalidParams,
       "One or more of the parameters passed to the callback function are incorrect."},
      {kDderrOutOfMemory, "DirectDraw does not have enough memory to perform the operation."},
      {kDderrNoCooperativeLevelSet,
       "Create function called without DirectDraw object method SetCooperativeLevel being "
       "called."},
      {kDderrInvalidDirectDrawGuid,
       "The GUID passed to DirectDrawCreate is not a valid DirectDraw driver identifier."},
      {kDderrDirectDrawAlreadyCreated,
       "A DirectDraw object representing this driver has already been created for this "
       "process."},
      {kDderrNoDirectDrawHw,
       "A hardware only DirectDraw object creation was attempted but the driver did not support "
       "any hardware."},
      {kDderrHwndAlreadySet,
       "The CooperativeLevel HWND has already been set. It can not be reset while the process "
       "has surfaces or palettes created."},
      {kDderrSurfaceLost,
       "Access to this surface is being refused because the surface is gone. The "
       "DIRECTDRAWSURFACE object representing this surface should have Restore called on it."},
  };
  for (const auto& c : cases) EXPECT_EQ(CUtilites::DirectDrawErrorText(c.code), c.text);
}

TEST(DirectDrawErrorsTest, AnyOtherValueIsUnknown) {
  // Success, the facility's bare base, gaps between codes and values beyond both ends.
  for (const std::uint32_t code : {kDdOk, 1u, 0x80004002u, 0x80070056u, kDderrBase, kDderrBase + 1,
                                   kDderrBase + 698, kDderrBase + 700, 0xFFFFFFFFu}) {
    // Every such value must give the same fixed text, with no number added; the hex stream names
    // the failing value.
    EXPECT_EQ(CUtilites::DirectDrawErrorText(code), "Unknown error.") << std::hex << code;
  }
}

}  // namespace
}  // namespace hexlor
