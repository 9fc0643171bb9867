#include "screen/key_boxes.h"

KeyBox keyBoxes[KEY_BOX_COUNT];
int boxLit[KEY_BOX_COUNT];

// clang-format off
const int keyOfBox[KEY_BOX_COUNT] = {
    // 0..11 wave boxes
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b',
    // 12..20 panels
    -1, -1, -1, -1, -1, -1, -1, -1, -1,
    // 21..30
    328, 336, 333, 331, 'D', 'd', '+', '-', 'W', 'w',
    // 31..40
    'p', 'P', 'o', 'i', 315, 316, 317, 318, 319, 'T',
    // 41..46
    '>', '<', '&', 'f', 'F', 27,
    // 47..58
    'k', 'u', 'K', 'z', 'h', 'g', 'r', 'R', 'm', 'M', 's', 'S',
    // 59..62 S2 panel
    -1, 'V', 'v', '=',
    // 63..79 never laid out
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    // 80..98 wave editor
    -1, 'x', 'd', 'e', 'y', 'p', 'P', 's', 'c', 333, 331, 'Y', 'X', 'o', '&', 'h', 'H', 'd', 'D',
};
// clang-format on

GrContext* scratchContext = nullptr;
GrContext* s2PanelImage = nullptr;
GrContext* s2PanelUnder = nullptr;
GrContext* editorPanelImage = nullptr;
GrContext* editorPanelUnder = nullptr;
int activeFirstBox = 81;
int activeLastBox = 98;

BoxCorner BoxOrigin(int) { return BoxCorner{0, 0}; }
void LayoutKeyBoxes(int) {}
void ToggleKeyBox(int i) {
  if (i >= 0 && i < KEY_BOX_COUNT) boxLit[i] = 1 - boxLit[i];
}
int ClickToKey(int, int) { return -1; }
