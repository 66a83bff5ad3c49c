#include "ui/SoundMgr.h"
