#include "screen/modes.h"

int modeWidth[MODE_COUNT] = {320, 640, 780, 800, 1024};
int modeHeight[MODE_COUNT] = {250, 400, 480, 600, 768};
int panelTop[MODE_COUNT] = {216, 255, 288, 392, 392};
const int stdWidth[MODE_COUNT] = {320, 640, 640, 800, 1024};
const int stdHeight[MODE_COUNT] = {200, 480, 480, 600, 768};
const int stdTop[MODE_COUNT] = {165, 335, 288, 392, 392};
const int boxW[MODE_COUNT] = {35, 89, 89, 89, 100};
const int boxH[MODE_COUNT] = {5, 42, 42, 42, 50};

int bestMode = 4;

GrColor clBlack, clNavy, clWhite, clRed, clOrange, clWhite2, clTaupe, clTeal, clForest, clGrey,
    clBrown, clGreen, clNight;

const GrFont* labelFont = &GrFont_PC8x16;
const GrFont* smallFont = &GrFont_PC8x8;
GrFont* bigFont = nullptr;

GrTextOption boxText, bigText, smallText, upText, upText2, markText;

GrContext* animContext = nullptr;

void FitModesToScreen() {}
void RestoreStdModes() {}
void SetGraphicsMode(int) {}
void SetGraphicsModeTwice(int) {}
void SetupTextOptions() {}
