#include "effects/ShaderUtils.h"
