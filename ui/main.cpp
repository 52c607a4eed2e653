#include "ui/startup.h"
#include "ui/update_bridge.h"

int main(int argc, char** argv) {
    // Never destroyed: the update thread calls it until the process ends.
    auto* update = new zellmar::ui::UpdateBridge;
    zellmar::ui::runZellmar(argc, argv, *update);
}
