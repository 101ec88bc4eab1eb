#include "quorvane/app/processus.h"

int main(int argc, char** argv) { return app::execute(argc, argv); }
