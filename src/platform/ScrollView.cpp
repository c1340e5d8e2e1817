#include "platform/ScrollView.h"
