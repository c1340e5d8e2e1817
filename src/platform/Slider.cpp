#include "platform/Slider.h"
