// The character a key produces.
#include "platform/vcl/keys.h"

char32_t KeyChar(WORD key, TShiftState shift) {
    // With Ctrl or Alt held no key gives a character. Letters are lowercased unless Shift is held
    // ('A' alone gives 'a'), and shifted digits give 0.
    if (shift & (ssCtrl | ssAlt)) return 0;
    if (key >= 'A' && key <= 'Z') return (shift & ssShift) ? key : key - 'A' + 'a';
    if (key >= '0' && key <= '9') return (shift & ssShift) ? 0 : key;
    switch (key) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    case VK_SPACE:
        return ' ';
    default:
        return 0;
    }
}
