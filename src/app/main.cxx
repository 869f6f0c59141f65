/*
 * Program entry point: passes the arguments on and returns Main's result.
 */
#include "app/App.h"

int main(int argc, char** argv) { return Classes::App::Main(argc, argv); }
