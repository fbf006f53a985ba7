#include "screen/screen.h"

ScreenState Screen;
