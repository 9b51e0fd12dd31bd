#include "cli/command_line.h"

int main(int argc, char** argv) { return dogpop_cli::run_command_line(argc, argv); }
