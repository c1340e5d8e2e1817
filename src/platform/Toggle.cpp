#include "platform/Toggle.h"
