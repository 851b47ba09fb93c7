#include "app/startup.h"

int main(int /*argc*/, char** argv) { return tellavox::RunTellavox(argv[0]); }
