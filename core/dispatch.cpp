/*
 * Both functions have empty bodies and leave their argument unchanged.
 */
#include "core/dispatch.h"

void dispatch(int&) {}
void rightClick(int&) {}
