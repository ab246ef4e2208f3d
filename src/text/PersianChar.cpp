#include "text/PersianChar.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "text/BidiTable.h"
#include "text/Utf8.h"

namespace {

// Presentation forms as in the Arabic Presentation Forms-A/B blocks. Columns that a row's class
// never reads hold the code point itself.
constexpr std::array<PersianChar::Row, PersianChar::kRows> kTable = {{
    {{0x0621, 0x0007, 0xFE80, 0x0621, 0x0621, 0x0621}},  // hamza
    {{0x0622, 0x0806, 0xFE81, 0xFE82, 0xFEF5, 0xFEF6}},  // alef with madda above
    {{0x0623, 0x0806, 0xFE83, 0xFE84, 0xFEF7, 0xFEF8}},  // alef with hamza above
    {{0x0624, 0x0804, 0xFE85, 0xFE86, 0x0624, 0x0624}},  // waw with hamza above
    {{0x0625, 0x0806, 0xFE87, 0xFE88, 0xFEF9, 0xFEFA}},  // alef with hamza below
    {{0x0626, 0x0881, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C}},  // yeh with hamza above
    {{0x0627, 0x0806, 0xFE8D, 0xFE8E, 0xFEFB, 0xFEFC}},  // alef
    {{0x0628, 0x0881, 0xFE8F, 0xFE90, 0xFE91, 0xFE92}},  // beh
    {{0x0629, 0x0804, 0xFE93, 0xFE94, 0x0629, 0x0629}},  // teh marbuta
    {{0x062A, 0x0881, 0xFE95, 0xFE96, 0xFE97, 0xFE98}},  // teh
    {{0x062B, 0x0881, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C}},  // theh
    {{0x062C, 0x0881, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0}},  // jeem
    {{0x062D, 0x0881, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4}},  // hah
    {{0x062E, 0x0881, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8}},  // khah
    {{0x062F, 0x0804, 0xFEA9, 0xFEAA, 0x062F, 0x062F}},  // dal
    {{0x0630, 0x0804, 0xFEAB, 0xFEAC, 0x0630, 0x0630}},  // thal
    {{0x0631, 0x0804, 0xFEAD, 0xFEAE, 0x0631, 0x0631}},  // reh
    {{0x0632, 0x0804, 0xFEAF, 0xFEB0, 0x0632, 0x0632}},  // zain
    {{0x0633, 0x0881, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4}},  // seen
    {{0x0634, 0x0881, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8}},  // sheen
    {{0x0635, 0x0881, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC}},  // sad
    {{0x0636, 0x0881, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0}},  // dad
    {{0x0637, 0x0881, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4}},  // tah
    {{0x0638, 0x0881, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8}},  // zah
    {{0x0639, 0x0881, 0xFEC9, 0xFECA, 0xFECB, 0xFECC}},  // ain
    {{0x063A, 0x0881, 0xFECD, 0xFECE, 0xFECF, 0xFED0}},  // ghain
    {{0x063B, 0x000F, 0x063B, 0x063B, 0x063B, 0x063B}},  // keheh with two dots above
    {{0x063C, 0x000F, 0x063C, 0x063C, 0x063C, 0x063C}},  // keheh with three dots below
    {{0x063D, 0x000F, 0x063D, 0x063D, 0x063D, 0x063D}},  // farsi yeh with inverted v
    {{0x063E, 0x000F, 0x063E, 0x063E, 0x063E, 0x063E}},  // farsi yeh with two dots above
    {{0x063F, 0x000F, 0x063F, 0x063F, 0x063F, 0x063F}},  // farsi yeh with three dots above
    {{0x0640, 0x0888, 0x0640, 0x0640, 0x0640, 0x0640}},  // tatweel
    {{0x0641, 0x0881, 0xFED1, 0xFED2, 0xFED3, 0xFED4}},  // feh
    {{0x0642, 0x0881, 0xFED5, 0xFED6, 0xFED7, 0xFED8}},  // qaf
    {{0x0643, 0x0881, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC}},  // kaf
    {{0x0644, 0x0883, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0}},  // lam
    {{0x0645, 0x0881, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4}},  // meem
    {{0x0646, 0x0881, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8}},  // noon
    {{0x0647, 0x0881, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC}},  // heh
    {{0x0648, 0x0804, 0xFEED, 0xFEEE, 0x0648, 0x0648}},  // waw
    {{0x0649, 0x0804, 0xFEEF, 0xFEF0, 0x0649, 0x0649}},  // alef maksura
    {{0x064A, 0x0881, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4}},  // yeh
    {{0x064B, 0x000C, 0x064B, 0x064B, 0x064B, 0x064B}},  // fathatan
    {{0x064C, 0x000C, 0x064C, 0x064C, 0x064C, 0x064C}},  // dammatan
    {{0x064D, 0x000C, 0x064D, 0x064D, 0x064D, 0x064D}},  // kasratan
    {{0x064E, 0x000A, 0x064E, 0x064E, 0x064E, 0x064E}},  // fatha
    {{0x064F, 0x000A, 0x064F, 0x064F, 0x064F, 0x064F}},  // damma
    {{0x0650, 0x000A, 0x0650, 0x0650, 0x0650, 0x0650}},  // kasra
    {{0x0651, 0x000A, 0x0651, 0x0651, 0x0651, 0x0651}},  // shadda
    {{0x0652, 0x000A, 0x0652, 0x0652, 0x0652, 0x0652}},  // sukun
    {{0x0653, 0x000F, 0x0653, 0x0653, 0x0653, 0x0653}},  // maddah above
    {{0x0654, 0x000F, 0x0654, 0x0654, 0x0654, 0x0654}},  // hamza above
    {{0x0655, 0x000F, 0x0655, 0x0655, 0x0655, 0x0655}},  // hamza below
    {{0x0656, 0x000F, 0x0656, 0x0656, 0x0656, 0x0656}},  // subscript alef
    {{0x0657, 0x000F, 0x0657, 0x0657, 0x0657, 0x0657}},  // inverted damma
    {{0x0658, 0x000F, 0x0658, 0x0658, 0x0658, 0x0658}},  // mark noon ghunna
    {{0x0659, 0x000F, 0x0659, 0x0659, 0x0659, 0x0659}},  // zwarakay
    {{0x065A, 0x000F, 0x065A, 0x065A, 0x065A, 0x065A}},  // vowel sign small v above
    {{0x065B, 0x000F, 0x065B, 0x065B, 0x065B, 0x065B}},  // vowel sign inverted small v above
    {{0x065C, 0x000F, 0x065C, 0x065C, 0x065C, 0x065C}},  // vowel sign dot below
    {{0x065D, 0x000F, 0x065D, 0x065D, 0x065D, 0x065D}},  // reversed damma
    {{0x065E, 0x000F, 0x065E, 0x065E, 0x065E, 0x065E}},  // fatha with two dots
    {{0x065F, 0x000F, 0x065F, 0x065F, 0x065F, 0x065F}},  // wavy hamza below
    {{0x0660, 0x000B, 0x0660, 0x0660, 0x0660, 0x0660}},  // arabic-indic digit zero
    {{0x0661, 0x000B, 0x0661, 0x0661, 0x0661, 0x0661}},  // arabic-indic digit one
    {{0x0662, 0x000B, 0x0662, 0x0662, 0x0662, 0x0662}},  // arabic-indic digit two
    {{0x0663, 0x000B, 0x0663, 0x0663, 0x0663, 0x0663}},  // arabic-indic digit three
    {{0x0664, 0x000B, 0x0664, 0x0664, 0x0664, 0x0664}},  // arabic-indic digit four
    {{0x0665, 0x000B, 0x0665, 0x0665, 0x0665, 0x0665}},  // arabic-indic digit five
    {{0x0666, 0x000B, 0x0666, 0x0666, 0x0666, 0x0666}},  // arabic-indic digit six
    {{0x0667, 0x000B, 0x0667, 0x0667, 0x0667, 0x0667}},  // arabic-indic digit seven
    {{0x0668, 0x000B, 0x0668, 0x0668, 0x0668, 0x0668}},  // arabic-indic digit eight
    {{0x0669, 0x000B, 0x0669, 0x0669, 0x0669, 0x0669}},  // arabic-indic digit nine
    {{0x066A, 0x000F, 0x066A, 0x066A, 0x066A, 0x066A}},  // percent sign
    {{0x066B, 0x000F, 0x066B, 0x066B, 0x066B, 0x066B}},  // decimal separator
    {{0x066C, 0x000F, 0x066C, 0x066C, 0x066C, 0x066C}},  // thousands separator
    {{0x066D, 0x000F, 0x066D, 0x066D, 0x066D, 0x066D}},  // five pointed star
    {{0x066E, 0x000E, 0x066E, 0x066E, 0x066E, 0x066E}},  // dotless beh
    {{0x066F, 0x000E, 0x066F, 0x066F, 0x066F, 0x066F}},  // dotless qaf
    {{0x0670, 0x000F, 0x0670, 0x0670, 0x0670, 0x0670}},  // superscript alef
    {{0x0671, 0x0804, 0xFB50, 0xFB51, 0x0671, 0x0671}},  // alef wasla
    {{0x0672, 0x000F, 0x0672, 0x0672, 0x0672, 0x0672}},  // alef with wavy hamza above
    {{0x0673, 0x000F, 0x0673, 0x0673, 0x0673, 0x0673}},  // alef with wavy hamza below
    {{0x0674, 0x000F, 0x0674, 0x0674, 0x0674, 0x0674}},  // high hamza
    {{0x0675, 0x000F, 0x0675, 0x0675, 0x0675, 0x0675}},  // high hamza alef
    {{0x0676, 0x000F, 0x0676, 0x0676, 0x0676, 0x0676}},  // high hamza waw
    {{0x0677, 0x000F, 0x0677, 0x0677, 0x0677, 0x0677}},  // u with hamza above
    {{0x0678, 0x000F, 0x0678, 0x0678, 0x0678, 0x0678}},  // high hamza yeh
    {{0x0679, 0x0881, 0xFB66, 0xFB67, 0xFB68, 0xFB69}},  // tteh
    {{0x067A, 0x0881, 0xFB5E, 0xFB5F, 0xFB60, 0xFB61}},  // tteheh
    {{0x067B, 0x0881, 0xFB52, 0xFB53, 0xFB54, 0xFB55}},  // beeh
    {{0x067C, 0x000F, 0x067C, 0x067C, 0x067C, 0x067C}},  // teh with ring
    {{0x067D, 0x000F, 0x067D, 0x067D, 0x067D, 0x067D}},  // teh with three dots above downwards
    {{0x067E, 0x0881, 0xFB56, 0xFB57, 0xFB58, 0xFB59}},  // peh
    {{0x067F, 0x0881, 0xFB62, 0xFB63, 0xFB64, 0xFB65}},  // teheh
    {{0x0680, 0x0881, 0xFB5A, 0xFB5B, 0xFB5C, 0xFB5D}},  // beheh
    {{0x0681, 0x000F, 0x0681, 0x0681, 0x0681, 0x0681}},  // hah with hamza above
    {{0x0682, 0x000F, 0x0682, 0x0682, 0x0682, 0x0682}},  // hah with two dots vertical above
    {{0x0683, 0x0881, 0xFB76, 0xFB77, 0xFB78, 0xFB79}},  // nyeh
    {{0x0684, 0x0881, 0xFB72, 0xFB73, 0xFB74, 0xFB75}},  // dyeh
    {{0x0685, 0x000F, 0x0685, 0x0685, 0x0685, 0x0685}},  // hah with three dots above
    {{0x0686, 0x0881, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D}},  // tcheh
    {{0x0687, 0x0881, 0xFB7E, 0xFB7F, 0xFB80, 0xFB81}},  // tcheheh
    {{0x0688, 0x0804, 0xFB88, 0xFB89, 0x0688, 0x0688}},  // ddal
    {{0x0689, 0x000F, 0x0689, 0x0689, 0x0689, 0x0689}},  // dal with ring
    {{0x068A, 0x000F, 0x068A, 0x068A, 0x068A, 0x068A}},  // dal with dot below
    {{0x068B, 0x000F, 0x068B, 0x068B, 0x068B, 0x068B}},  // dal with dot below and small tah
    {{0x068C, 0x0804, 0xFB84, 0xFB85, 0x068C, 0x068C}},  // dahal
    {{0x068D, 0x0804, 0xFB82, 0xFB83, 0x068D, 0x068D}},  // ddahal
    {{0x068E, 0x0804, 0xFB86, 0xFB87, 0x068E, 0x068E}},  // dul
    {{0x068F, 0x000F, 0x068F, 0x068F, 0x068F, 0x068F}},  // dal with three dots above downwards
    {{0x0690, 0x000F, 0x0690, 0x0690, 0x0690, 0x0690}},  // dal with four dots above
    {{0x0691, 0x0804, 0xFB8C, 0xFB8D, 0x0691, 0x0691}},  // rreh
    {{0x0692, 0x000F, 0x0692, 0x0692, 0x0692, 0x0692}},  // reh with small v
    {{0x0693, 0x000F, 0x0693, 0x0693, 0x0693, 0x0693}},  // reh with ring
    {{0x0694, 0x000F, 0x0694, 0x0694, 0x0694, 0x0694}},  // reh with dot below
    {{0x0695, 0x000F, 0x0695, 0x0695, 0x0695, 0x0695}},  // reh with small v below
    {{0x0696, 0x000F, 0x0696, 0x0696, 0x0696, 0x0696}},  // reh with dot below and dot above
    {{0x0697, 0x000F, 0x0697, 0x0697, 0x0697, 0x0697}},  // reh with two dots above
    {{0x0698, 0x0804, 0xFB8A, 0xFB8B, 0x0698, 0x0698}},  // jeh
    {{0x0699, 0x000F, 0x0699, 0x0699, 0x0699, 0x0699}},  // reh with four dots above
    {{0x069A, 0x000F, 0x069A, 0x069A, 0x069A, 0x069A}},  // seen with dot below and dot above
    {{0x069B, 0x000F, 0x069B, 0x069B, 0x069B, 0x069B}},  // seen with three dots below
    {{0x069C, 0x000F, 0x069C, 0x069C, 0x069C, 0x069C}},  // seen with three dots below and above
    {{0x069D, 0x000F, 0x069D, 0x069D, 0x069D, 0x069D}},  // sad with two dots below
    {{0x069E, 0x000F, 0x069E, 0x069E, 0x069E, 0x069E}},  // sad with three dots above
    {{0x069F, 0x000F, 0x069F, 0x069F, 0x069F, 0x069F}},  // tah with three dots above
    {{0x06A0, 0x000F, 0x06A0, 0x06A0, 0x06A0, 0x06A0}},  // ain with three dots above
    {{0x06A1, 0x000F, 0x06A1, 0x06A1, 0x06A1, 0x06A1}},  // dotless feh
    {{0x06A2, 0x000F, 0x06A2, 0x06A2, 0x06A2, 0x06A2}},  // feh with dot moved below
    {{0x06A3, 0x000F, 0x06A3, 0x06A3, 0x06A3, 0x06A3}},  // feh with dot below
    {{0x06A4, 0x0881, 0xFB6A, 0xFB6B, 0xFB6C, 0xFB6D}},  // veh
    {{0x06A5, 0x000F, 0x06A5, 0x06A5, 0x06A5, 0x06A5}},  // feh with three dots below
    {{0x06A6, 0x0881, 0xFB6E, 0xFB6F, 0xFB70, 0xFB71}},  // peheh
    {{0x06A7, 0x000F, 0x06A7, 0x06A7, 0x06A7, 0x06A7}},  // qaf with dot above
    {{0x06A8, 0x000F, 0x06A8, 0x06A8, 0x06A8, 0x06A8}},  // qaf with three dots above
    {{0x06A9, 0x0881, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91}},  // keheh
    {{0x06AA, 0x000F, 0x06AA, 0x06AA, 0x06AA, 0x06AA}},  // swash kaf
    {{0x06AB, 0x000F, 0x06AB, 0x06AB, 0x06AB, 0x06AB}},  // kaf with ring
    {{0x06AC, 0x000F, 0x06AC, 0x06AC, 0x06AC, 0x06AC}},  // kaf with dot above
    {{0x06AD, 0x0881, 0xFBD3, 0xFBD4, 0xFBD5, 0xFBD6}},  // ng
    {{0x06AE, 0x000F, 0x06AE, 0x06AE, 0x06AE, 0x06AE}},  // kaf with three dots below
    {{0x06AF, 0x0881, 0xFB92, 0xFB93, 0xFB94, 0xFB95}},  // gaf
    {{0x06B0, 0x000F, 0x06B0, 0x06B0, 0x06B0, 0x06B0}},  // gaf with ring
    {{0x06B1, 0x0881, 0xFB9A, 0xFB9B, 0xFB9C, 0xFB9D}},  // ngoeh
    {{0x06B2, 0x000F, 0x06B2, 0x06B2, 0x06B2, 0x06B2}},  // gaf with two dots below
    {{0x06B3, 0x0881, 0xFB96, 0xFB97, 0xFB98, 0xFB99}},  // gueh
    {{0x06B4, 0x000F, 0x06B4, 0x06B4, 0x06B4, 0x06B4}},  // gaf with three dots above
    {{0x06B5, 0x000F, 0x06B5, 0x06B5, 0x06B5, 0x06B5}},  // lam with small v
    {{0x06B6, 0x000F, 0x06B6, 0x06B6, 0x06B6, 0x06B6}},  // lam with dot above
    {{0x06B7, 0x000F, 0x06B7, 0x06B7, 0x06B7, 0x06B7}},  // lam with three dots above
    {{0x06B8, 0x000F, 0x06B8, 0x06B8, 0x06B8, 0x06B8}},  // lam with three dots below
    {{0x06B9, 0x000F, 0x06B9, 0x06B9, 0x06B9, 0x06B9}},  // noon with dot below
    {{0x06BA, 0x0804, 0xFB9E, 0xFB9F, 0x06BA, 0x06BA}},  // noon ghunna
    {{0x06BB, 0x0881, 0xFBA0, 0xFBA1, 0xFBA2, 0xFBA3}},  // rnoon
    {{0x06BC, 0x000F, 0x06BC, 0x06BC, 0x06BC, 0x06BC}},  // noon with ring
    {{0x06BD, 0x000F, 0x06BD, 0x06BD, 0x06BD, 0x06BD}},  // noon with three dots above
    {{0x06BE, 0x0881, 0xFBAA, 0xFBAB, 0xFBAC, 0xFBAD}},  // heh doachashmee
    {{0x06BF, 0x000F, 0x06BF, 0x06BF, 0x06BF, 0x06BF}},  // tcheh with dot above
    {{0x06C0, 0x0804, 0xFBA4, 0xFBA5, 0x06C0, 0x06C0}},  // heh with yeh above
    {{0x06C1, 0x0881, 0xFBA6, 0xFBA7, 0xFBA8, 0xFBA9}},  // heh goal
    {{0x06C2, 0x000F, 0x06C2, 0x06C2, 0x06C2, 0x06C2}},  // heh goal with hamza above
    {{0x06C3, 0x000F, 0x06C3, 0x06C3, 0x06C3, 0x06C3}},  // teh marbuta goal
    {{0x06C4, 0x000F, 0x06C4, 0x06C4, 0x06C4, 0x06C4}},  // waw with ring
    {{0x06C5, 0x0804, 0xFBE0, 0xFBE1, 0x06C5, 0x06C5}},  // kirghiz oe
    {{0x06C6, 0x0804, 0xFBD9, 0xFBDA, 0x06C6, 0x06C6}},  // oe
    {{0x06C7, 0x0804, 0xFBD7, 0xFBD8, 0x06C7, 0x06C7}},  // u
    {{0x06C8, 0x0804, 0xFBDB, 0xFBDC, 0x06C8, 0x06C8}},  // yu
    {{0x06C9, 0x0804, 0xFBE2, 0xFBE3, 0x06C9, 0x06C9}},  // kirghiz yu
    {{0x06CA, 0x000F, 0x06CA, 0x06CA, 0x06CA, 0x06CA}},  // waw with two dots above
    {{0x06CB, 0x0804, 0xFBDE, 0xFBDF, 0x06CB, 0x06CB}},  // ve
    {{0x06CC, 0x0881, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF}},  // farsi yeh
    {{0x06CD, 0x000F, 0x06CD, 0x06CD, 0x06CD, 0x06CD}},  // yeh with tail
    {{0x06CE, 0x000F, 0x06CE, 0x06CE, 0x06CE, 0x06CE}},  // yeh with small v
    {{0x06CF, 0x000F, 0x06CF, 0x06CF, 0x06CF, 0x06CF}},  // waw with dot above
    {{0x06D0, 0x0881, 0xFBE4, 0xFBE5, 0xFBE6, 0xFBE7}},  // e
    {{0x06D1, 0x000F, 0x06D1, 0x06D1, 0x06D1, 0x06D1}},  // yeh with three dots below
    {{0x06D2, 0x0804, 0xFBAE, 0xFBAF, 0x06D2, 0x06D2}},  // yeh barree
    {{0x06D3, 0x0804, 0xFBB0, 0xFBB1, 0x06D3, 0x06D3}},  // yeh barree with hamza above
}};

}  // namespace

const std::array<PersianChar::Row, PersianChar::kRows> PersianChar::allchar = kTable;

namespace {

namespace bd = text::bidi;

// Visual order is worked out in one pass over the line that shapes each character and settles
// its bidirectional type as soon as the following characters allow, recording one entry per
// output character; a second pass writes the entries in visual order. The line is one
// right-to-left paragraph (one per line break) without explicit embeddings or isolates, so
// every character ends at level 1 (right to left) or 2 (left to right, inside it).
//
// An entry: the character's output code units in the low 32 bits (UTF-8 bytes or UTF-16
// units, first unit lowest), their count, the type the paragraph rules see, flags, and the
// mirrored glyph's code point in the top 16 bits.
using Entry = std::uint64_t;
constexpr int kLenShift = 32;
constexpr int kKindShift = 35;
constexpr Entry kKindMask = Entry{7} << kKindShift;
constexpr Entry kLevel2 = Entry{1} << 38;  // resolved left to right
constexpr Entry kForced = Entry{1} << 39;  // reset to the paragraph level by rule L1
constexpr Entry kMirror = Entry{1} << 40;  // has a mirrored glyph (in the top 16 bits)
constexpr Entry kSpace = Entry{1} << 41;   // whitespace as rule L1 sees it
constexpr Entry kWasNsm = Entry{1} << 42;  // a mark that follows a bracket's resolution
// Forms of the table's letters: an Arabic letter (AL) or a mark (NSM), settled at level 1
// wherever nothing before it is waiting.
constexpr Entry kArabicLetter = Entry{1} << 43;
constexpr Entry kArabicMark = Entry{1} << 44;
constexpr int kMirrorShift = 48;

// The type each entry has once the weak types are resolved, as the neutral rules see it.
enum Kind : unsigned {
    kNeutral,  // whitespace and other neutrals, and separators and terminators left over
    kRight,    // R and AL
    kLeft,     // L, and European numbers after left-to-right text
    kNumber,   // other numbers: level 2, but right to left for the neutral rules
    kIgnored,  // boundary neutrals (ZWNJ and the like): the level of the character after
};

constexpr Kind KindOf(Entry x) {
    return static_cast<Kind>((x >> kKindShift) & 7);
}
constexpr std::size_t LengthOf(Entry x) {
    return static_cast<std::size_t>((x >> kLenShift) & 7);
}
constexpr bool IsLevel2(Entry x) {
    return (x & (kLevel2 | kForced)) == kLevel2;
}

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Writers that fill a buffer from its end towards its start: text that is settled as right to
// left goes straight to its place as it is read.
struct Utf8Codec {
    using Unit = char;
    // PutBack copies four bytes whatever the length, so the buffer needs three spare bytes
    // before the text; the extra bytes are overwritten by the next put.
    static constexpr std::size_t kSlack = 3;

    // The bytes end at the top of the 32 bits, so PutBack needs no shift.
    static constexpr Entry Encode(std::uint32_t c) {
        if (c < 0x80) return Entry{c} << 24 | Entry{1} << kLenShift;
        if (c < 0x800) {
            return (Entry{0xC0 | c >> 6} << 16 | Entry{0x80 | (c & 0x3F)} << 24) | Entry{2}
                                                                                       << kLenShift;
        }
        if (c < 0x10000) {
            return (Entry{0xE0 | c >> 12} << 8 | Entry{0x80 | ((c >> 6) & 0x3F)} << 16 |
                    Entry{0x80 | (c & 0x3F)} << 24) |
                   Entry{3} << kLenShift;
        }
        return (Entry{0xF0 | c >> 18} | Entry{0x80 | ((c >> 12) & 0x3F)} << 8 |
                Entry{0x80 | ((c >> 6) & 0x3F)} << 16 | Entry{0x80 | (c & 0x3F)} << 24) |
               Entry{4} << kLenShift;
    }
    static void PutBack(char*& q, Entry x) {
        const auto units = static_cast<std::uint32_t>(x);
        std::memcpy(q - 4, &units, 4);
        q -= LengthOf(x);
    }
    static void PutBmp(char*& q, Entry x) { PutBack(q, x); }

    // A form of the letter table in one word, for the loop over words: its bytes where Encode
    // puts them and their count in the low byte, which no form of the table (at most three
    // bytes) uses. PutForm's fourth byte lands where the next put writes, as PutBack's do.
    using Form = std::uint32_t;
    static constexpr Form ToForm(Entry x) {
        return static_cast<Form>(x) | static_cast<Form>(LengthOf(x));
    }
    static void PutForm(char*& q, Form x) {
        std::memcpy(q - 4, &x, 4);
        q -= x & 0xFF;
    }
};

struct Utf16Codec {
    using Unit = char16_t;

    static constexpr Entry Encode(std::uint32_t c) {
        if (c < 0x10000) return c | Entry{1} << kLenShift;
        c -= 0x10000;
        return (0xD800 | c >> 10) | (0xDC00 | (c & 0x3FF)) << 16 | Entry{2} << kLenShift;
    }
    static void PutBack(char16_t*& q, Entry x) {
        if (LengthOf(x) == 2) *--q = static_cast<char16_t>(x >> 16);
        *--q = static_cast<char16_t>(x);
    }
    // A character of the BMP: one unit.
    static void PutBmp(char16_t*& q, Entry x) { *--q = static_cast<char16_t>(x); }

    using Form = char16_t;
    static constexpr Form ToForm(Entry x) { return static_cast<Form>(x); }
    static void PutForm(char16_t*& q, Form x) { *--q = x; }
};

static_assert(std::endian::native == std::endian::little, "PutBack copies the units as one word");

// The bidirectional class of the table's rows, as the Unicode data has it: the digits and
// number signs U+0660..U+066C are numbers, the vowel marks are marks, the rest letters.
constexpr Entry ArabicClassBits(std::size_t row) {
    const unsigned c = kTable[row][0];
    const int kind = kTable[row][1] & 0xF;
    if (c >= 0x0660 && c <= 0x066C) return 0;
    if (kind == PersianChar::TASHKEEL || kind == PersianChar::TANWEEN ||
        (c >= 0x0653 && c <= 0x065F) || c == 0x0670) {
        return kArabicMark;
    }
    return kArabicLetter;
}

// The four shape columns of every row, encoded.
template <class Codec>
constexpr std::array<std::array<Entry, 4>, PersianChar::kRows> kFormUnits = [] {
    std::array<std::array<Entry, 4>, PersianChar::kRows> t{};
    for (std::size_t r = 0; r < PersianChar::kRows; ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            t[r][k] = Codec::Encode(kTable[r][k + 2]) | ArabicClassBits(r);
        }
    }
    return t;
}();

// The same forms, four per row indexed by joining alone, (the next letter joins it) << 1 |
// (the one before joins it), whatever the class: a right-joining letter ignores the first bit, the
// other rows (marks, hamza, the rest) both. The lam-alef ligature is the one case it leaves out.
template <class Codec>
constexpr std::array<Entry, 4 * PersianChar::kRows> kJoinForms = [] {
    std::array<Entry, 4 * PersianChar::kRows> t{};
    for (std::size_t r = 0; r < PersianChar::kRows; ++r) {
        const int kind = kTable[r][1] & 0xF;
        for (std::size_t k = 0; k < 4; ++k) {
            std::size_t which = 0;
            if (kind == PersianChar::RIGHT_LEFT_CHAR || kind == PersianChar::RIGHT_LEFT_CHAR_LAM) {
                which = k;
            } else if (kind == PersianChar::RIGHT_NOLEFT_CHAR ||
                       kind == PersianChar::RIGHT_NOLEFT_CHAR_ALEF) {
                which = k & 1;
            }
            t[4 * r + k] = kFormUnits<Codec>[r][which];
        }
    }
    return t;
}();

// kJoinForms in the codecs' compact form, for the letters the loop over words writes (the
// table is all in the Basic Multilingual Plane), and the space between them.
template <class Codec>
constexpr std::array<typename Codec::Form, 4 * PersianChar::kRows> kLetterForms = [] {
    std::array<typename Codec::Form, 4 * PersianChar::kRows> t{};
    for (std::size_t k = 0; k < t.size(); ++k) t[k] = Codec::ToForm(kJoinForms<Codec>[k]);
    return t;
}();
template <class Codec>
constexpr typename Codec::Form kSpaceForm = Codec::ToForm(Codec::Encode(' '));

// Lines of dialogue fit the inline storage; a longer text uses a per-thread buffer that is
// kept for the next one, so no call allocates once the longest text has been seen. There is
// one such buffer per element type, and a call uses each type once.
template <class T, std::size_t kInline>
class Scratch {
public:
    explicit Scratch(std::size_t n) : data_(n <= kInline ? inline_ : Large(n)) {}
    T* data() { return data_; }

private:
    static T* Large(std::size_t n) {
        thread_local std::vector<T> large;
        if (large.size() < n) large.resize(n);
        return large.data();
    }
    T inline_[kInline];
    T* data_;
};

struct BracketPair {
    std::size_t open, close;  // close is kNone while unmatched
    bool hasLeft, hasRight;   // strong types between the two brackets
};

// Canonically equivalent brackets match each other (rule BD16).
constexpr std::uint32_t CanonicalBracket(std::uint32_t c) {
    return c == 0x2329 ? 0x3008 : c == 0x232A ? 0x3009 : c;
}

// The paragraph rules (UAX #9 W1-W7, N0-N2, I1-I2 and L1) for a right-to-left paragraph, fed
// one character at a time in reading order. Weak types wait only for the character that
// settles them (a separator for the next digit, terminators for the end of their run), neutral
// runs for the next strong type, and bracket pairs for their outermost closing bracket.
class Resolver {
public:
    Resolver(Entry* entries, BracketPair* pairs) : e_(entries), pairs_(pairs) {}

    // One character: its bidirectional properties, its code point (for brackets and
    // mirroring) and its encoded output units.
    void Add(std::uint8_t props, std::uint32_t cp, Entry x) {
        const std::size_t i = n_++;
        const unsigned original = props & bd::kClassMask;
        unsigned cls = original;
        if (cls == bd::NSM) {
            x |= kWasNsm;
            cls = prev_;  // W1
        }
        if (props & bd::kMirrored) {
            const std::uint32_t m = bd::Mirror(cp);
            if (m != cp) x |= kMirror | Entry{m} << kMirrorShift;
        }
        Kind kind = kNeutral;
        switch (cls) {
            case bd::L:
            case bd::R:
            case bd::AL:
                CloseWeak(kNeutral, i);
                kind = cls == bd::L ? kLeft : kRight;
                lastStrong_ = static_cast<std::uint8_t>(cls);
                number_ = 0;
                afterEn_ = false;
                break;
            case bd::EN:
            case bd::AN: {
                const unsigned t =
                    cls == bd::EN && lastStrong_ == bd::AL ? unsigned{bd::AN} : cls;           // W2
                kind = t == bd::EN && lastStrong_ == bd::L ? kLeft : kNumber;                  // W7
                if (sep_ != kNone) Settle(sep_, sep_ + 1, t == sepNumber_ ? kind : kNeutral);  // W4
                if (et_ != kNone) Settle(et_, i, t == bd::EN ? kind : kNeutral);               // W5
                Unblock();
                number_ = static_cast<std::uint8_t>(t);
                afterEn_ = t == bd::EN;
                break;
            }
            case bd::ES:
            case bd::CS:
                if (sep_ == kNone && et_ == kNone &&
                    (number_ == bd::EN || (number_ == bd::AN && cls == bd::CS))) {
                    sep_ = i;  // one separator between two numbers of a kind joins them
                    sepNumber_ = number_;
                    blocked_ = std::min(blocked_, i);
                } else {
                    CloseWeak(kNeutral, i);
                }
                number_ = 0;
                afterEn_ = false;
                break;
            case bd::ET:
                if (sep_ != kNone) CloseWeak(kNeutral, i);
                if (afterEn_) {
                    kind = lastStrong_ == bd::L ? kLeft : kNumber;  // W5 after the number
                } else if (et_ == kNone) {
                    et_ = i;  // W5 before a number, if one follows
                    blocked_ = std::min(blocked_, i);
                }
                number_ = 0;
                break;
            case bd::BN:
            case bd::LRE:
            case bd::LRO:
            case bd::RLE:
            case bd::RLO:
            case bd::PDF:
                // Rule X9 takes these out of the resolution; like ICU, they take the level of
                // what follows them.
                e_[i] = x | Entry{kIgnored} << kKindShift | kSpace;
                Pump();
                return;
            default:
                CloseWeak(kNeutral, i);
                number_ = 0;
                afterEn_ = false;
                if (original == bd::WS || original >= bd::LRI) x |= kSpace;
                if (cls == bd::B || cls == bd::S) {
                    x |= kForced;
                    ForceSpacesBefore(i);
                }
                break;
        }
        prev_ = static_cast<std::uint8_t>(cls);
        e_[i] = x | Entry{kind} << kKindShift;
        if (kind == kLeft) lastLeft_ = i;
        if (kind == kRight || kind == kNumber) lastRight_ = i;
        if (original == bd::ON && (props & (bd::kOpen | bd::kClose))) Bracket(props, cp, i);
        if (cls == bd::B) {
            EndParagraph();
        } else {
            Pump();
        }
    }

    // Settles what is still open at the end of the line. Returns the number of entries.
    std::size_t Finish() {
        CloseWeak(kNeutral, n_);
        ForceSpacesBefore(n_);
        EndParagraph();
        return n_;
    }
    // The resolver works on a window of the line: the text since the last right-to-left letter
    // that left nothing open. Begin opens one after text that was settled right to left;
    // Settled says whether all of it has its level, so it can be written and the window
    // emptied with Reset.
    void Begin(std::uint8_t lastStrong, std::uint8_t prev) {
        lastStrong_ = lastStrong;
        prev_ = prev;
    }
    bool Settled() const { return fed_ == n_ && group_ == kNone; }
    void Reset() {
        n_ = fed_ = para_ = 0;
        lastLeft_ = lastRight_ = kNone;
    }
    const Entry* Entries() const { return e_; }
    std::size_t Count() const { return n_; }
    std::uint8_t LastStrong() const { return lastStrong_; }
    std::uint8_t Prev() const { return prev_; }

private:
    void Settle(std::size_t from, std::size_t to, Kind kind) {
        for (std::size_t k = from; k < to; ++k) {
            if (KindOf(e_[k]) == kIgnored) continue;
            e_[k] = (e_[k] & ~kKindMask) | Entry{kind} << kKindShift;
            if (kind == kLeft) lastLeft_ = k;
            if (kind == kRight || kind == kNumber) lastRight_ = k;
        }
    }
    // A separator or terminators still waiting, when the character at `end` is no number.
    void CloseWeak(Kind kind, std::size_t end) {
        if (sep_ == kNone && et_ == kNone) return;
        if (sep_ != kNone) Settle(sep_, sep_ + 1, kind);
        if (et_ != kNone) Settle(et_, end, kind);
        Unblock();
    }
    void Unblock() {
        sep_ = et_ = kNone;
        blocked_ = group_;
    }

    // Rule BD16: pairs of brackets, at most 63 open at a time.
    void Bracket(std::uint8_t props, std::uint32_t cp, std::size_t i) {
        if (bracketsOff_) return;
        if (props & bd::kOpen) {
            if (depth_ == kMaxDepth) {
                bracketsOff_ = true;
                return;
            }
            if (depth_ == 0 && group_ == kNone) {
                group_ = i;
                groupPairs_ = pairCount_;
                blocked_ = std::min(blocked_, i);
            }
            pairs_[pairCount_] = {i, kNone, false, false};
            stack_[depth_++] = {CanonicalBracket(bd::Mirror(cp)), pairCount_++};
            return;
        }
        for (std::size_t d = depth_; d-- > 0;) {
            if (stack_[d].closer != CanonicalBracket(cp)) continue;
            BracketPair& p = pairs_[stack_[d].pair];
            p.close = i;
            p.hasLeft = lastLeft_ != kNone && lastLeft_ > p.open;
            p.hasRight = lastRight_ != kNone && lastRight_ > p.open;
            depth_ = d;
            if (d == 0) ResolveBrackets();
            return;
        }
    }

    // Rule N0, once the outermost bracket of a group has closed (or the paragraph ends).
    void ResolveBrackets() {
        for (std::size_t k = groupPairs_; k < pairCount_; ++k) {
            const BracketPair& p = pairs_[k];
            if (p.close == kNone || !(p.hasLeft || p.hasRight)) continue;
            Kind kind = kRight;
            if (!p.hasRight) {
                // Only left-to-right text inside: the brackets follow the strong type before.
                for (std::size_t j = p.open; j-- > para_;) {
                    const Kind before = KindOf(e_[j]);
                    if (before == kLeft || before == kRight || before == kNumber) {
                        kind = before == kLeft ? kLeft : kRight;
                        break;
                    }
                }
            }
            SetBracket(p.open, kind);
            SetBracket(p.close, kind);
        }
        pairCount_ = groupPairs_ = 0;
        group_ = kNone;
        blocked_ = std::min(sep_, et_);
    }
    void SetBracket(std::size_t at, Kind kind) {
        for (std::size_t k = at; k < n_; ++k) {
            if (k > at && !(e_[k] & kWasNsm)) break;
            e_[k] = (e_[k] & ~kKindMask) | Entry{kind} << kKindShift;
        }
    }

    // Rules N1, N2 and I2 for the entries whose types are settled.
    void Pump() {
        const std::size_t limit = std::min(n_, blocked_);
        for (; fed_ < limit; ++fed_) {
            Entry& x = e_[fed_];
            switch (KindOf(x)) {
                case kNeutral:
                    if (neutrals_ == kNone) neutrals_ = std::min(ignored_, fed_);
                    ignored_ = kNone;
                    break;
                case kIgnored:
                    if (ignored_ == kNone) ignored_ = fed_;
                    break;
                case kLeft:
                    if (neutrals_ != kNone && leftBefore_) {
                        SetLevel2(neutrals_);
                    } else if (ignored_ != kNone) {
                        SetLevel2(ignored_);
                    }
                    neutrals_ = ignored_ = kNone;
                    leftBefore_ = true;
                    x |= kLevel2;
                    break;
                case kRight:
                    neutrals_ = ignored_ = kNone;
                    leftBefore_ = false;
                    break;
                case kNumber:
                    if (ignored_ != kNone) SetLevel2(ignored_);
                    neutrals_ = ignored_ = kNone;
                    leftBefore_ = false;
                    x |= kLevel2;
                    break;
            }
        }
    }
    void SetLevel2(std::size_t from) {
        for (std::size_t k = from; k < fed_; ++k) e_[k] |= kLevel2;
    }

    // Rule L1: whitespace before a segment or paragraph separator, or at the end of the line.
    void ForceSpacesBefore(std::size_t i) {
        while (i > para_ && (e_[i - 1] & kSpace)) e_[--i] |= kForced;
    }

    // The paragraph's end works as a right-to-left character after its last one.
    void EndParagraph() {
        if (group_ != kNone) ResolveBrackets();
        Pump();
        neutrals_ = ignored_ = kNone;
        leftBefore_ = false;
        para_ = n_;
        lastStrong_ = prev_ = bd::R;
        number_ = 0;
        afterEn_ = false;
        depth_ = 0;
        bracketsOff_ = false;
    }

    static constexpr std::size_t kMaxDepth = 63;
    struct Open {
        std::uint32_t closer;
        std::size_t pair;
    };

    Entry* e_;
    BracketPair* pairs_;
    std::size_t n_ = 0;
    std::size_t para_ = 0;  // first entry of the current paragraph
    // Weak types.
    std::uint8_t lastStrong_ = bd::R;  // the paragraph's start counts as R
    std::uint8_t prev_ = bd::R;        // class of the last character, for marks (W1)
    std::uint8_t number_ = 0;          // EN or AN when the last character was a number
    std::uint8_t sepNumber_ = 0;
    bool afterEn_ = false;  // the last character was a European number or joined one (W5)
    std::size_t sep_ = kNone;
    std::size_t et_ = kNone;
    // Neutrals.
    std::size_t fed_ = 0;           // entries before this have their levels
    std::size_t blocked_ = kNone;   // the first entry whose type is not settled yet
    std::size_t neutrals_ = kNone;  // the pending run of neutrals
    std::size_t ignored_ = kNone;   // the pending run of boundary neutrals after it
    bool leftBefore_ = false;
    std::size_t lastLeft_ = kNone, lastRight_ = kNone;
    // Brackets.
    Open stack_[kMaxDepth];
    std::size_t depth_ = 0;
    bool bracketsOff_ = false;
    std::size_t group_ = kNone;  // the first open bracket of the unresolved group
    std::size_t groupPairs_ = 0, pairCount_ = 0;
};

// What the readers give for U+0600..U+06FF (0 outside the table), laid out for the loop over
// words: bit 0 joins the letter after, bit 1 joins the one before, bits 2..9 the row times four
// (so that the three make the index of a form in kJoinForms), kCareSelf for the rows that loop
// cannot simply shape and write (lam, which may start a ligature, and every row whose forms
// are no Arabic letter: marks, digits, number signs) and kPlain for the others, kCareNext for a
// vowel mark, which the letter before it looks past; the flags from bit 16.
constexpr std::uint32_t kJoinsAfter = 1u << 0;
constexpr std::uint32_t kJoinsBefore = 1u << 1;
constexpr std::uint32_t kRowBits = 0xFFu << 2;
constexpr std::uint32_t kCareSelf = 1u << 10;
constexpr std::uint32_t kCareNext = 1u << 11;
constexpr std::uint32_t kPlain = 1u << 12;
constexpr int kFlagsShift = 16;
constexpr std::array<std::uint32_t, 256> kPageInfo = [] {
    std::array<std::uint32_t, 256> f{};
    for (std::size_t r = 0; r < PersianChar::kRows; ++r) {
        const std::uint32_t flags = kTable[r][1];
        const bool care = (flags & 0xF) == PersianChar::RIGHT_LEFT_CHAR_LAM ||
                          ArabicClassBits(r) != kArabicLetter;
        f[kTable[r][0] - 0x600] = flags << kFlagsShift | static_cast<std::uint32_t>(r) << 2 |
                                  (flags & PersianChar::LEFT_CHAR_MASK ? kJoinsAfter : 0) |
                                  (flags & PersianChar::RIGHT_NOLEFT_CHAR_MASK ? kJoinsBefore : 0) |
                                  (care ? kCareSelf : kPlain) |
                                  (flags == PersianChar::TASHKEEL ? kCareNext : 0);
    }
    return f;
}();
constexpr std::size_t RowOf(std::uint32_t info) {
    return (info & kRowBits) >> 2;
}

// Input readers. Every character of the table is one unit in UTF-16 and, in UTF-8, a two-byte
// sequence with lead byte D8..DB, so letters are found without decoding: `Look` gives the
// joining flags and the row of the letter at q in one read, 0 for anything else or at the
// end, and `FlagsAt` the flags alone.
struct Utf16Reader {
    using Unit = char16_t;
    static constexpr std::size_t kLetterUnits = 1;
    static const char16_t* ZwnjEnd(const char16_t* q, const char16_t*) {
        return *q == 0x200C ? q + 1 : q;
    }
    static bool MayStartDigit(const char16_t* q, int flags) {
        const unsigned c = *q;
        return flags == 0 ? c - unsigned{u'0'} < 10 || c - 0x06F0u < 10 : (flags & 0xF) == 11;
    }
    static const char16_t* DigitEnd(const char16_t* q, const char16_t* end) {
        if (q >= end) return q;
        const unsigned c = *q;
        const bool digit =
            c - unsigned{u'0'} < 10 || c - 0x06F0u < 10 || (c - 0x0660u < 13 && c != 0x066A);
        return digit ? q + 1 : q;
    }
    static std::uint32_t Look(const char16_t* q, const char16_t* end) {
        if (q >= end) return 0;
        const std::uint32_t r = static_cast<std::uint32_t>(*q) - 0x600;
        return r < 256 ? kPageInfo[r] : 0;
    }
    static int FlagsAt(const char16_t* q, const char16_t* end) {
        return static_cast<int>(Look(q, end) >> kFlagsShift);
    }
    static bool IsSpace(const char16_t* q, const char16_t* end) { return q < end && *q == u' '; }
    static std::size_t Row(const char16_t* q) { return *q - PersianChar::kFirst; }
    static text::Decoded Decode(const char16_t* q, const char16_t* end) {
        // A surrogate without its partner is passed on as it is.
        if (text::IsHighSurrogate(q[0]) && end - q >= 2 && text::IsLowSurrogate(q[1])) {
            const std::uint32_t cp = 0x10000 + ((q[0] - 0xD800u) << 10) + (q[1] - 0xDC00u);
            return {reinterpret_cast<const unsigned char*>(q + 2), cp};
        }
        return {reinterpret_cast<const unsigned char*>(q + 1), q[0]};
    }
};

struct Utf8Reader {
    using Unit = char;
    static constexpr std::size_t kLetterUnits = 2;
    static const char* ZwnjEnd(const char* q, const char* end) {
        return end - q >= 3 && std::memcmp(q, "\xE2\x80\x8C", 3) == 0 ? q + 3 : q;
    }
    // A cheap first test for DigitEnd, given the joining flags of the character at q.
    static bool MayStartDigit(const char* q, int flags) {
        const unsigned b0 = static_cast<unsigned char>(*q);
        return flags == 0 ? b0 - unsigned{'0'} < 10 || b0 == 0xDB : (flags & 0xF) == 11;
    }
    // Past the digit at q (ASCII, extended Persian, Arabic-Indic or an Arabic number separator),
    // or q itself.
    static const char* DigitEnd(const char* q, const char* end) {
        if (q >= end) return q;
        const auto* b = reinterpret_cast<const unsigned char*>(q);
        if (b[0] - unsigned{'0'} < 10) return q + 1;
        if (end - q < 2) return q;
        if (b[0] == 0xDB) return b[1] - 0xB0u < 10 ? q + 2 : q;                  // U+06F0..U+06F9
        if (b[0] == 0xD9) return b[1] - 0xA0u < 13 && b[1] != 0xAA ? q + 2 : q;  // U+0660..U+066C
        return q;
    }
    // Flags and row by the two bytes (lead - D8) << 8 | second: a second byte that is no
    // continuation byte reads as 0 like the rest, so one lookup also checks the sequence.
    static constexpr std::array<std::uint32_t, 1024> kPairInfo = [] {
        std::array<std::uint32_t, 1024> f{};
        for (std::size_t k = 0; k < f.size(); ++k) {
            if ((k & 0xC0) == 0x80) f[k] = kPageInfo[((k >> 8) << 6) | (k & 0x3F)];
        }
        return f;
    }();
    static std::uint32_t Look(const char* q, const char* end) {
        if (end - q < 2) return 0;
        std::uint16_t pair;  // both bytes in one read, the lead byte made the high one
        std::memcpy(&pair, q, 2);
        const std::size_t key =
            static_cast<std::uint16_t>(pair << 8 | pair >> 8) - std::size_t{0xD800};
        return key < kPairInfo.size() ? kPairInfo[key] : 0;
    }
    static bool IsSpace(const char* q, const char* end) { return q < end && *q == ' '; }
    static int FlagsAt(const char* q, const char* end) {
        return static_cast<int>(Look(q, end) >> kFlagsShift);
    }
    static std::size_t Row(const char* q) {
        const auto* b = reinterpret_cast<const unsigned char*>(q);
        return ((static_cast<std::size_t>(b[0] & 3) << 6) | (b[1] & 0x3Fu)) -
               (PersianChar::kFirst - 0x600);
    }
    static text::Decoded Decode(const char* q, const char* end) {
        return text::DecodeCodePoint(reinterpret_cast<const unsigned char*>(q),
                                     reinterpret_cast<const unsigned char*>(end));
    }
};

// A window's entries in visual order, written backward so that they end at q: at level 1 in
// reverse (mirrored), level 2 runs in reading order (rule L2 for two levels).
template <class Codec>
typename Codec::Unit* WriteWindow(const Entry* e, std::size_t n, typename Codec::Unit* q) {
    for (std::size_t i = 0; i < n;) {
        const Entry x = e[i];
        if (IsLevel2(x)) {
            std::size_t r = i + 1;
            while (r < n && IsLevel2(e[r])) ++r;
            for (std::size_t k = r; k > i; --k) Codec::PutBack(q, e[k - 1]);
            i = r;
            continue;
        }
        Codec::PutBack(
            q, x & kMirror ? Codec::Encode(static_cast<std::uint32_t>(x >> kMirrorShift)) : x);
        ++i;
    }
    return q;
}

// Shaping (`reshape`'s rules) and visual order in one pass over the line, writing backward from
// `out`; returns where the result begins. Instead of remembering the character before a run of
// short-vowel marks, the shaping carries the flags the next character sees as its predecessor:
// a mark passes on the ones it saw itself, anything else passes its own.
//
// Most of a Persian line is right-to-left letters, spaces and punctuation, which are settled
// at level 1 as soon as they are read, as long as nothing before them is waiting: they are
// written straight away. Anything else (Latin letters, digits, brackets, terminators that may
// join a number, and whatever follows them up to the next right-to-left letter) goes through the
// resolver's window, which is written out once a right-to-left letter has settled it.
template <class Unit>
struct Flow {
    Unit* out;                      // where the next character goes, backward
    std::uint8_t lastStrong, prev;  // as the weak rules need them
    bool direct;                    // the window is empty
};

// The window's side of ShapeVisual, kept out of line so that the flow stays in registers.
template <class Codec>
[[gnu::noinline]] Flow<typename Codec::Unit> ToWindow(Resolver& window,
                                                      Flow<typename Codec::Unit> f,
                                                      std::uint8_t props, std::uint32_t cp,
                                                      Entry x) {
    if (f.direct) {
        window.Begin(f.lastStrong, f.prev);
        f.direct = false;
    }
    window.Add(props, cp, x);
    const unsigned cls = props & bd::kClassMask;
    if ((cls == bd::AL || cls == bd::R) && window.Settled()) {
        f.out = WriteWindow<Codec>(window.Entries(), window.Count(), f.out);
        f.lastStrong = window.LastStrong();
        f.prev = window.Prev();
        window.Reset();
        f.direct = true;
    }
    return f;
}

template <class Reader, class Codec>
typename Codec::Unit* ShapeVisual(const typename Reader::Unit* p,
                                  const typename Reader::Unit* const end, typename Codec::Unit* out,
                                  Resolver& window) {
    using PC = PersianChar;
    using Unit = typename Reader::Unit;
    const std::uint8_t* const ascii = bd::kProps[bd::kBlockOf[0x00]];
    const std::uint8_t* const arabic = bd::kProps[bd::kBlockOf[0x06]];
    const auto& forms = kFormUnits<Codec>;
    Flow<typename Codec::Unit> f{out, bd::R, bd::R, true};

    // A letter of the table: right to left unless it is a digit or a number sign.
    const auto letter = [&](std::uint32_t cp, Entry x) {
        if (f.direct && (x & (kArabicLetter | kArabicMark))) {
            if (x & kArabicLetter) f.lastStrong = f.prev = bd::AL;
            Codec::PutBack(f.out, x);
        } else {
            f = ToWindow<Codec>(window, f, arabic[cp & 0xFF], cp, x);
        }
    };
    // Anything else.
    const auto other = [&](std::uint32_t cp) {
        const std::uint8_t props = cp < 0x80 ? ascii[cp] : bd::Props(cp);
        const unsigned cls = props & bd::kClassMask;
        const Entry x = Codec::Encode(cp);
        if (f.direct && cls == bd::WS) {  // the space between words
            f.prev = bd::WS;
            Codec::PutBack(f.out, x);
            return;
        }
        if (f.direct) {
            bool settled = false;
            switch (cls) {
                case bd::R:
                case bd::AL:
                    f.lastStrong = static_cast<std::uint8_t>(cls);
                    [[fallthrough]];
                case bd::CS:
                case bd::ES:
                case bd::S:
                    settled = true;
                    break;
                case bd::ON:
                    settled = !(props & (bd::kOpen | bd::kClose));
                    break;
                case bd::ET:
                    settled = f.lastStrong == bd::AL;  // no European number can follow
                    break;
                case bd::NSM:
                    Codec::PutBack(f.out, x);  // of the class before it (W1): settled likewise
                    return;
                case bd::B:
                    f.lastStrong = bd::R;
                    settled = true;
                    break;
                default:
                    break;
            }
            if (settled) {
                f.prev = static_cast<std::uint8_t>(cls == bd::B ? unsigned{bd::R} : cls);
                if (props & bd::kMirrored) {
                    Codec::PutBack(f.out, Codec::Encode(bd::Mirror(cp)));
                } else {
                    Codec::PutBack(f.out, x);
                }
                return;
            }
        }
        f = ToWindow<Codec>(window, f, props, cp, x);
    };

    // After Arabic letters, digits (with the separators that join them) are an Arabic number
    // (W2, W4) at level 2 in reading order; when what follows cannot join it at level 2 (a
    // letter, a mark or a boundary neutral could), the number is settled and copied as it is.
    // Returns where it ends, or p.
    const auto number = [&](const Unit* q) {
        const Unit* n = Reader::DigitEnd(q, end);
        if (n == q) return q;
        while (true) {
            const Unit* more;
            while ((more = Reader::DigitEnd(n, end)) != n) n = more;
            if (n + 1 < end && (*n == ',' || *n == '.' || *n == '/' || *n == ':') &&
                (more = Reader::DigitEnd(n + 1, end)) != n + 1) {
                n = more;
                continue;
            }
            break;
        }
        if (n == end) return n;
        unsigned after;
        if (Reader::FlagsAt(n, end)) {
            after = arabic[(PC::kFirst + Reader::Row(n)) & 0xFF] & bd::kClassMask;
        } else {
            const text::Decoded d = Reader::Decode(n, end);
            after = (d.cp < 0x80 ? ascii[d.cp] : bd::Props(d.cp)) & bd::kClassMask;
            if (after == bd::CS) {
                // A separator joins digits that follow it, also across a boundary neutral; the
                // window sees to the rarer separators.
                if (d.cp >= 0x80) return q;
                const auto* next = reinterpret_cast<const Unit*>(d.next);
                if (next != end &&
                    (Reader::DigitEnd(next, end) != next ||
                     (bd::Props(Reader::Decode(next, end).cp) & bd::kClassMask) == bd::BN)) {
                    return q;
                }
            }
        }
        const bool settles = after == bd::AL || after == bd::R || after == bd::WS ||
                             after == bd::ON || after == bd::CS || after == bd::ES ||
                             after == bd::ET || after == bd::B || after == bd::S;
        return settles ? n : q;
    };
    const auto copyNumber = [&](const Unit* from, const Unit* to) {
        const auto units = static_cast<std::size_t>(to - from);
        f.out -= units;
        std::memcpy(f.out, from, units * sizeof(Unit));
        f.prev = bd::AN;
    };

    int prevF = 0;
    int curF = Reader::FlagsAt(p, end);

    // The common case, Persian words and the spaces, half-spaces and punctuation between them
    // while nothing waits in the window, in a loop of its own: each letter takes its form from
    // one read of the table and goes straight to its place. Anything else (digits, a letter
    // whose form the window must see, other characters) is left at p for the general steps
    // below.
    const auto words = [&] {
        const auto& joinForms = kJoinForms<Codec>;
        const auto& letterForms = kLetterForms<Codec>;
        // The flow's place in the input, output and types, kept here while the loop runs.
        const Unit* q = p;
        typename Codec::Unit* o = f.out;
        std::uint8_t strong = f.lastStrong, before = f.prev;
        std::uint32_t info = Reader::Look(q, end);
        // kJoinsAfter when the character before reaches forward to this one.
        std::uint32_t reach = prevF & PC::LEFT_CHAR_MASK ? kJoinsAfter : 0;
        while (true) {
            if (info & kPlain) {
                // Letters of the usual kind and the single spaces between them, the bulk of a
                // line: each letter is written with the joining of the character after it, and
                // taken back when that is a vowel mark, which the steps below look past.
                const typename Codec::Unit* const start = o;
                const typename Codec::Unit* afterSpace = nullptr;
                std::uint32_t joinsAfter = reach & kJoinsAfter;
                while (true) {
                    const Unit* const next = q + Reader::kLetterUnits;
                    const std::uint32_t nextInfo = Reader::Look(next, end);
                    typename Codec::Unit* const here = o;
                    Codec::PutForm(
                        o, letterForms[(info & kRowBits) | (nextInfo & kJoinsBefore) | joinsAfter]);
                    if (nextInfo & kPlain) {
                        joinsAfter = info & kJoinsAfter;
                        info = nextInfo;
                        q = next;
                        continue;
                    }
                    if (nextInfo & kCareNext) {
                        o = here;
                        reach = joinsAfter;
                        break;
                    }
                    reach = info;
                    q = next;
                    info = nextInfo;
                    if (info == 0 && Reader::IsSpace(q, end)) {
                        Codec::PutForm(o, kSpaceForm<Codec>);
                        afterSpace = o;
                        reach = 0;
                        q += 1;
                        info = Reader::Look(q, end);
                        if (info & kPlain) {
                            joinsAfter = 0;
                            continue;
                        }
                    }
                    break;
                }
                if (o != start) {
                    strong = bd::AL;
                    before = o == afterSpace ? bd::WS : bd::AL;
                }
            }
            const Unit* const next = q + Reader::kLetterUnits;
            const std::uint32_t nextInfo = info ? Reader::Look(next, end) : 0;
            const std::size_t j = reach & kJoinsAfter;
            if (!info) {
                // Not a letter: the spaces, half-spaces and punctuation below.
            } else if ((info >> kFlagsShift & 0xF) == PC::RIGHT_LEFT_CHAR_LAM &&
                       (nextInfo >> kFlagsShift & 0xF) == PC::RIGHT_NOLEFT_CHAR_ALEF) {
                Codec::PutBmp(o, forms[RowOf(nextInfo)][2 + j]);  // an Arabic letter
                strong = before = bd::AL;
                reach = nextInfo;  // the next character sees the alef
                q = next + Reader::kLetterUnits;
                info = Reader::Look(q, end);
            } else {
                std::uint32_t joins = nextInfo & kJoinsBefore;
                if (nextInfo & kCareNext) {  // one mark is looked past
                    joins = Reader::Look(next + Reader::kLetterUnits, end) & kJoinsBefore;
                }
                const Entry x = joinForms[(info & kRowBits) | joins | j];
                if (!(x & (kArabicLetter | kArabicMark))) break;
                Codec::PutBmp(o, x);
                if (x & kArabicLetter) strong = before = bd::AL;
                if (!(info & kCareNext)) reach = info;
                q = next;
                info = nextInfo;
            }
            // A half-space only between letters: elsewhere the window gives it its level.
            while (info == 0 && q < end) {
                const Unit* past;
                if (*q == ' ') {
                    Codec::PutBmp(o, Codec::Encode(' '));
                    before = bd::WS;
                    past = q + 1;
                } else if ((past = Reader::ZwnjEnd(q, end)) != q) {
                    const std::uint32_t after = Reader::Look(past, end);
                    if (!after || !(forms[RowOf(after)][0] & (kArabicLetter | kArabicMark))) {
                        break;
                    }
                    Codec::PutBmp(o, Codec::Encode(0x200C));
                } else {
                    // Punctuation that settles where it stands, as the general steps would
                    // find: Arabic punctuation (a letter), separators, other neutrals that are
                    // neither brackets nor mirrored.
                    const text::Decoded d = Reader::Decode(q, end);
                    std::uint8_t props;
                    if (d.cp < 0x80) {
                        props = ascii[d.cp];
                    } else if (d.cp >> 8 == 0x06) {
                        props = arabic[d.cp & 0xFF];
                    } else {
                        break;
                    }
                    const unsigned cls = props & bd::kClassMask;
                    if (props & (bd::kMirrored | bd::kOpen | bd::kClose)) break;
                    if (cls == bd::AL) {
                        strong = bd::AL;
                    } else if (cls != bd::CS && cls != bd::ON) {
                        break;
                    }
                    Codec::PutBack(o, Codec::Encode(d.cp));
                    before = static_cast<std::uint8_t>(cls);
                    past = reinterpret_cast<const Unit*>(d.next);
                }
                reach = 0;
                q = past;
                info = Reader::Look(q, end);
            }
            if (info == 0) break;
        }
        p = q;
        f.out = o;
        f.lastStrong = strong;
        f.prev = before;
        prevF = reach & kJoinsAfter ? PC::LEFT_CHAR_MASK : 0;
        curF = static_cast<int>(info >> kFlagsShift);
    };

    while (p < end) {
        if (f.direct && curF != 0) {
            words();
            if (p >= end) break;
        }
        if (Reader::MayStartDigit(p, curF) && f.direct && f.lastStrong == bd::AL) {
            const Unit* const n = number(p);
            if (n != p) {
                copyNumber(p, n);
                p = n;
                prevF = 0;
                curF = Reader::FlagsAt(p, end);
                continue;
            }
        }
        if (curF == 0) {
            // The space between words, and the half-space inside one (a boundary neutral takes
            // the level of what follows it).
            if (*p == ' ' && f.direct) {
                Codec::PutBack(f.out, Codec::Encode(' '));
                f.prev = bd::WS;
                ++p;
                prevF = 0;
                curF = Reader::FlagsAt(p, end);
                continue;
            }
            if (const Unit* z = Reader::ZwnjEnd(p, end); z != p && f.direct) {
                const int nf = Reader::FlagsAt(z, end);
                if (nf && (forms[Reader::Row(z)][0] & (kArabicLetter | kArabicMark))) {
                    Codec::PutBack(f.out, Codec::Encode(0x200C));
                    p = z;
                    prevF = 0;
                    curF = nf;
                    continue;
                }
            }
            const text::Decoded d = Reader::Decode(p, end);
            p = reinterpret_cast<const Unit*>(d.next);
            other(d.cp);
            prevF = 0;
            curF = Reader::FlagsAt(p, end);
            continue;
        }
        const std::size_t row = Reader::Row(p);
        const std::uint32_t cp = PC::kFirst + static_cast<std::uint32_t>(row);
        const Unit* const next = p + Reader::kLetterUnits;
        const int nextF = Reader::FlagsAt(next, end);
        const int kind = curF & 0xF;
        const int j = (prevF >> 7) & 1;
        int which = 0;
        if (kind == PC::RIGHT_LEFT_CHAR || kind == PC::RIGHT_LEFT_CHAR_LAM) {
            if (kind == PC::RIGHT_LEFT_CHAR_LAM && (nextF & 0xF) == PC::RIGHT_NOLEFT_CHAR_ALEF) {
                letter(cp, forms[Reader::Row(next)][2 + j]);
                prevF = nextF;  // the next character sees the alef
                p = next + Reader::kLetterUnits;
                curF = Reader::FlagsAt(p, end);
                continue;
            }
            int joinsNext = nextF & PC::RIGHT_NOLEFT_CHAR_MASK;
            if (nextF == PC::TASHKEEL) {  // one mark is looked past
                joinsNext =
                    Reader::FlagsAt(next + Reader::kLetterUnits, end) & PC::RIGHT_NOLEFT_CHAR_MASK;
            }
            which = joinsNext ? 2 + j : j;
            prevF = curF;
        } else if (kind == PC::RIGHT_NOLEFT_CHAR || kind == PC::RIGHT_NOLEFT_CHAR_ALEF) {
            which = j;
            prevF = curF;
        } else if (kind != PC::TASHKEEL) {
            // Column [2] of every other row: hamza's isolated form, or the character itself.
            prevF = curF;
        }
        letter(cp, forms[row][static_cast<std::size_t>(which)]);
        p = next;
        curF = nextF;
    }
    if (!f.direct) {
        window.Finish();
        f.out = WriteWindow<Codec>(window.Entries(), window.Count(), f.out);
    }
    return f.out;
}

// The whole conversion of n input units, written backward so that it ends at `out`; returns
// where it begins. At most n units of UTF-16 or 3n bytes of UTF-8 are written, the
// codec's slack before them.
template <class Reader, class Codec>
typename Codec::Unit* Convert(const typename Reader::Unit* in, std::size_t n,
                              typename Codec::Unit* out) {
    Scratch<Entry, 512> entries(n);
    Scratch<BracketPair, 128> pairs(n / 2 + 1);
    Resolver window(entries.data(), pairs.data());
    return ShapeVisual<Reader, Codec>(in, in + n, out, window);
}

}  // namespace

std::size_t PersianChar::Reshape(std::u16string_view Str, char16_t* out) {
    const std::size_t n = Str.size();
    const char16_t* s = Str.data();
    // Reads the input as if padded with one space on each side.
    auto at = [s, n](std::size_t k) -> char16_t { return k < n ? s[k] : u' '; };
    char16_t saved = u' ';  // the character before the latest run of marks
    char16_t* o = out;
    std::size_t i = 0;
    while (i < n) {
        const char16_t cur = s[i];
        const int curF = getCase(cur);
        const int kind = curF & 0xF;
        if (kind == NOTARABIC_CHAR || kind == NOTUSED_CHAR) {
            *o++ = cur;
            ++i;
            continue;
        }
        char16_t prev = i > 0 ? s[i - 1] : u' ';
        int prevF = getCase(prev);
        if (prevF == TASHKEEL) {
            prev = saved;
            prevF = getCase(saved);
        }
        const int j = (prevF & LEFT_CHAR_MASK) ? 1 : 0;
        const char16_t next = at(i + 1);
        const int nextF = getCase(next);
        if (kind == RIGHT_LEFT_CHAR_LAM && (nextF & 0xF) == RIGHT_NOLEFT_CHAR_ALEF) {
            *o++ = getShape(next, 2 + j);
            i += 2;
            continue;
        }
        if (kind == RIGHT_LEFT_CHAR || kind == RIGHT_LEFT_CHAR_LAM) {
            const bool joinsNext =
                (nextF & RIGHT_NOLEFT_CHAR_MASK) != 0 ||
                (nextF == TASHKEEL && (getCase(at(i + 2)) & RIGHT_NOLEFT_CHAR_MASK) != 0);
            *o++ = getShape(cur, joinsNext ? 2 + j : j);
        } else if (kind == RIGHT_NOLEFT_CHAR || kind == RIGHT_NOLEFT_CHAR_ALEF) {
            *o++ = getShape(cur, j);
        } else if (kind == TASHKEEL || kind == TANWEEN) {
            *o++ = getShape(cur, 0);
            saved = prev;
        } else {
            *o++ = getShape(cur, 0);
        }
        ++i;
    }
    return static_cast<std::size_t>(o - out);
}

std::u16string PersianChar::reshape(std::u16string_view Str) const {
    std::u16string out(Str.size(), u'\0');
    out.resize(Reshape(Str, out.data()));
    return out;
}

char16_t* PersianChar::WriteVisual(std::u16string_view str, char16_t* end) {
    return Convert<Utf16Reader, Utf16Codec>(str.data(), str.size(), end);
}

std::u16string PersianChar::ShapePersianText(std::u16string_view str) const {
    Scratch<char16_t, 512> buffer(str.size());
    char16_t* const end = buffer.data() + str.size();
    const char16_t* const begin = WriteVisual(str, end);
    return std::u16string(begin, static_cast<std::size_t>(end - begin));
}

void PersianChar::ShapePersianText(std::string_view utf8, std::string& out) const {
    // Each input byte becomes at most three output bytes: a letter (two bytes) a three-byte
    // presentation form, a bad byte U+FFFD.
    const std::size_t bytes = Utf8Codec::kSlack + 3 * utf8.size();
    Scratch<char, 1536> buffer(bytes);
    char* const end = buffer.data() + bytes;
    const char* const begin = Convert<Utf8Reader, Utf8Codec>(utf8.data(), utf8.size(), end);
    out.assign(begin, static_cast<std::size_t>(end - begin));
}

std::string PersianChar::ShapePersianText(std::string_view utf8) const {
    std::string out;
    ShapePersianText(utf8, out);
    return out;
}

std::string PersianChar::ShapePersianText(const char* utf8) const {
    return utf8 ? ShapePersianText(std::string_view(utf8)) : std::string();
}
