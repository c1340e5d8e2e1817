#include "platform/InputField.h"
