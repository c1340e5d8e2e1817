#include "platform/GridLayout.h"
