#include "ui/VibratorMgr.h"
