#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hexlor {

// The single-byte Windows code pages in which the game and its mods write their texts (names,
// descriptions, list lines). kAuto guesses one from the texts.
enum class CodePage : int {
  kAuto = 0,
  kCentralEuropean = 1250,
  kCyrillic = 1251,
  kWestern = 1252,
  kGreek = 1253,
  kTurkish = 1254,
  kBaltic = 1257,
};

// The editor's setting that keeps the choice ("auto", "1251", ...).
inline constexpr char kCodePageValue[] = "CodePage";

// Every choice, kAuto first, in the order a setting offers them.
const std::vector<CodePage>& CodePageChoices();
// "auto", "1250", "1251", ...: the setting's stored form.
std::string CodePageKey(CodePage page);
// The stored form back; false for a text that names no choice.
bool ParseCodePage(std::string_view key, CodePage& page);
// What a user reads: "Automatic", "1251 (Cyrillic)".
std::string CodePageLabel(CodePage page);

// The text as UTF-8, each byte decoded in the code page (kAuto reads as 1252). Bytes the code
// page leaves undefined become the control character of the same number, as Windows does.
std::string DecodeText(std::string_view bytes, CodePage page);

// The code page the texts seem to be written in: 1251 when Cyrillic letters make up most of
// their letters, 1250 when letters of central European languages clearly outweigh
// those of western European ones, 1252 otherwise (plain ASCII texts included).
CodePage GuessCodePage(const std::vector<std::string_view>& texts);

// The code page chosen for the game's texts, and the one in use: the guess from the texts
// learned when the choice is kAuto.
class TextCodec {
 public:
  void Choose(CodePage choice) { choice_ = choice; }
  void Learn(const std::vector<std::string_view>& texts) { guess_ = GuessCodePage(texts); }
  CodePage Choice() const { return choice_; }
  CodePage InUse() const { return choice_ == CodePage::kAuto ? guess_ : choice_; }
  // Automatic, and no sign of another code page: the game's own reading stays in force.
  bool KeepsGameReading() const { return choice_ == CodePage::kAuto && guess_ == CodePage::kWestern; }
  std::string Decode(std::string_view bytes) const { return DecodeText(bytes, InUse()); }

 private:
  CodePage choice_ = CodePage::kAuto;
  CodePage guess_ = CodePage::kWestern;
};

}  // namespace hexlor
