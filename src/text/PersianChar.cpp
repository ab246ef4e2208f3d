#include "text/PersianChar.h"

#include <cstdint>
#include <cstring>
#include <memory>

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

// The four shape columns of every row on their own, for cheaper indexing.
constexpr std::array<std::array<char16_t, 4>, PersianChar::kRows> kForms = [] {
    std::array<std::array<char16_t, 4>, PersianChar::kRows> t{};
    for (std::size_t r = 0; r < PersianChar::kRows; ++r) {
        for (std::size_t k = 0; k < 4; ++k) t[r][k] = kTable[r][k + 2];
    }
    return t;
}();

// The four shape columns of every row, UTF-8 encoded for the backward writer: byte 0 is the
// length, the sequence ends at byte 3.
using Utf8Form = std::array<std::uint8_t, 4>;
constexpr std::array<std::array<Utf8Form, 4>, PersianChar::kRows> kUtf8Forms = [] {
    std::array<std::array<Utf8Form, 4>, PersianChar::kRows> t{};
    for (std::size_t r = 0; r < PersianChar::kRows; ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            const unsigned c = kTable[r][k + 2];
            Utf8Form& f = t[r][k];
            if (c < 0x800) {
                f = {2, 0, static_cast<std::uint8_t>(0xC0 | (c >> 6)),
                     static_cast<std::uint8_t>(0x80 | (c & 0x3F))};
            } else {
                f = {3, static_cast<std::uint8_t>(0xE0 | (c >> 12)),
                     static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)),
                     static_cast<std::uint8_t>(0x80 | (c & 0x3F))};
            }
        }
    }
    return t;
}();

}  // namespace

const std::array<PersianChar::Row, PersianChar::kRows> PersianChar::allchar = kTable;

namespace {

// Number characters (# $ % * + - . / 0-9) as one bit each.
constexpr std::uint64_t kNumberBits =
    (std::uint64_t{0x7} << 0x23) | (std::uint64_t{0x3} << 0x2A) | (std::uint64_t{0x1FFF} << 0x2D);

constexpr bool IsNumberUnit(char16_t c) {
    return c < 64 && ((kNumberBits >> c) & 1u);
}

constexpr bool NumberBitsMatch() {
    for (char16_t c = 0; c < 128; ++c) {
        if (IsNumberUnit(c) != PersianChar::isNumber(c)) return false;
    }
    return true;
}
static_assert(NumberBitsMatch());

// Dialogue lines fit the inline storage, so the per-frame path does not touch the heap for
// its intermediate buffers.
template <class T, std::size_t kInline>
class Scratch {
public:
    explicit Scratch(std::size_t n) {
        if (n > kInline) {
            heap_ = std::make_unique<T[]>(n);
            data_ = heap_.get();
        }
    }
    T* data() { return data_; }

private:
    T inline_[kInline];
    std::unique_ptr<T[]> heap_;
    T* data_ = inline_;
};

// Flags of U+0600..U+06FF (0 outside the table): any character's flags in one load.
constexpr std::array<std::uint16_t, 256> kPageFlags = [] {
    std::array<std::uint16_t, 256> f{};
    for (std::size_t r = 0; r < PersianChar::kRows; ++r) f[kTable[r][0] - 0x600] = kTable[r][1];
    return f;
}();

inline int FlagsOf(std::uint32_t cp) {
    const std::uint32_t r = cp - 0x600;
    // Letters and spaces alternate unpredictably: a mask, not a branch.
    return static_cast<int>(kPageFlags[r & 0xFF] & (0u - static_cast<std::uint32_t>(r < 256)));
}

// Writers that fill a buffer from its end towards its start, so that shaping in reading order
// lays the text out in visual order in the same pass.
struct Utf16Back {
    char16_t* p;
    void Put(char16_t c) { *--p = c; }
    // Column which + 2 of the row of `c`, which is inside the table.
    void PutShape(char16_t c, int which) {
        *--p = kForms[c - PersianChar::kFirst][static_cast<std::size_t>(which)];
    }
    void PutPair(char16_t hi, char16_t lo) {
        *--p = lo;
        *--p = hi;
    }
};

// The table's forms are stored ready encoded and copied four bytes at a time, so the buffer
// needs three spare bytes before the text; the extra bytes are overwritten by the next put.
struct Utf8Back {
    static constexpr std::size_t kSlack = 3;
    char* p;

    void PutRow(std::size_t row, int which) {
        const Utf8Form& f = kUtf8Forms[row][static_cast<std::size_t>(which)];
        std::memcpy(p - 4, f.data(), 4);
        p -= f[0];
    }
    void PutBytes(const unsigned char* bytes, std::size_t n) {
        p -= n;
        std::memcpy(p, bytes, n);
    }
    // A code point as its one to four bytes.
    void PutCodePoint(std::uint32_t c) {
        if (c < 0x80) {
            *--p = static_cast<char>(c);
        } else if (c < 0x800) {
            p -= 2;
            p[0] = static_cast<char>(0xC0 | (c >> 6));
            p[1] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            p -= 3;
            p[0] = static_cast<char>(0xE0 | (c >> 12));
            p[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            p[2] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            p -= 4;
            p[0] = static_cast<char>(0xF0 | (c >> 18));
            p[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            p[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            p[3] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
};

// `reshape` and the reversal in one pass, writing backward. Instead of remembering the
// character before a run of short-vowel marks, it carries the flags the next character sees as
// its predecessor: a mark passes on the ones it saw itself, anything else passes its own.
char16_t* ShapeVisual(const char16_t* s, std::size_t n, char16_t* end) {
    using PC = PersianChar;
    Utf16Back out{end};
    int prevF = 0;  // as seen by s[i]; the text is read as if a space came first
    std::size_t i = 0;
    int curF = n > 0 ? FlagsOf(s[0]) : 0;
    while (i < n) {
        const char16_t cur = s[i];
        const int nextF = i + 1 < n ? FlagsOf(s[i + 1]) : 0;
        if (curF == 0) {
            if (IsNumberUnit(cur) || text::IsHighSurrogate(cur)) {
                if (IsNumberUnit(cur)) {
                    // A number run keeps its reading order: put it last digit first.
                    std::size_t runEnd = i + 1;
                    while (runEnd < n && IsNumberUnit(s[runEnd])) ++runEnd;
                    for (std::size_t k = runEnd; k > i; --k) out.Put(s[k - 1]);
                    i = runEnd;
                } else if (i + 1 < n && text::IsLowSurrogate(s[i + 1])) {
                    // Reversing the halves would turn one character into two broken ones.
                    out.PutPair(cur, s[i + 1]);
                    i += 2;
                } else {
                    out.Put(cur);
                    ++i;
                }
                prevF = 0;
                curF = i < n ? FlagsOf(s[i]) : 0;
                continue;
            }
            out.Put(cur);
            prevF = 0;
        } else {
            const int kind = curF & 0xF;
            const int j = (prevF >> 7) & 1;
            if (kind == PC::RIGHT_LEFT_CHAR || kind == PC::RIGHT_LEFT_CHAR_LAM) {
                if (kind == PC::RIGHT_LEFT_CHAR_LAM &&
                    (nextF & 0xF) == PC::RIGHT_NOLEFT_CHAR_ALEF) {
                    out.PutShape(s[i + 1], 2 + j);
                    prevF = nextF;  // the next character sees the alef
                    i += 2;
                    curF = i < n ? FlagsOf(s[i]) : 0;
                    continue;
                }
                int joinsNext = nextF & PC::RIGHT_NOLEFT_CHAR_MASK;
                if (nextF == PC::TASHKEEL && i + 2 < n) {  // one mark is looked past
                    joinsNext = FlagsOf(s[i + 2]) & PC::RIGHT_NOLEFT_CHAR_MASK;
                }
                out.PutShape(cur, joinsNext ? 2 + j : j);
                prevF = curF;
            } else if (kind == PC::RIGHT_NOLEFT_CHAR || kind == PC::RIGHT_NOLEFT_CHAR_ALEF) {
                out.PutShape(cur, j);
                prevF = curF;
            } else if (kind == PC::TASHKEEL) {
                out.Put(cur);  // and prevF passes through
            } else {
                // Column [2] of every other row: hamza's isolated form, or the character itself.
                out.PutShape(cur, 0);
                prevF = curF;
            }
        }
        ++i;
        curF = nextF;
    }
    return out.p;
}

// Every character of the table is a two-byte sequence with lead byte D8..DB, so on UTF-8 the
// shaping pass needs no decoding for them: two bytes give the row, and every other character
// (flags 0) is decoded only to be written out again. `At` gives the flags of the character at
// q, 0 for anything else or at the end.
struct Utf8Letters {
    const unsigned char* end;

    // Flags by the two bytes (lead - D8) << 8 | second: a second byte that is no continuation
    // byte reads as 0 like the rest, so one lookup also checks the sequence.
    static constexpr std::array<std::uint16_t, 1024> kPairFlags = [] {
        std::array<std::uint16_t, 1024> f{};
        for (std::size_t k = 0; k < f.size(); ++k) {
            if ((k & 0xC0) == 0x80) f[k] = kPageFlags[((k >> 8) << 6) | (k & 0x3F)];
        }
        return f;
    }();

    static std::size_t Index(const unsigned char* q) {
        return (static_cast<std::size_t>(q[0] & 3) << 6) | (q[1] & 0x3Fu);  // code point - 0x600
    }
    int At(const unsigned char* q) const {
        if (end - q < 2) return 0;
        const std::size_t key = ((static_cast<std::size_t>(q[0]) - 0xD8) << 8) | q[1];
        return key < kPairFlags.size() ? kPairFlags[key] : 0;
    }
};

// ShapeVisual on UTF-8, straight into a backward UTF-8 writer.
void ShapeVisualUtf8(const unsigned char* p, const unsigned char* const end, Utf8Back& result) {
    using PC = PersianChar;
    constexpr std::size_t kRowOffset = PC::kFirst - 0x600;
    const Utf8Letters letters{end};
    Utf8Back out = result;
    int prevF = 0;
    int curF = letters.At(p);
    while (p < end) {
        if (curF == 0) {
            const unsigned b0 = p[0];
            if (b0 < 0x80) {
                if (IsNumberUnit(static_cast<char16_t>(b0))) {
                    // A number run keeps its reading order: its bytes are copied as they are.
                    const unsigned char* runEnd = p + 1;
                    while (runEnd < end && IsNumberUnit(*runEnd)) ++runEnd;
                    out.PutBytes(p, static_cast<std::size_t>(runEnd - p));
                    p = runEnd;
                } else {
                    out.PutCodePoint(b0);
                    ++p;
                }
            } else {
                // Written from its code point: a bad sequence becomes U+FFFD, and a character
                // above U+FFFF stays one character.
                const text::Decoded d = text::DecodeCodePoint(p, end);
                out.PutCodePoint(d.cp);
                p = d.next;
            }
            prevF = 0;
            curF = letters.At(p);
            continue;
        }

        const std::size_t row = Utf8Letters::Index(p) - kRowOffset;
        const int nextF = letters.At(p + 2);
        const int kind = curF & 0xF;
        const int j = (prevF >> 7) & 1;
        if (kind == PC::RIGHT_LEFT_CHAR || kind == PC::RIGHT_LEFT_CHAR_LAM) {
            if (kind == PC::RIGHT_LEFT_CHAR_LAM && (nextF & 0xF) == PC::RIGHT_NOLEFT_CHAR_ALEF) {
                out.PutRow(Utf8Letters::Index(p + 2) - kRowOffset, 2 + j);
                prevF = nextF;
                p += 4;
                curF = letters.At(p);
                continue;
            }
            int joinsNext = nextF & PC::RIGHT_NOLEFT_CHAR_MASK;
            if (nextF == PC::TASHKEEL) joinsNext = letters.At(p + 4) & PC::RIGHT_NOLEFT_CHAR_MASK;
            out.PutRow(row, joinsNext ? 2 + j : j);
            prevF = curF;
        } else if (kind == PC::RIGHT_NOLEFT_CHAR || kind == PC::RIGHT_NOLEFT_CHAR_ALEF) {
            out.PutRow(row, j);
            prevF = curF;
        } else {
            out.PutRow(row, 0);
            if (kind != PC::TASHKEEL) prevF = curF;
        }
        p += 2;
        curF = nextF;
    }
    result = out;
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
    return ShapeVisual(str.data(), str.size(), end);
}

std::u16string PersianChar::ShapePersianText(std::u16string_view str) const {
    if (str.empty()) return {};
    Scratch<char16_t, 512> buffer(str.size());
    char16_t* const end = buffer.data() + str.size();
    const char16_t* begin = WriteVisual(str, end);
    return std::u16string(begin, static_cast<std::size_t>(end - begin));
}

void PersianChar::ShapePersianText(std::string_view utf8, std::string& out) const {
    if (utf8.empty()) {
        out.clear();
        return;
    }
    // Each input byte becomes at most three output bytes: a letter (two bytes) a three-byte
    // presentation form, a bad byte U+FFFD.
    const std::size_t bytes = Utf8Back::kSlack + 3 * utf8.size();
    Scratch<char, 1536> encoded(bytes);
    char* const end = encoded.data() + bytes;
    Utf8Back writer{end};
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    ShapeVisualUtf8(in, in + utf8.size(), writer);
    out.assign(writer.p, static_cast<std::size_t>(end - writer.p));
}

std::string PersianChar::ShapePersianText(std::string_view utf8) const {
    std::string out;
    ShapePersianText(utf8, out);
    return out;
}

std::string PersianChar::ShapePersianText(const char* utf8) const {
    return utf8 ? ShapePersianText(std::string_view(utf8)) : std::string();
}
