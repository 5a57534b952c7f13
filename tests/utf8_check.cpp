/*
 * Walks the bytes once. Each lead byte sets its sequence's length and the range its second byte
 * may take, the later bytes must be continuation bytes, and the walk then jumps past the sequence;
 * the first bad byte returns false.
 */
#include "utf8_check.h"

bool isWellFormedUtf8(QByteArrayView bytes)
{
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char lead = at(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The second byte's range is narrower after some leads: that is what
        // rules out overlong forms, surrogates and code points past U+10FFFF.
        qsizetype length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The size test comes first, so a sequence cut short at the end is rejected before any
        // byte past the end is read.
        if (bytes.size() - i < length || at(i + 1) < low || at(i + 1) > high)
            return false;
        for (qsizetype k = 2; k < length; ++k)
            if ((at(i + k) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}
