#include "ui/startup.h"

int main(int argc, char** argv) {
    zellmar::ui::runZellmar(argc, argv);
}
