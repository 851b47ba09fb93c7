#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  if (auto exitCode = tellavox::HandleCommandLine(argc, argv)) return *exitCode;
  return tellavox::RunTellavox(argv[0]);
}
