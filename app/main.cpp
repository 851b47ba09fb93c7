#include "app/application.h"

int main(int /*argc*/, char** argv) { return tellavox::RunTellavox(argv[0]); }
