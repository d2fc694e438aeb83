// The program's entry point.

#include "app/CTavrinApp.h"

int main(int argc, char** argv) {
    tavrin::CTavrinApp app;
    return app.Run(argc, argv);
}
