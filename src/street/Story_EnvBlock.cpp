#include "street/Story_EnvBlock.h"

#include "street/Story_EnvManager.h"

void Story_EnvBlock::OnEnable() {
    if (Story_EnvManager* m = Story_EnvManager::Instance()) m->Register(*this);
}

// A block enabled before the manager woke registers here.
void Story_EnvBlock::Start() {
    OnEnable();
}

void Story_EnvBlock::OnDisable() {
    if (Story_EnvManager* m = Story_EnvManager::Instance()) m->Unregister(*this);
}
