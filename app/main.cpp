#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  tellavox::StartOptions options;
  if (auto exitCode = tellavox::HandleCommandLine(argc, argv, &options)) return *exitCode;
  return tellavox::RunTellavox(argv[0], options);
}
