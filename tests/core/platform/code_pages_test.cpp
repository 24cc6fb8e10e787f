// The code pages of the game's texts: decoding known bytes, and guessing the page.
#include "core/platform/code_pages.h"

#include <gtest/gtest.h>

namespace hexlor {
namespace {

// Each byte string with its UTF-8 form written out by hand.
TEST(CodePagesTest, TablesDecodeKnownBytes) {
  struct Case {
    CodePage page;
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      // "Привет, мир" in 1251
      {CodePage::kCyrillic, "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80"},
      // 1251's yo and the euro sign
      {CodePage::kCyrillic, "\xA8\xB8\x88", "\xD0\x81\xD1\x91\xE2\x82\xAC"},
      // "Žluťoučký kůň" in 1250
      {CodePage::kCentralEuropean, "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2",
       "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"},
      // "łódź" in 1250
      {CodePage::kCentralEuropean, "\xB3\xF3\x64\x9F", "\xC5\x82\xC3\xB3\x64\xC5\xBA"},
      // "Café" and the euro in 1252; 0x81, undefined, stays the control of its number
      {CodePage::kWestern, "Caf\xE9 \x80\x81", "Caf\xC3\xA9 \xE2\x82\xAC\xC2\x81"},
      // the automatic choice decodes as 1252 until it learned otherwise
      {CodePage::kAuto, "\xE9", "\xC3\xA9"},
      // Greek alpha, Turkish dotless i, Baltic s caron
      {CodePage::kGreek, "\xE1", "\xCE\xB1"},
      {CodePage::kTurkish, "\xFD", "\xC4\xB1"},
      {CodePage::kBaltic, "\xF0", "\xC5\xA1"},
      {CodePage::kCyrillic, "plain ASCII", "plain ASCII"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeText(c.bytes, c.page), c.utf8) << static_cast<int>(c.page) << " " << c.utf8;
  }
}

TEST(CodePagesTest, TheGuessFollowsTheLettersOfTheTexts) {
  struct Case {
    const char* name;
    std::vector<std::string_view> texts;
    CodePage expected;
  };
  const Case cases[] = {
      {"plain English", {"{100}{}{Rusty knife}", "{101}{}{Sharp enough to cut rope.}"}, CodePage::kWestern},
      {"Russian", {"{100}{}{\xD0\xE6\xE0\xE2\xFB\xE9 \xED\xEE\xE6}", "{101}{}{\xCE\xF1\xF2\xF0\xFB\xE9.}"},
       CodePage::kCyrillic},
      {"Czech", {"{100}{}{P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy}"},
       CodePage::kCentralEuropean},
      {"Polish", {"{100}{}{Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1}"}, CodePage::kCentralEuropean},
      {"German", {"{100}{}{Gr\xFC\xDF\x65 aus M\xFCnchen, sch\xF6n und gem\xFCtlich}"}, CodePage::kWestern},
      {"French", {"{100}{}{Tr\xE8s \xE9l\xE9gant, voil\xE0 un ch\xE2teau fran\xE7\x61is}"}, CodePage::kWestern},
      {"nothing at all", {}, CodePage::kWestern},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GuessCodePage(c.texts), c.expected) << c.name;
  }
}

TEST(CodePagesTest, TheSettingsFormAndTheAutomaticChoice) {
  for (CodePage page : CodePageChoices()) {
    CodePage back = CodePage::kWestern;
    ASSERT_TRUE(ParseCodePage(CodePageKey(page), back)) << CodePageKey(page);
    EXPECT_EQ(back, page);
  }
  CodePage untouched = CodePage::kGreek;
  EXPECT_FALSE(ParseCodePage("866", untouched));
  EXPECT_EQ(untouched, CodePage::kGreek);
  EXPECT_EQ(CodePageKey(CodePage::kAuto), "auto");
  EXPECT_EQ(CodePageLabel(CodePage::kCyrillic), "1251 (Cyrillic)");

  TextCodec codec;
  EXPECT_TRUE(codec.KeepsGameReading());
  codec.Learn({"\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0 \xE8 \xE2\xF1\xE5\xEC"});
  EXPECT_EQ(codec.InUse(), CodePage::kCyrillic);
  EXPECT_FALSE(codec.KeepsGameReading());
  codec.Choose(CodePage::kCentralEuropean);
  EXPECT_EQ(codec.InUse(), CodePage::kCentralEuropean) << "a choice wins over the guess";
  codec.Choose(CodePage::kWestern);
  EXPECT_FALSE(codec.KeepsGameReading()) << "1252 chosen reads every text as written";
}

}  // namespace
}  // namespace hexlor
