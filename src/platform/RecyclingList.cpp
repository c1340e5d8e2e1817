#include "platform/RecyclingList.h"
