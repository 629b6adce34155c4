// tallyvane: the desktop program.

#include "app/program/program.h"

int main(int argc, char** argv) { return tallyvane::app::Program::Main(argc, argv); }
