#pragma once
// The railshot program: parses the command line and runs the chosen mode.

namespace Classes::App {

/// Returns the process exit code.
int Main(int argc, char** argv);

}  // namespace Classes::App
