#include "app/JoyManager.h"

CJoyManager* g_joyManager = nullptr;

CJoyManager::CJoyManager() = default;

CJoyManager::~CJoyManager() = default;

void CJoyManager::Tick(float) {}
