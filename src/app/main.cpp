/*
 * Passes the arguments to RunProgram and returns its exit code.
 */
#include "app/application.h"

int main(int argc, char* argv[]) {
    return horodisk::RunProgram(argc, argv);
}
