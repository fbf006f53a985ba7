// Runs a program of the build as a child process with its own environment:
// the exit status, what it wrote on standard error, and its standard input
// from a string.
#pragma once

#include <string>
#include <vector>

namespace cli_test {

struct CommandResult {
  int status = -1;  // the exit status, or 128 + signal
  std::string standard_output;
  std::string standard_error;
};

// `environment` holds "NAME=value" entries added to (or replacing those of)
// the test's own environment.
CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment,
                         const std::string& standard_input = "");

}  // namespace cli_test
