#include "flinter.h"

sGrid allGrids[10];
std::int32_t currentGrid = 0;
std::int32_t currentPen = 0;

void doFlinter() {}

void pickAcolor() {}

void waitForButtonRelease() {}
