/*
 * Builds the critter animation file-name table by splitting a fixed text at each CR LF, then
 * sorting the names with CompareIgnoringAsciiCase. The sort is stable, so names the comparison
 * treats as equal keep their order from the text. A name's place in the result therefore depends
 * only on the text and the comparison. The table is cleared first, so calling this again rebuilds
 * the same single copy.
 */
#include "core/data/critter_suffixes.h"

#include <algorithm>

#include "core/platform/ansi_text.h"

namespace hexlor {
namespace {

// The names as one text of CR LF-separated lines, already in case-insensitive order.
constexpr char kNames[] =
    "AA.FRM\r\nAB.FRM\r\nAE.FRM\r\nAG.FRM\r\nAK.FRM\r\nAL.FRM\r\nAN.FRM\r\nAO.FRM\r\nAP.FRM\r\n"
    "AQ.FRM\r\nAR.FRM\r\nAS.FRM\r\nAT.FRM\r\nAU.FRM\r\nBA.FR0\r\nBA.FR1\r\nBA.FR2\r\nBA.FR3\r\n"
    "BA.FR4\r\nBA.FR5\r\nBA.FRM\r\nBB.FR0\r\nBB.FR1\r\nBB.FR1\r\nBB.FR3\r\nBB.FR4\r\nBB.FRM\r\n"
    "BC.FR0\r\nBC.FR1\r\nBC.FR2\r\nBC.FR3\r\nBC.FR4\r\nBC.FR5\r\nBD.FR0\r\nBD.FR1\r\nBD.FR2\r\n"
    "BD.FR3\r\nBD.FR4\r\nBD.FR5\r\nBD.FRM\r\nBE.FR0\r\nBE.FR1\r\nBE.FR2\r\nBE.FR3\r\nBE.FR4\r\n"
    "BE.FR5\r\nBE.FRM\r\nBF.FR0\r\nBF.FR1\r\nBF.FR2\r\nBF.FR3\r\nBF.FR4\r\nBF.FR5\r\nBF.FRM\r\n"
    "BG.FR0\r\nBG.FR1\r\nBG.FR2\r\nBG.FR3\r\nBG.FR4\r\nBG.FR5\r\nBG.FRM\r\nBH.FR0\r\nBH.FR1\r\n"
    "BH.FR2\r\nBH.FR3\r\nBH.FR4\r\nBH.FR5\r\nBH.FR5\r\nBH.FRM\r\nBI.FR0\r\nBI.FR1\r\nBI.FR2\r\n"
    "BI.FR3\r\nBI.FR4\r\nBI.FR5\r\nBI.FRM\r\nBJ.FR0\r\nBJ.FR1\r\nBJ.FR2\r\nBJ.FR3\r\nBJ.FR4\r\n"
    "BJ.FR5\r\nBJ.FR5\r\nBK.FR0\r\nBK.FR1\r\nBK.FR2\r\nBK.FR3\r\nBK.FR4\r\nBK.FR5\r\nBK.FRM\r\n"
    "BL.FR0\r\nBL.FR1\r\nBL.FR2\r\nBL.FR3\r\nBL.FR4\r\nBL.FR5\r\nBL.FRM\r\nBM.FR0\r\nBM.FR2\r\n"
    "BM.FR3\r\nBM.FR4\r\nBM.FR5\r\nBM.FRM\r\nBN.FRM\r\nBO.FR0\r\nBO.FR1\r\nBO.FR2\r\nBO.FR3\r\n"
    "BO.FR4\r\nBO.FR5\r\nBO.FRM\r\nBP.FR0\r\nBP.FR1\r\nBP.FR2\r\nBP.FR3\r\nBP.FR4\r\nBP.FR5\r\n"
    "BP.FRM\r\nCH.FRM\r\nCJ.FRM\r\nDA.FRM\r\nDB.FRM\r\nDC.FRM\r\nDD.FRM\r\nDE.FRM\r\nDF.FRM\r\n"
    "DF.FRM\r\nDG.FRM\r\nDM.FRM\r\nEA.FRM\r\nEB.FRM\r\nEC.FRM\r\nED.FRM\r\nEE.FRM\r\nEF.FRM\r\n"
    "EG.FRM\r\nFA.FRM\r\nFB.FRM\r\nFC.FRM\r\nFD.FRM\r\nFE.FRM\r\nFG.FRM\r\nGA.FRM\r\nGB.FRM\r\n"
    "GC.FRM\r\nGD.FRM\r\nGE.FRM\r\nGF.FRM\r\nGG.FRM\r\nGM.FRM\r\nHA.FRM\r\nHB.FRM\r\nHC.FRM\r\n"
    "HD.FRM\r\nHE.FRM\r\nHH.FRM\r\nHI.FRM\r\nHJ.FRM\r\nIA.FRM\r\nIC.FRM\r\nID.FRM\r\nIE.FRM\r\n"
    "IH.FRM\r\nII.FRM\r\nIJ.FRM\r\nJA.FRM\r\nJB.FRM\r\nJC.FRM\r\nJD.FRM\r\nJE.FRM\r\nJH.FRM\r\n"
    "JI.FRM\r\nJJ.FRM\r\nJK.FRM\r\nKA.FRM\r\nKB.FRM\r\nKC.FRM\r\nKD.FRM\r\nKE.FRM\r\nKH.FRM\r\n"
    "KI.FRM\r\nKJ.FRM\r\nKK.FRM\r\nKL.FRM\r\nLA.FRM\r\nLB.FRM\r\nLC.FRM\r\nLD.FRM\r\nLE.FRM\r\n"
    "LH.FRM\r\nLI.FRM\r\nLK.FRM\r\nMA.FRM\r\nMC.FRM\r\nMD.FRM\r\nME.FRM\r\nMH.FRM\r\nMI.FRM\r\n"
    "MJ.FRM\r\nNA.FRM\r\nRA.FRM\r\nRB.FRM\r\nRC.FRM\r\nRD.FRM\r\nRE.FRM\r\nRF.FRM\r\nRG.FRM\r\n"
    "RH.FRM\r\nRI.FRM\r\nRJ.FRM\r\nRK.FRM\r\nRL.FRM\r\nRM.FRM\r\nRO.FRM\r\nRP.FRM\r\n";

}  // namespace

void BuildCritterSuffixes(std::vector<std::string>& table) {
  table.clear();
  // The copy stops at the terminating zero, so text holds only the names and their separators.
  const std::string text = kNames;
  std::size_t begin = 0;
  // Example: for "AA.FRM\r\nAB.FRM\r\n", the first pass finds CR LF at 6, takes "AA.FRM" and moves
  // begin to 8. The second pass takes "AB.FRM", and begin reaches 16, the text's size, ending the
  // loop. This stops cleanly only because every name, the last included, is followed by CR LF.
  while (begin < text.size()) {
    const std::size_t end = text.find("\r\n", begin);
    table.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  // std::stable_sort leaves names that compare equal in their text order rather than reordering
  // them.
  std::stable_sort(table.begin(), table.end(), [](const std::string& a, const std::string& b) {
    return CompareIgnoringAsciiCase(a, b) < 0;
  });
}

}  // namespace hexlor
