#include "ui/SettingMgr.h"
